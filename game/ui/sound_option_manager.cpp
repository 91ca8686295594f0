/*
 * Keeps two switches and shows their state in two ways: as sprites on the toggles and as a mixer
 * snapshot. The first tick loads the sprites, draws the current state and binds the clicks. From
 * then on a click flips one switch, redraws its toggle and lets MuteChecker choose the snapshot
 * from both switches together.
 */
#include "game/ui/sound_option_manager.h"

#include "platform/assets/registry.h"
#include "platform/assets/resources.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace {

const auto reg = engine::registerType<SoundOptionManager>("SoundOptionManager")
                     .base("UIbase")
                     .field("toggle1", &SoundOptionManager::toggle1)
                     .field("toggle2", &SoundOptionManager::toggle2)
                     .field("musicMute", &SoundOptionManager::musicMute)
                     .field("sfxMute", &SoundOptionManager::sfxMute)
                     .field("bothMute", &SoundOptionManager::bothMute)
                     .field("general", &SoundOptionManager::general);

// The tap is played before the switch changes, so turning effects off still clicks.
void playMenuTap(engine::World& world) {
  if (engine::SceneObject* o = world.find("Menu tap sound"))
    if (auto* source = o->getComponent<engine::AudioSource>()) source->play();
}

// An unset snapshot leaves the mixer as it is, while the switch and its sprite still change.
void transition(const engine::ComponentRef<engine::MixerSnapshot>& snapshot, float seconds) {
  if (const engine::MixerSnapshot* s = snapshot.get()) s->transitionTo(seconds);
}

}  // namespace

bool SoundOptionManager::isMusicOn = true;
bool SoundOptionManager::isSFXOn = true;

void SoundOptionManager::onFirstTick() {
  engine::Resources& res = world().resources();
  mutedMusicTexture = res.sprite("OmbrelAssets/UI/Music_button_pressed");
  unMutedMusicTexture = res.sprite("OmbrelAssets/UI/Music_button");
  mutedSFXTexture = res.sprite("OmbrelAssets/UI/Sounds_button_pressed");
  unMutedSFXTexture = res.sprite("OmbrelAssets/UI/Sounds_button");

  engine::Log::write(engine::fmtBool(isSFXOn));
  engine::Log::write(engine::fmtBool(isMusicOn));

  // The switches may have been flipped on another page before this one loaded, so the toggles are
  // drawn from them whatever sprites the scene gave them. The sprites have to be loaded by now.
  showSwitch(toggle1, isSFXOn, unMutedSFXTexture, mutedSFXTexture);
  showSwitch(toggle2, isMusicOn, unMutedMusicTexture, mutedMusicTexture);

  // Through a handle: a toggle placed outside this page could outlive it.
  const engine::ComponentRef<SoundOptionManager> self(this);
  // A toggle without a Button still shows its state; it just gets no click handler.
  if (engine::SceneObject* t = toggle1.get())
    if (auto* b = t->getComponent<engine::Button>())
      b->addListener([self] {
        if (SoundOptionManager* m = self.get()) m->Toggle1Clicked();
      });
  if (engine::SceneObject* t = toggle2.get())
    if (auto* b = t->getComponent<engine::Button>())
      b->addListener([self] {
        if (SoundOptionManager* m = self.get()) m->Toggle2Clicked();
      });
}

// MuteChecker comes last because it reads the switch that was just flipped.
void SoundOptionManager::Toggle1Clicked() {
  playMenuTap(world());
  isSFXOn = !isSFXOn;
  showSwitch(toggle1, isSFXOn, unMutedSFXTexture, mutedSFXTexture);
  engine::Log::write(engine::fmtBool(isSFXOn));
  MuteChecker();
}

void SoundOptionManager::Toggle2Clicked() {
  playMenuTap(world());
  isMusicOn = !isMusicOn;
  showSwitch(toggle2, isMusicOn, unMutedMusicTexture, mutedMusicTexture);
  engine::Log::write(engine::fmtBool(isMusicOn));
  MuteChecker();
}

// The snapshot depends on both switches, so flipping one keeps the other's effect. With music
// already off, turning effects off moves to bothMute over 0.1 s; turning music back on then moves
// to sfxMute over 0.5 s.
void SoundOptionManager::MuteChecker() {
  if (isSFXOn && isMusicOn)
    transition(general, 0.05f);
  else if (isSFXOn)
    transition(musicMute, 0.05f);
  else if (isMusicOn)
    transition(sfxMute, 0.5f);
  else
    transition(bothMute, 0.1f);
}

void SoundOptionManager::showSwitch(const engine::ObjectRef& toggle, bool on, const engine::Sprite* onSprite,
                                    const engine::Sprite* offSprite) {
  if (engine::SceneObject* t = toggle.get())
    if (auto* image = t->getComponent<engine::Image>()) image->setSprite(on ? onSprite : offSprite);
}
