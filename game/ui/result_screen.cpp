#include "game/ui/result_screen.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<ResultScreen>("ResultScreen")
                     .field("victoryScreen", &ResultScreen::victoryScreen)
                     .field("defeatScreen", &ResultScreen::defeatScreen);
constexpr float kVictoryFreezeDelay = 4;
}  // namespace

void ResultScreen::TriggerWinScreen() {
  if (engine::SceneObject* panel = victoryScreen.get()) panel->setActive(true);
  world().invokeLater(this, "WaitThreeSeconds", kVictoryFreezeDelay, [this] { WaitThreeSeconds(); });
}

void ResultScreen::WaitThreeSeconds() { world().setTimeScale(0); }

void ResultScreen::TriggerLoseScreen() {
  if (engine::SceneObject* panel = defeatScreen.get()) panel->setActive(true);
  world().setTimeScale(0);
}
