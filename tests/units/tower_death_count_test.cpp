// Losing a tower: the kill itself and the lost-tower count the stars are rated by.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/star_rating.h"
#include "game/units/tower.h"
#include "platform/core/ref.h"
#include "platform/physics/box_collider.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

TEST_F(TowerAndShotTest, EveryKindOfTowerLostRaisesTheCountByOne) {
  TestWorld tw;
  const char* kinds[] = {"ArcaneTower", "FireTower", "IceTower", "LightningTower", "HealTower", "ManaGenerator"};
  json objects = json::array();
  float x = 0.5f;
  for (const char* k : kinds) objects.push_back(instance(std::string("Prefabs/Towers/") + k, {x++, 0.5f, 0.5f}));
  tw.loadSceneJson(scene(objects));
  tw.step();

  int expected = 0;
  for (const char* k : kinds) {
    engine::ObjectRef obj = tw.find(k);
    ASSERT_TRUE(obj) << k;
    auto* tower = obj->getComponent<Tower>();
    auto* collider = obj->getComponent<engine::BoxCollider>();
    tw.clearLog();
    tower->DealDamage(1000, Const::Elements::normal, false);
    ++expected;
    EXPECT_EQ(StarRating::deathCount, expected) << k;
    EXPECT_TRUE(tower->dead) << k;
    EXPECT_FALSE(collider->enabled()) << k;
    EXPECT_EQ(obj->layer(), 0) << k;
    // The kill's own lines, in order: the name, then the new count alone.
    const int died = tw.indexOf(std::string(k) + " Died.");
    ASSERT_GE(died, 0) << k;
    EXPECT_GT(tw.indexOf(std::to_string(expected), died + 1), died) << k;
    EXPECT_EQ(tw.lines().back(), std::to_string(expected)) << k;
    tw.step();
    EXPECT_FALSE(obj) << k;
  }
}

TEST_F(TowerAndShotTest, TheCountIsOnlySetBackByALevelsStart) {
  // These scenes have no level controller: nothing but a level's start sets the count back
  // (the stars' tests cover that), so a tower's kill never does, not even in a new world.
  for (int level = 1; level <= 2; ++level) {
    TestWorld tw;
    tw.loadSceneJson(scene({instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, 0.5f})}));
    tw.step();
    tw.find("ArcaneTower")->getComponent<Tower>()->DealDamage(100, Const::Elements::normal, false);
    EXPECT_EQ(StarRating::deathCount, level);
  }
}

TEST_F(TowerAndShotTest, ATowerHitAgainInTheFrameItDiedIsNotCountedTwice) {
  TestWorld tw;
  tw.loadSceneJson(scene({instance("Prefabs/Towers/FireTower", {0.5f, 0.5f, 0.5f})}));
  tw.step();
  auto* tower = tw.find("FireTower")->getComponent<Tower>();
  tower->DealDamage(200, Const::Elements::normal, false);
  tower->DealDamage(200, Const::Elements::normal, false);
  EXPECT_EQ(StarRating::deathCount, 1);
  EXPECT_EQ(tw.count("FireTower Died."), 1u);
}

}  // namespace
}  // namespace units_test
