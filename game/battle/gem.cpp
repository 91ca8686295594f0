#include "game/battle/gem.h"

#include "game/battle/level_main.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"

namespace {
const auto reg = engine::registerType<Gem>("Gem");
// Long enough for the tap to register on screen, short enough that a second tap rarely lands.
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
}

void Gem::SetGemCount(int count) {
  if (!used) gemCount = count;
}

void Gem::Collect() {
  used = true;
  // After the level has ended its controller's object is inactive: a late gem then adds to
  // no stash at all.
  if (engine::SceneObject* level = world().findWithTag("LevelMain"))
    if (auto* main = level->getComponent<LevelMain>()) main->AddGemStash(gemCount);
  world().destroy(&object(), kRemoveDelay);
}
