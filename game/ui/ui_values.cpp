/*
 * Writes the HUD's counters as text, from two sources. The gem refreshes all go through showStash,
 * which reads the stash from the level controller, and differ only in the tag of the label they
 * fill. The generator and scroll refreshes take their counts from UserData instead, so they need
 * no controller. No label or value is kept between calls.
 */
#include "game/ui/ui_values.h"

#include <optional>
#include <string>

#include "game/battle/level_main.h"
#include "game/player/user_data.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"

namespace {

const auto reg = engine::registerType<UIValues>("UIValues").base("UIbase");

engine::Label* labelTagged(const char* tag) {
  // The static refreshes have no component to ask for its world, so the current one is used, and
  // it may be null.
  engine::World* world = engine::World::current();
  engine::SceneObject* o = world ? world->findWithTag(tag) : nullptr;
  return o ? o->getComponent<engine::Label>() : nullptr;
}

// An empty result means no controller was found, which keeps that case apart from a real stash of
// 0.
std::optional<int> levelGemStash() {
  engine::World* world = engine::World::current();
  engine::SceneObject* o = world ? world->findWithTag("LevelMain") : nullptr;
  const LevelMain* level = o ? o->getComponent<LevelMain>() : nullptr;
  if (!level) return std::nullopt;
  return level->GetGemStash();
}

void showStash(const char* tag) {
  auto stash = levelGemStash();
  if (!stash) return;
  if (engine::Label* label = labelTagged(tag)) label->setText(std::to_string(*stash));
}

// The caps happen to be 10 as well, but the HUD artwork is drawn for " / 10".
std::string outOfTen(int value) { return std::to_string(value) + " / 10"; }

}  // namespace

void UIValues::onFirstTick() {
  updateManaGenUI();
  updateTeleportUI();
  updateGemUI();
}

void UIValues::updateGemUI() { showStash("CurrencyText"); }
void UIValues::updateStashedGems() { showStash("StashedGemsText"); }
void UIValues::updateLosedGems() { showStash("LostGemsText"); }

void UIValues::updateManaGenUI() {
  engine::Label* label = labelTagged("ManaGenText");
  if (!label) return;
  label->setText(outOfTen(UserData::getManaGens()));
  engine::Log::write("Generator placed");
}

void UIValues::updateTeleportUI() {
  engine::Label* label = labelTagged("TeleportText");
  if (!label) return;
  label->setText(outOfTen(UserData::getTeleports()));
  engine::Log::write("Scroll used");
}
