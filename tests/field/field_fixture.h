#pragma once
#include "tests/support/game_state.h"
// The field tests play on the real first level: it opens with game time stopped, 40 mana,
// the HUD along the bottom of the screen and a four-lane floor (x -2..2, z -6..14, top at
// y 0). Helpers tap cells, set the mana pool and count what a tap left behind.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/level_main.h"
#include "game/field/field_manager.h"
#include "game/player/user_data.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/analytics.h"
#include "tests/support/test_world.h"

namespace field_test {

using testing_support::TestWorld;

inline FieldManager* fieldOf(TestWorld& tw) {
  engine::SceneObject* o = tw.findTag("Field");
  return o ? o->getComponent<FieldManager>() : nullptr;
}

inline LevelMain* levelOf(TestWorld& tw) { return tw.component<LevelMain>("LevelMain"); }

// Opens lvl1 and runs its first frame, so every first tick (the field manager's button
// wiring among them) has run.
inline void openLevel(TestWorld& tw) {
  tw.loadScene("lvl1");
  tw.step();
}

// Taps the floor at the middle of a cell (the floor's top is at y 0).
inline void tapCell(TestWorld& tw, engine::Vec3 cell) { tw.tapWorld({cell.x, 0, cell.z}); }

// Sets the mana pool through the controller's own operations.
inline void setMana(TestWorld& tw, float mana) {
  LevelMain* level = levelOf(tw);
  ASSERT_NE(level, nullptr);
  const float now = level->GetCurrentMana();
  if (mana < now)
    ASSERT_TRUE(level->RemoveCurrentMana(now - mana));
  else
    level->AddCurrentMana(mana - now);
  ASSERT_EQ(level->GetCurrentMana(), mana);
}

// Objects with that name, active or not (effects are counted by their template's name).
inline int countNamed(TestWorld& tw, std::string_view name) {
  int n = 0;
  tw->visit([&](engine::SceneObject& o) {
    if (o.name() == name && !o.isDestroyed()) ++n;
    return false;
  });
  return n;
}
inline int puffs(TestWorld& tw) { return countNamed(tw, "Puff"); }

// The towers standing exactly on a cell centre.
inline std::vector<engine::SceneObject*> towersAt(TestWorld& tw, engine::Vec3 cell) {
  std::vector<engine::SceneObject*> out;
  for (engine::SceneObject* t : tw->findAllWithTag("Tower"))
    if (t->transform().position() == cell && !t->isDestroyed()) out.push_back(t);
  return out;
}

// A tower from its template on a cell, under a name of the test's choosing.
inline engine::SceneObject* standTower(TestWorld& tw, const char* path, engine::Vec3 cell, const char* name) {
  engine::SceneObject* t = tw->instantiate(tw->loadTemplate(path), cell);
  EXPECT_NE(t, nullptr) << path;
  if (t) t->setName(name);
  return t;
}

// The analytics events sent since SetUp.
using testing_support::analyticsEvents;

using FieldTest = testing_support::GameStateTest;

}  // namespace field_test
