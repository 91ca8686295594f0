// Burning and freezing, as an enemy's frame tick advances them.
#include <gtest/gtest.h>

#include "game/units/enemy.h"
#include "tests/units/unit_fixture.h"

using testing_support::TestWorld;

namespace combat_test {
namespace {

class StatusEffectsTest : public UnitTest {
 protected:
  // A slime alone in its lane, held in place so only the effects change it.
  Enemy* heldSlime() {
    tw.loadSceneJson(sceneOf({enemyObject("Slime", "SlimeEnemy", 5)}));
    tw.step();
    auto* slime = tw.component<Enemy>("Slime");
    slime->SetSpeed(0);
    return slime;
  }
  TestWorld tw;
};

TEST_F(StatusEffectsTest, TwelveStacksTickingTogetherDealTheCapInOneFrame) {
  Enemy* slime = heldSlime();
  for (int i = 0; i < 12; ++i) slime->ApplyBurn(5, 1, 1);
  // Fresh stacks first tick once game time reaches their rate.
  ASSERT_LT(tw->time(), 1);
  while (tw.count("burns count: ") == 0) tw.step();
  EXPECT_EQ(slime->health, 90);
  EXPECT_TRUE(tw.logged("SlimeTook damage: 10 Total health: 90"));
  EXPECT_TRUE(tw.logged("burns count: 12"));
  EXPECT_EQ(slime->burns.size(), 12u);
}

TEST_F(StatusEffectsTest, StacksExpiringInOnePassAreAllRemovedAndTheRestKeepTheirOrder) {
  Enemy* slime = heldSlime();
  // Rate 0 ticks every frame; a counter below one frame's delta runs out on its first tick.
  slime->ApplyBurn(0.01f, 1, 0);
  slime->ApplyBurn(5, 2, 0);
  slime->ApplyBurn(0.01f, 3, 0);
  slime->ApplyBurn(5, 4, 0);
  tw.clearLog();
  tw.step();
  EXPECT_EQ(slime->health, 90);         // the expiring stacks still count in their last pass
  EXPECT_TRUE(tw.logged("burns count: 4"));  // counted before the removal
  ASSERT_EQ(slime->burns.size(), 2u);
  EXPECT_EQ(slime->burns[0].damage, 2);
  EXPECT_EQ(slime->burns[1].damage, 4);
  EXPECT_TRUE(slime->isBurning());
}

TEST_F(StatusEffectsTest, AFireEnemyTakesHalfOfItsBurn) {
  tw.loadSceneJson(sceneOf({enemyObject("Mushroom", "MushroomEnemy", 5)}));
  tw.step();
  auto* mushroom = tw.component<Enemy>("Mushroom");
  mushroom->SetSpeed(0);
  mushroom->ApplyBurn(5, 4, 0);
  tw.step();
  EXPECT_EQ(mushroom->health, 98);
}

TEST_F(StatusEffectsTest, ANewFreezeReplacesTheTimeLeft) {
  Enemy* slime = heldSlime();
  slime->ApplyFreeze(2);
  tw.seconds(1);
  ASSERT_TRUE(slime->isFrozen());
  slime->ApplyFreeze(5);
  EXPECT_EQ(slime->frozenCounter, 5);
  tw.seconds(4.9f);
  EXPECT_TRUE(slime->isFrozen());
  tw.seconds(0.2f);
  EXPECT_FALSE(slime->isFrozen());  // 5 seconds, not 6
}

}  // namespace
}  // namespace combat_test
