/*
 * Fits the level-select slider to the dungeon progress by looking up a row of kFits. onFirstTick()
 * finds the slider and the handle area by tag, and Slider() then applies the row to whichever of
 * them exists, so it can be called again when the progress changes.
 */
#include "game/player/level_unlocker.h"

#include <array>

#include "game/player/user_data.h"
#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"

namespace {

const auto reg = engine::registerType<LevelUnlocker>("LevelUnlocker");

struct Fit {
  float maxValue;
  engine::Vec2 areaSize;
  engine::Vec2 areaPosition;
};

// One row per progress 0..4, measured on the menu's five-step track: each open level adds
// about 70 units to the handle area, which stays left-aligned 12 units in.
constexpr std::array<Fit, 5> kFits{{
    {0, {0, 82}, {12, 0}},
    {1, {71, 82}, {48, 0}},
    {2, {141, 82}, {83, 0}},
    {3, {210, 82}, {117, 0}},
    {4, {282, 82}, {154, 0}},
}};

}  // namespace

void LevelUnlocker::onFirstTick() {
  engine::SceneObject* s = world().findWithTag("LevelSelectSlider");
  slider = s ? s->getComponent<engine::Slider>() : nullptr;
  area = world().findWithTag("SliderHandleArea");
  // 0 is the one value that fits every row's maximum, which is itself 0 at progress 0.
  if (engine::Slider* sl = slider.get()) sl->setValue(0);
  Slider();
}

void LevelUnlocker::Slider() {
  const int progress = UserData::getDungeon1Progress();
  // Keeps the index inside kFits; with its five rows, progress 5 is already too high.
  if (progress < 0 || progress >= static_cast<int>(kFits.size())) return;
  const Fit& fit = kFits[static_cast<std::size_t>(progress)];
  if (engine::Slider* sl = slider.get()) sl->setMaxValue(fit.maxValue);
  engine::SceneObject* a = area.get();
  if (auto* rect = a ? a->getComponent<engine::RectTransform>() : nullptr) {
    rect->setSize(fit.areaSize);
    rect->setAnchoredPosition(fit.areaPosition);
  }
}
