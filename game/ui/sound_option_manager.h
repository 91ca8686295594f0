#pragma once
// SoundOptionManager: the two sound switches of an options page (effects on toggle1, music
// on toggle2) and the mixer snapshots that apply them. The switches are process-wide: every
// options page of every scene shows and flips the same two, for the whole run of the app;
// they are not saved, so each launch starts with both on.
#include "game/ui/ui_base.h"
#include "platform/assets/media.h"
#include "platform/audio/mixer.h"
#include "platform/core/ref.h"

class SoundOptionManager : public UIbase {
 public:
  static bool isMusicOn;
  static bool isSFXOn;

  // Set in the scene: the two toggles (a Button with an Image each) and the four snapshots.
  engine::ObjectRef toggle1;  // sound effects
  engine::ObjectRef toggle2;  // music
  engine::ComponentRef<engine::MixerSnapshot> musicMute;  // music silent, effects audible
  engine::ComponentRef<engine::MixerSnapshot> sfxMute;    // effects silent, music audible
  engine::ComponentRef<engine::MixerSnapshot> bothMute;
  engine::ComponentRef<engine::MixerSnapshot> general;    // both audible

  // Loads the toggle sprites, logs the effects switch then the music switch ("True" /
  // "False"), shows both on their toggles and binds the toggles' clicks. Leaves the mixer
  // where it was last moved to.
  void onFirstTick() override;

  // Tap first, then flip the switch, show it, log it, and move the mixer.
  void Toggle1Clicked();  // effects
  void Toggle2Clicked();  // music
  // Moves the mixer to the snapshot of the two switches.
  void MuteChecker();

  // Tests only: both switches on, as at launch.
  static void ResetForTests() { isMusicOn = isSFXOn = true; }

 private:
  void showSwitch(const engine::ObjectRef& toggle, bool on, const engine::Sprite* onSprite,
                  const engine::Sprite* offSprite);

  const engine::Sprite* mutedMusicTexture = nullptr;
  const engine::Sprite* unMutedMusicTexture = nullptr;
  const engine::Sprite* mutedSFXTexture = nullptr;
  const engine::Sprite* unMutedSFXTexture = nullptr;
};
