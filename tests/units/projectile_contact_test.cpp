// What each wizard shot does to what it touches: who takes the hit, and which shots are
// spent and which fly on.
#include <gtest/gtest.h>

#include <string>

#include "game/units/enemy.h"
#include "game/units/unit_base.h"
#include "platform/core/ref.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

enum class Target { slime, mushroom, bareEnemyBox, unitOffEnemyLayer };

json target(Target t) {
  const engine::Vec3 at{0.5f, 0.5f, 2.5f};
  switch (t) {
    case Target::slime:
      return box("Target", kEnemyLayer, at, {{{"type", "SlimeEnemy"}}});
    case Target::mushroom:
      return box("Target", kEnemyLayer, at, {{{"type", "MushroomEnemy"}}});
    case Target::bareEnemyBox:
      return box("Target", kEnemyLayer, at);
    case Target::unitOffEnemyLayer:
      // Something with health that is not an enemy: a Summoner-like unit on layer 0.
      return box("Target", 0, at, {{{"type", "PlayerAvatar"}}});
  }
  return {};
}

struct Case {
  const char* shot;
  Target target;
  float healthAfter;  // ignored for targets without health
  bool spent;         // destroyed by the contact; otherwise it flies on past the target
};

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  static const char* const names[] = {"Slime", "Mushroom", "BareEnemyBox", "UnitOffEnemyLayer"};
  return std::string(info.param.shot) + "On" + names[static_cast<int>(info.param.target)];
}

class ProjectileContactTest : public TowerAndShotTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ProjectileContactTest, HitsAndIsSpentOrFliesOn) {
  const Case& c = GetParam();
  TestWorld tw;
  tw.loadSceneJson(scene({target(c.target)}));
  tw.step();  // the target's first tick
  engine::ObjectRef shot = spawn(tw, std::string("Prefabs/Projectiles/") + c.shot, {0.5f, 0.5f, 0.5f});
  tw.seconds(0.5f);

  if (auto* unit = tw.component<UnitBase>("Target")) {
    EXPECT_FLOAT_EQ(unit->health, c.healthAfter);
  }
  if (c.spent) {
    EXPECT_FALSE(shot) << "the shot should be gone";
  } else {
    ASSERT_TRUE(shot) << "the shot should fly on";
    EXPECT_GT(shot->transform().position().z, 4.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shots, ProjectileContactTest,
                         ::testing::Values(
                             // Arcane: anything with health, no layer test; nothing else stops it.
                             Case{"ArcaneProjectile", Target::slime, 80, true},
                             Case{"ArcaneProjectile", Target::unitOffEnemyLayer, 80, true},
                             Case{"ArcaneProjectile", Target::bareEnemyBox, 0, false},
                             // Fire, ice, lightning: only enemies; spent on any enemy-layer contact.
                             Case{"FireProjectile", Target::slime, 70, true},
                             Case{"FireProjectile", Target::mushroom, 85, true},
                             Case{"FireProjectile", Target::bareEnemyBox, 0, true},
                             Case{"FireProjectile", Target::unitOffEnemyLayer, 100, false},
                             Case{"IceProjectile", Target::slime, 95, true},
                             Case{"IceProjectile", Target::bareEnemyBox, 0, true},
                             Case{"IceProjectile", Target::unitOffEnemyLayer, 100, false},
                             Case{"LightningProjectile", Target::slime, 25, true},
                             Case{"LightningProjectile", Target::bareEnemyBox, 0, true},
                             Case{"LightningProjectile", Target::unitOffEnemyLayer, 100, false}),
                         caseName);

TEST_F(TowerAndShotTest, FireShotAddsOneBurnStackOfFiveSecondsOneDamageOneSecondRate) {
  TestWorld tw;
  tw.loadSceneJson(scene({target(Target::slime)}));
  tw.step();
  spawn(tw, "Prefabs/Projectiles/FireProjectile", {0.5f, 0.5f, 0.5f});
  tw.seconds(0.3f);  // game time stays below 1 s: the stack has not ticked yet
  auto* slime = tw.component<Enemy>("Target");
  ASSERT_EQ(slime->burns.size(), 1u);
  EXPECT_TRUE(slime->isBurning());
  EXPECT_EQ(slime->burns[0].burnCounter, 5);
  EXPECT_EQ(slime->burns[0].damage, 1);
  EXPECT_EQ(slime->burns[0].burnRate, 1);
  EXPECT_EQ(slime->burns[0].lastBurnTime, 0);
}

TEST_F(TowerAndShotTest, AShotThatStruckIsSpentForTheOtherEnemiesItTouchesInTheSameFrame) {
  // Two slimes on the same spot: one arcane shot is one hit, not two.
  TestWorld tw;
  const engine::Vec3 at{0.5f, 0.5f, 2.5f};
  tw.loadSceneJson(scene({box("First", kEnemyLayer, at, {{{"type", "SlimeEnemy"}}}),
                          box("Second", kEnemyLayer, at, {{{"type", "SlimeEnemy"}}})}));
  tw.step();
  spawn(tw, "Prefabs/Projectiles/ArcaneProjectile", {0.5f, 0.5f, 0.5f});
  tw.seconds(0.5f);
  EXPECT_EQ(tw.component<Enemy>("First")->health + tw.component<Enemy>("Second")->health, 180);
}

TEST_F(TowerAndShotTest, AShotBornInsideAnEnemyHitsWithItsFullDamage) {
  // A wizard shoots at an enemy further up its lane while another stands on its own cell:
  // the shot touches that one in the frame it is created, before its own first tick.
  struct Kind {
    const char* tower;
    float healthAfter;
  };
  const Kind kinds[] = {{"ArcaneTower", 80}, {"FireTower", 70}, {"IceTower", 95}, {"LightningTower", 25}};
  for (const Kind& k : kinds) {
    TestWorld tw;
    tw.loadSceneJson(scene({box("OnTheCell", kEnemyLayer, {0.5f, 0.5f, 0.5f}, {{{"type", "SlimeEnemy"}}}),
                            box("Ahead", kEnemyLayer, {0.5f, 0.5f, 3.5f})}));
    tw.step();
    tw.component<Enemy>("OnTheCell")->SetSpeed(0);  // it stays on the wizard's cell
    tw.seconds(10);                                 // long enough for every wizard's first shot to come at once
    spawn(tw, std::string("Prefabs/Towers/") + k.tower, {0.5f, 0.5f, 0.5f});
    tw.step();
    EXPECT_FLOAT_EQ(tw.component<Enemy>("OnTheCell")->health, k.healthAfter) << k.tower;
  }
}

}  // namespace
}  // namespace units_test
