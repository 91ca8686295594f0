#include "game/battle/gem.h"

#include "game/battle/level_main.h"
#include "game/services/analytics_manager.h"
#include "platform/assets/registry.h"
#include "platform/assets/template.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace {
const auto reg = engine::registerType<Gem>("Gem").field("pickupParticle", &Gem::pickupParticle);
// Long enough for the tap to register on screen.
constexpr float kRemoveDelay = 0.05f;
}  // namespace

void Gem::onFirstTick() {
  engine::SceneObject* canvas = object().findChild("Canvas");
  engine::SceneObject* buttonObject = canvas ? canvas->findChild("Button") : nullptr;
  if (auto* button = buttonObject ? buttonObject->getComponent<engine::Button>() : nullptr) {
    engine::ComponentRef<Gem> self(this);
    button->addListener([self] {
      if (Gem* gem = self.get()) gem->Collect();
    });
  }
  engine::SceneObject* sound = world().find("Gem");
  source = engine::ComponentRef<engine::AudioSource>(sound ? sound->getComponent<engine::AudioSource>() : nullptr);
}

void Gem::SetGemCount(int count) {
  if (!used) gemCount = count;
}

void Gem::Collect() {
  // A double tap, or a tap followed by the level's end sweeping the field, must not pay the
  // same gem twice.
  if (used) return;
  used = true;
  if (engine::AudioSource* s = source.get()) s->play();
  if (pickupParticle)
    world().instantiate(pickupParticle, transform().position(), pickupParticle->root().rotation);
  AnalyticsManager::OnGemPickUp();
  // After the level has ended its controller's object is inactive: a late gem then adds to
  // no stash at all.
  if (engine::SceneObject* level = world().findWithTag("LevelMain"))
    if (auto* main = level->getComponent<LevelMain>()) main->AddGemStash(gemCount);
  world().destroy(&object(), kRemoveDelay);
}
