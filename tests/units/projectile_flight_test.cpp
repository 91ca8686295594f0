// How shots fly, when they leave the field, and the boss's shot on its way to the wizards.
#include <gtest/gtest.h>

#include "game/units/unit_base.h"
#include "platform/core/ref.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

TEST_F(TowerAndShotTest, ArcaneShotFliesTenUnitsASecondAndIsGoneOnceBeyondTheFarEnd) {
  TestWorld tw;
  // From 0.25 the shot passes 17.5 between two frames, well clear of either.
  engine::ObjectRef shot = spawn(tw, "Prefabs/Projectiles/ArcaneProjectile", {0.5f, 0.5f, 0.25f});
  tw.step(60);
  ASSERT_TRUE(shot);
  EXPECT_NEAR(shot->transform().position().z, 10.25f, 1e-3f);
  EXPECT_FLOAT_EQ(shot->transform().position().x, 0.5f);
  tw.step(43);  // z = 17.42
  ASSERT_TRUE(shot);
  EXPECT_LT(shot->transform().position().z, 17.5f);
  tw.step();  // z = 17.58: removed in this very frame
  EXPECT_FALSE(shot);
}

TEST_F(TowerAndShotTest, TheFarEndIsSceneData) {
  TestWorld tw;
  tw.loadSceneJson(scene({{{"template", "Prefabs/Projectiles/ArcaneProjectile"},
                           {"name", "Shot"},
                           {"position", vec({0, 0.5f, 0})},
                           {"set", {{"DestroyOutOfBounds", {{"topBound", 1.1}}}}}}}));
  engine::ObjectRef shot = tw.find("Shot");
  tw.step(6);  // z = 1
  EXPECT_TRUE(shot);
  tw.step();
  EXPECT_FALSE(shot);
}

// Under a parent the far end is still measured in the field's z, not the shot's own.
TEST_F(TowerAndShotTest, AShotUnderAParentLeavesByItsPlaceOnTheField) {
  TestWorld tw;
  tw.loadSceneJson(scene({{{"name", "Holder"},
                           {"position", vec({0, 0, 0.5f})},
                           {"children",
                            {{{"template", "Prefabs/Projectiles/ArcaneProjectile"},
                              {"name", "Shot"},
                              {"position", vec({0, 0.5f, 0})},
                              {"set", {{"DestroyOutOfBounds", {{"topBound", 1.1}}}}}}}}}}));
  engine::ObjectRef shot = tw.find("Shot");
  tw.step(3);  // z = 1 on the field, 0.5 under the holder
  EXPECT_TRUE(shot);
  tw.step();  // 1.17 on the field: gone, though its own z is only 0.67
  EXPECT_FALSE(shot);
}

TEST_F(TowerAndShotTest, BossShotFliesTowardThePlayerPassesTheSummonerAndHitsTheFirstWizard) {
  TestWorld tw;
  json summoner = box("Summoner", kDefenderLayer, {0.5f, 0.5f, 3.5f}, {{{"type", "PlayerAvatar"}}});
  summoner["tag"] = "Player";
  tw.loadSceneJson(scene({
      summoner,
      box("Scenery", 0, {0.5f, 0.5f, 2.5f}),  // no health: the shot flies through
      instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, 1.5f}, "Front Wizard"),
      instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, -0.5f}, "Back Wizard"),
  }));
  tw.step();
  engine::ObjectRef shot = spawn(tw, "Prefabs/Projectiles/MamaProjectile", {0.5f, 0.5f, 5.5f});
  tw.step(12);  // 1 unit at 5 units a second, toward -z
  ASSERT_TRUE(shot);
  EXPECT_NEAR(shot->transform().position().z, 4.5f, 1e-3f);
  tw.seconds(1.5f);
  EXPECT_EQ(tw.component<UnitBase>("Summoner")->health, 100);
  EXPECT_EQ(tw.component<UnitBase>("Front Wizard")->health, 50);
  EXPECT_EQ(tw.component<UnitBase>("Back Wizard")->health, 100);
  EXPECT_FALSE(shot);
}

TEST_F(TowerAndShotTest, BossShotThatMeetsNothingWithHealthFliesOn) {
  TestWorld tw;
  tw.loadSceneJson(scene({box("Scenery", kDefenderLayer, {0.5f, 0.5f, 2.5f})}));
  engine::ObjectRef shot = spawn(tw, "Prefabs/Projectiles/MamaProjectile", {0.5f, 0.5f, 3.5f});
  tw.seconds(1);
  ASSERT_TRUE(shot);
  EXPECT_LT(shot->transform().position().z, -1.0f);
}

}  // namespace
}  // namespace units_test
