#pragma once
// MenuSingleton: the one object that lives for the whole run of the app. The first one, from
// the menu scene at start-up, registers itself and survives every scene change; its first
// tick reads the save file (once per run) and fills the menu from it. Every later load of the
// menu scene brings a copy that removes itself and does nothing else, so the file is never
// read twice.
#include "platform/core/component.h"
#include "platform/core/ref.h"

class MenuSingleton : public engine::Component {
 public:
  // The surviving singleton; empty until the first one registers (and once it is gone).
  static engine::ComponentRef<MenuSingleton> instance;

  // Set in the scene: the object carrying the menu's value labels (MenuUIValues). A missing
  // one only skips the refresh.
  engine::ObjectRef UIRefresh;

  // The single-instance rule: a copy destroys its own object; the first one is kept across
  // scene loads and becomes `instance`.
  void onLoad() override;
  // Loads the save file, refreshes the menu's labels, then fits the level-select slider
  // (LevelUnlocker on the object tagged "LevelSelectUI"). Skipped by a copy.
  void onFirstTick() override;

  // Tests only: forget the registered singleton.
  static void ResetForTests() { instance.reset(); }
};
