#pragma once
// UIbase: what the game's menus, HUD and button components share: references to an options
// page, a main page and three menu sounds (all set in the scene), and the two scene changes
// several screens offer, quit to the menu and restart the level. Buttons call those two
// through their scene bindings; no code does.
#include "platform/assets/media.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class AudioSource;
}

// Subclasses register with .base("UIbase") to inherit the five scene fields.
class UIbase : public engine::Component {
 public:
  engine::ObjectRef optionsMenuUI;
  engine::ObjectRef mainMenuUI;
  engine::ComponentRef<engine::AudioSource> openMenu;
  engine::ComponentRef<engine::AudioSource> closeMenu;
  engine::ComponentRef<engine::AudioSource> menuTap;

  // Time runs again, the menu is requested, then the player's data is saved: the request
  // takes effect at the end of the frame, so the save is written before the level goes.
  void QuitToMenu();
  // The active scene again, by name. Time scale and save file are left alone: the reloaded
  // level stops time itself, and what was spent in the abandoned attempt stays spent.
  void RestartGame();

 protected:
  // Once, over whatever this object's own audio source plays; nothing without a source.
  void PlaySound(const engine::AudioClip* sound);
};
