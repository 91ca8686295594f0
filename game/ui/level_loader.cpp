#include "game/ui/level_loader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ui/button_action.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_load.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {

const auto reg = engine::registerType<LevelLoader>("LevelLoader")
                     .field("loadingScreen", &LevelLoader::loadingScreen)
                     .field("slider", &LevelLoader::slider)
                     .field("progressText", &LevelLoader::progressText);

// The play button's number has no effect, so the binding passes 0.
const bool loadAction = ButtonActions::add("LevelLoader.LoadLevel", [](engine::SceneObject& target) {
  if (auto* loader = target.getComponent<LevelLoader>())
    loader->LoadLevel(0);
  else
    engine::Log::write("Button action LevelLoader.LoadLevel: " + target.name() + " has no component for it");
});

}  // namespace

void LevelLoader::onFirstTick() {
  if (engine::SceneObject* o = world().findWithTag("LevelSelectSlider")) sliderSelect = o->getComponent<engine::Slider>();
}

void LevelLoader::LoadLevel(int selectedLevel) {
  (void)selectedLevel;
  engine::Slider* select = sliderSelect.get();
  if (!select) return;
  // nearbyint under the default rounding mode: halves go to the even neighbour.
  const int level = static_cast<int>(std::nearbyint(select->value())) + 1;
  engine::Log::write("Selected Level is" + std::to_string(level));
  world().startRoutine(this, LoadAsynchronously(level));
}

void LevelLoader::ShowProgress(float progress) {
  const float p = std::clamp(progress / 0.9f, 0.0f, 1.0f);
  if (engine::Slider* bar = slider.get()) bar->setValue(p);
  if (engine::Label* text = progressText.get()) text->setText(engine::fmtFloat(p * 100) + "%");
  engine::Log::write(engine::fmtFloat(p));
}

engine::Routine LevelLoader::LoadAsynchronously(int sceneIndex) {
  std::shared_ptr<engine::SceneLoad> load = world().loadSceneAsync(sceneIndex);
  // No such level in the build (the engine has logged it): leave the menu usable rather than
  // hide it behind a loading screen that would never go away.
  if (!load) co_return;
  if (engine::SceneObject* screen = loadingScreen.get()) screen->setActive(true);
  // Usually the level replaces the menu, and this loader with it, before the load reports
  // done; the routine then ends with its owner.
  while (!load->isDone()) {
    ShowProgress(load->progress());
    co_await engine::nextFrame(world());
  }
}
