#pragma once
// The tap and open sounds of buttons and panels. Each binds its listeners once, at its first
// tick; a button object without a Button is skipped.
#include "game/ui/ui_base.h"
#include "platform/assets/media.h"

// On a parent of the wizard buttons: each direct child tagged "WizardSelectButton" plays the
// source of the object named "Wizard selection tap" (looked up at each click) when clicked.
class ButtonSound : public UIbase {
 public:
  void onFirstTick() override;
};

// On the menu's main canvas: this object and every active object below it, depth first,
// whose tag is "MenuButtonSFX", "Dungeons", "PurchaseManagen" or "PurchaseTeleport" plays the
// inherited menuTap when clicked; each bound button logs "lapset <name> (Transform)".
class MenuButtonSound : public UIbase {
 public:
  void onFirstTick() override;
};

// On a button of the level's top bar: it taps with the source of the object named "Wizard
// selection tap", which becomes its menuTap at the first tick.
class TopUIButtonSounds : public UIbase {
 public:
  void onFirstTick() override;
};

// On a panel: plays `click` once the first time the panel becomes active.
class OpenMenuButtonSounds : public engine::Component {
 public:
  const engine::AudioClip* click = nullptr;  // set in the scene

  void onFirstTick() override;

 protected:
  // Once, over whatever this object's own audio source plays; nothing without a source.
  void PlaySound(const engine::AudioClip* sound);
};
