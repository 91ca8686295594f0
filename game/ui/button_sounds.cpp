/*
 * Binds click listeners that play tap sounds, and plays a panel's opening clip. Two of the binders
 * search below their own object for tagged buttons, a third binds the button beside it, and each
 * does so in its first tick. Listeners reach their audio source either by a name lookup at click
 * time or through a copied handle, and a source that is gone means silence.
 */
#include "game/ui/button_sounds.h"

#include <string>

#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace {

const auto buttonSoundReg = engine::registerType<ButtonSound>("ButtonSound").base("UIbase");
const auto menuButtonSoundReg = engine::registerType<MenuButtonSound>("MenuButtonSound").base("UIbase");
const auto topUiReg = engine::registerType<TopUIButtonSounds>("TopUIButtonSounds").base("UIbase");
const auto openMenuReg =
    engine::registerType<OpenMenuButtonSounds>("OpenMenuButtonSounds").field("click", &OpenMenuButtonSounds::click);

engine::AudioSource* sourceNamed(engine::World& world, const char* name) {
  engine::SceneObject* o = world.find(name);
  return o ? o->getComponent<engine::AudioSource>() : nullptr;
}

// The menu-tap buttons: the menu's own, the dungeon buttons and the two purchase buttons of
// the main page.
bool tapsWithMenuSound(const engine::SceneObject& o) {
  for (const char* tag : {"MenuButtonSFX", "Dungeons", "PurchaseManagen", "PurchaseTeleport"})
    if (o.compareTag(tag)) return true;
  return false;
}

void playSource(const engine::ComponentRef<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.get()) s->play();
}

}  // namespace

void ButtonSound::onFirstTick() {
  engine::World& w = world();
  // Capturing w by reference refers to the world object itself, not to this local name, so the
  // listener can run after this function has returned.
  auto tap = [&w] {
    if (engine::AudioSource* s = sourceNamed(w, "Wizard selection tap")) s->play();
  };
  for (engine::SceneObject* child : object().children())
    if (child->compareTag("WizardSelectButton"))
      if (auto* button = child->getComponent<engine::Button>()) button->addListener(tap);
}

void MenuButtonSound::onFirstTick() {
  // Depth first from this object, active objects only, as the engine lists them.
  auto visit = [this](auto& self, engine::SceneObject& o) -> void {
    // An inactive object ends the walk for its whole subtree. As the walk runs once, buttons that
    // are inactive now get no listener when they are shown later.
    if (!o.activeInHierarchy()) return;
    if (tapsWithMenuSound(o))
      if (auto* button = o.getComponent<engine::Button>()) {
        // The listener holds its own copy of the handle, so assigning menuTap afterwards does not
        // change what this button plays.
        button->addListener([tap = menuTap] { playSource(tap); });
        engine::Log::write("lapset " + o.name() + " (Transform)");
      }
    for (engine::SceneObject* child : o.children()) self(self, *child);
  };
  visit(visit, object());
}

void TopUIButtonSounds::onFirstTick() {
  // Must come before the listener is added, which copies menuTap as it stands at that moment.
  menuTap = sourceNamed(world(), "Wizard selection tap");
  if (auto* button = getComponent<engine::Button>()) button->addListener([tap = menuTap] { playSource(tap); });
}

void OpenMenuButtonSounds::onFirstTick() { PlaySound(click); }

void OpenMenuButtonSounds::PlaySound(const engine::AudioClip* sound) {
  if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(sound);
}
