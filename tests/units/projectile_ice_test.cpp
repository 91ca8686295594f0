// The ice shot's freeze and wall, and the wall's own life: its lifetime, its health, heals.
#include <gtest/gtest.h>

#include <cstddef>

#include "game/units/enemy.h"
#include "game/units/ice_wall.h"
#include "platform/core/ref.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

std::size_t wallCount(TestWorld& tw) {
  std::size_t n = 0;
  tw->visit([&](engine::SceneObject& o) {
    n += o.getComponent<IceWall>() != nullptr;
    return false;
  });
  return n;
}

// Fires an ice shot up the lane x = 0.5 and steps until it is gone.
void shootIce(TestWorld& tw) {
  engine::ObjectRef shot = spawn(tw, "Prefabs/Projectiles/IceProjectile", {0.5f, 0.5f, 0.5f});
  ASSERT_TRUE(stepUntil(
      tw, [&] { return !shot; }, 120));
}

TEST_F(TowerAndShotTest, IceShotHitsFreezesAndRaisesAWallOnlyOnAnEnemyNotYetFrozen) {
  TestWorld tw;
  tw.loadSceneJson(scene({box("Slime", kEnemyLayer, {0.5f, 0.5f, 3.5f}, {{{"type", "SlimeEnemy"}}})}));
  tw.step();
  auto* slime = tw.component<Enemy>("Slime");

  shootIce(tw);  // the contact frame has just ended: no freeze tick since
  EXPECT_EQ(slime->health, 95);
  EXPECT_TRUE(slime->isFrozen());
  EXPECT_EQ(slime->frozenCounter, 5);
  ASSERT_EQ(wallCount(tw), 1u);
  engine::SceneObject* wall = tw.findAny("IceWall");
  EXPECT_EQ(wall->transform().position(), slime->transform().position());
  EXPECT_EQ(wall->layer(), kDefenderLayer);

  tw.seconds(2);
  ASSERT_TRUE(slime->isFrozen());
  shootIce(tw);
  EXPECT_EQ(slime->health, 90);
  EXPECT_EQ(slime->frozenCounter, 5);  // restarted, not added to
  EXPECT_EQ(wallCount(tw), 1u);
}

TEST_F(TowerAndShotTest, IceWallMeltsFiveSecondsAfterItWasRaised) {
  TestWorld tw;
  engine::ObjectRef wall = spawn(tw, "Prefabs/Projectiles/IceWall", {0.5f, 0.5f, 3.5f});
  tw.step();  // its first tick starts the clock
  const float raised = wall->getComponent<IceWall>()->timeCreated;
  EXPECT_EQ(raised, tw->time());
  tw.step(299);  // 4.98 s
  EXPECT_TRUE(wall);
  tw.step(2);
  EXPECT_FALSE(wall);
}

TEST_F(TowerAndShotTest, IceWallTakesHitsWithoutMultiplierAndHealsWithoutCap) {
  TestWorld tw;
  engine::ObjectRef wall = spawn(tw, "Prefabs/Projectiles/IceWall", {0.5f, 0.5f, 3.5f});
  tw.step();
  auto* ice = wall->getComponent<IceWall>();
  EXPECT_EQ(ice->health, 50);
  ice->DealDamage(-20, Const::Elements::normal, false);
  ice->DealDamage(-20, Const::Elements::normal, false);
  EXPECT_EQ(ice->health, 90);
  ice->DealDamage(30, Const::Elements::fire, true);  // no element table for a wall
  EXPECT_EQ(ice->health, 60);
  tw.step();
  EXPECT_TRUE(wall);
  ice->DealDamage(60, Const::Elements::normal, true);
  tw.step();
  EXPECT_FALSE(wall);  // exactly 0 breaks it
}

TEST_F(TowerAndShotTest, IceWallBreaksAtTheSecondHitOfASlime) {
  TestWorld tw;
  // The slime stands 0.2 in front of the wall's face: its look-ahead of 0.25 sees the wall.
  tw.loadSceneJson(scene({box("Slime", kEnemyLayer, {0.5f, 0.5f, 3.5f + 0.45f + 0.2f}, {{{"type", "SlimeEnemy"}}})}));
  engine::ObjectRef wall = spawn(tw, "Prefabs/Projectiles/IceWall", {0.5f, 0.5f, 3.5f});
  tw.seconds(2.1f);  // the slime's first hit comes at 2 s of game time
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->getComponent<IceWall>()->health, 20);
  tw.seconds(1.8f);
  EXPECT_TRUE(wall);
  tw.seconds(0.3f);  // the second hit at 4 s
  EXPECT_FALSE(wall);
}

TEST_F(TowerAndShotTest, IceWallIgnoresContactsWithWhatItStandsInAndWhatIsAheadInItsLane) {
  TestWorld tw;
  tw.loadSceneJson(
      scene({box("Inside", kEnemyLayer, {0.5f, 0.5f, 3.5f}), box("Ahead", kEnemyLayer, {0.5f, 0.5f, 12.5f}),
             box("Behind", kEnemyLayer, {0.5f, 0.5f, 1.5f}), box("NextLane", kEnemyLayer, {1.5f, 0.5f, 3.5f})}));
  engine::SceneObject* wall = spawn(tw, "Prefabs/Projectiles/IceWall", {0.5f, 0.5f, 3.5f});
  tw.step();
  auto& physics = tw->physics();
  auto idOf = [&](const char* name) { return tw.find(name)->getComponent<engine::BoxCollider>()->id(); };
  const auto own = wall->getComponent<engine::BoxCollider>()->id();
  EXPECT_TRUE(physics.pairIgnored(own, idOf("Inside")));
  EXPECT_TRUE(physics.pairIgnored(own, idOf("Ahead")));
  EXPECT_FALSE(physics.pairIgnored(own, idOf("Behind")));
  EXPECT_FALSE(physics.pairIgnored(own, idOf("NextLane")));
}

}  // namespace
}  // namespace units_test
