// The attack wizards: what they see, how often they shoot, and what a shot sets off.
#include <gtest/gtest.h>

#include <string>

#include "game/units/tower.h"
#include "platform/audio/audio_source.h"
#include "platform/render/animator.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

constexpr engine::Vec3 kCell{0.5f, 0.5f, 0.5f};
constexpr float kHalfDepth = 0.4f;  // of the target boxes below

// Shots fired so far, as the wizard's sprite animator counts them.
int shots(engine::SceneObject* tower) {
  return tower->findChild("Sprite")->getComponent<engine::Animator>()->triggerCount("Shoot");
}

// A scene with a bare enemy-layer box whose near face is `ahead` units in front of the cell
// (negative: behind), in lane x + dx. Runs the clock on first, so that a wizard's first shot
// is not held back by the start of game time.
engine::SceneObject* wizardFacing(TestWorld& tw, const std::string& tower, float ahead, float dx = 0) {
  const float z = ahead >= 0 ? kCell.z + ahead + kHalfDepth : kCell.z + ahead - kHalfDepth;
  tw.loadSceneJson(scene({box("Enemy", kEnemyLayer, {kCell.x + dx, kCell.y, z}),
                          {{"name", "Arcane Projectile"}, {"components", {{{"type", "AudioSource"}}}}}}));
  tw.seconds(10);
  return spawn(tw, "Prefabs/Towers/" + tower, kCell);
}

struct Rate {
  const char* tower;
  float rate, range;
};

class TowerRateTest : public TowerAndShotTest, public ::testing::WithParamInterface<Rate> {};

TEST_P(TowerRateTest, ShootsAtOnceThenOncePerRateWhileAnEnemyIsInReach) {
  const Rate& r = GetParam();
  TestWorld tw;
  engine::SceneObject* tower = wizardFacing(tw, r.tower, r.range - 0.1f);
  tw.step();
  EXPECT_EQ(shots(tower), 1);
  tw.seconds(r.rate - 0.1f);
  EXPECT_EQ(shots(tower), 1);
  tw.seconds(0.2f);
  EXPECT_EQ(shots(tower), 2);
  tw.seconds(r.rate);
  EXPECT_EQ(shots(tower), 3);
}

INSTANTIATE_TEST_SUITE_P(Wizards, TowerRateTest,
                         ::testing::Values(Rate{"ArcaneTower", 1, 7}, Rate{"FireTower", 2, 5}, Rate{"IceTower", 8, 7},
                                           Rate{"LightningTower", 5, 10}),
                         [](const ::testing::TestParamInfo<Rate>& info) { return std::string(info.param.tower); });

TEST_F(TowerAndShotTest, ArcaneWizardSeesOnlyEnemiesAheadInItsLaneWithinItsRange) {
  struct Case {
    const char* what;
    float ahead, dx;
    int shots;
  };
  const Case cases[] = {
      {"6.9 ahead", 6.9f, 0, 1}, {"7.1 ahead", 7.1f, 0, 0}, {"passed it", -1, 0, 0}, {"next lane", 2, 1, 0}};
  for (const Case& c : cases) {
    TestWorld tw;
    engine::SceneObject* tower = wizardFacing(tw, "ArcaneTower", c.ahead, c.dx);
    tw.step();
    EXPECT_EQ(shots(tower), c.shots) << c.what;
  }
}

TEST_F(TowerAndShotTest, AShotIsTheWizardsTemplateAtItsCellWithItsAttackSound) {
  TestWorld tw;
  engine::SceneObject* tower = wizardFacing(tw, "ArcaneTower", 3);
  tw.step();
  engine::SceneObject* shot = tw.find("ArcaneProjectile");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->transform().position(), kCell);  // created this frame, not moved yet
  auto* source = tw.component<engine::AudioSource>("Arcane Projectile");
  auto* wizard = tower->getComponent<Tower>();
  EXPECT_EQ(wizard->attack.get(), source);
  ASSERT_NE(wizard->attackSound, nullptr);
  EXPECT_EQ(source->clip(), wizard->attackSound);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GE(source->pitch(), 0.8f);
  EXPECT_LE(source->pitch(), 1.2f);
}

TEST_F(TowerAndShotTest, AFrozenWizardHoldsItsFireUntilItThaws) {
  TestWorld tw;
  engine::SceneObject* tower = wizardFacing(tw, "ArcaneTower", 3);
  tower->getComponent<Tower>()->ApplyFreeze(3);
  tw.seconds(2.9f);
  EXPECT_EQ(shots(tower), 0);
  tw.seconds(0.2f);
  EXPECT_EQ(shots(tower), 1);
}

}  // namespace
}  // namespace units_test
