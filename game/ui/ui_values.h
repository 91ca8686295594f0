#pragma once
// UIValues: the battle HUD's text counters (gem stash, generators, scrolls) and the gem
// counts of the victory and defeat screens. The refreshes are static and look their labels
// (and the level controller) up by tag each time, so whoever changes a value can refresh it
// without holding the HUD; where the label or the controller is missing (the menu, a level
// that has ended) a refresh does nothing, and writes no log line either.
#include "game/ui/ui_base.h"

class UIValues : public UIbase {
 public:
  // First tick: show the stock and the (empty) stash as soon as the level opens.
  void onFirstTick() override;

  static void updateGemUI();        // "CurrencyText" <- the level's gem stash
  static void updateStashedGems();  // "StashedGemsText" <- the stash, on the victory screen
  static void updateLosedGems();    // "LostGemsText" <- the stash, on the defeat screen
  static void updateManaGenUI();    // "ManaGenText" <- generators held, logs "Generator placed"
  static void updateTeleportUI();   // "TeleportText" <- scrolls held, logs "Scroll used"
};
