// A tower placed where enemies stand pushes them up the lane, but only where a push-back
// marker collider is.
#include <gtest/gtest.h>

#include "game/units/push_back.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

constexpr engine::Vec3 kCell{0.5f, 0.5f, 0.5f};

// Two enemies on the cell (plain boxes with a PushBack, so nothing else moves them), one
// enemy-layer box without a PushBack, and the marker if asked for.
void enemiesOnTheCell(TestWorld& tw, bool marker) {
  json objects = {box("First", kEnemyLayer, {0.5f, 0.5f, 0.6f}, {{{"type", "PushBack"}}}),
                  box("Second", kEnemyLayer, {0.4f, 0.5f, 0.4f}, {{{"type", "PushBack"}}}),
                  box("Without", kEnemyLayer, kCell)};
  if (marker) {
    json m = box("Marker", 0, {0, 0.5f, 0.5f}, json::array(), {4, 1, 1});
    m["tag"] = "PushBack";
    objects.push_back(m);
  }
  tw.loadSceneJson(scene(objects));
  tw.step();
}

float z(TestWorld& tw, const char* name) { return tw.find(name)->transform().position().z; }

TEST_F(TowerAndShotTest, PlacingATowerOnAMarkedCellGlidesTheEnemiesOneToOneAndAHalfUpTheLane) {
  TestWorld tw;
  enemiesOnTheCell(tw, true);
  spawn(tw, "Prefabs/Towers/ArcaneTower", kCell);
  tw.step(6);  // 0.1 s: half way
  auto* first = tw.component<PushBack>("First");
  auto* second = tw.component<PushBack>("Second");
  for (PushBack* p : {first, second}) {
    ASSERT_TRUE(p->push);
    const float d = p->destination.z - p->startPos.z;
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 1.5f);
    EXPECT_NEAR(p->transform().position().z, p->startPos.z + d * 0.5f, 1e-4f);
  }
  tw.step(6);  // 0.2 s: there, give or take the rounding of twelve steps
  for (PushBack* p : {first, second}) EXPECT_NEAR(p->transform().position().z, p->destination.z, 1e-4f);
  tw.step();
  for (PushBack* p : {first, second}) {
    EXPECT_FALSE(p->push);
    EXPECT_EQ(p->transform().position(), p->destination);
  }
  EXPECT_FLOAT_EQ(tw.find("Second")->transform().position().x, 0.4f);
  EXPECT_FLOAT_EQ(z(tw, "Without"), 0.5f);
}

TEST_F(TowerAndShotTest, WithoutAMarkerNobodyIsPushed) {
  TestWorld tw;
  enemiesOnTheCell(tw, false);
  spawn(tw, "Prefabs/Towers/FireTower", kCell);
  tw.seconds(0.5f);
  EXPECT_FLOAT_EQ(z(tw, "First"), 0.6f);
  EXPECT_FLOAT_EQ(z(tw, "Second"), 0.4f);
  EXPECT_FALSE(tw.component<PushBack>("First")->push);
}

TEST_F(TowerAndShotTest, ASecondPushLandsInOneFrame) {
  TestWorld tw;
  enemiesOnTheCell(tw, true);
  spawn(tw, "Prefabs/Towers/HealTower", kCell);
  tw.seconds(0.5f);
  auto* first = tw.component<PushBack>("First");
  first->ApplyPush(1, 1.5f);
  const float d = first->destination.z - first->startPos.z;
  EXPECT_GE(d, 1);
  EXPECT_LE(d, 1.5f);
  tw.step();
  EXPECT_EQ(first->transform().position(), first->destination);
  EXPECT_FALSE(first->push);
}

}  // namespace
}  // namespace units_test
