#include "game/ui/result_screen.h"

#include "game/ui/level_music.h"
#include "game/ui/scene_sounds.h"
#include "game/ui/star_rating.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<ResultScreen>("ResultScreen")
                     .base("UIbase")
                     .field("victoryScreen", &ResultScreen::victoryScreen)
                     .field("defeatScreen", &ResultScreen::defeatScreen);
// Long enough for the third star (2.4 s) and its sparkle to finish before time stops.
constexpr float kVictoryFreezeDelay = 4;
}  // namespace

void ResultScreen::TriggerWinScreen() {
  SetLevelMusicPaused(world(), true);
  if (engine::SceneObject* panel = victoryScreen.get()) panel->setActive(true);
  world().invokeLater(this, "WaitThreeSeconds", kVictoryFreezeDelay, [this] { WaitThreeSeconds(); });
  PlayNamedSound(world(), "Win Screen");
  // The stars sit on the victory panel, so they can be found only now that it is on.
  if (engine::SceneObject* stars = world().findWithTag("StarRating"))
    if (auto* rating = stars->getComponent<StarRating>()) rating->RateStars();
}

void ResultScreen::WaitThreeSeconds() { world().setTimeScale(0); }

void ResultScreen::TriggerLoseScreen() {
  SetLevelMusicPaused(world(), true);
  if (engine::SceneObject* panel = defeatScreen.get()) panel->setActive(true);
  world().setTimeScale(0);
  PlayNamedSound(world(), "Lose Screen");
}
