// The boss's set-up and its attack cycle: when it attacks, in which order, and what each
// attack leaves on the field.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/units/mama_projectile.h"
#include "game/units/unit_interfaces.h"
#include "tests/units/boss_scene.h"

using namespace boss_test;
using testing_support::TestWorld;

namespace {

constexpr int kCooldownFrames = 40;  // 5 s at 1/8 s

TEST_F(BossTest, FirstTickSetsUpTheBossAndLaughs) {
  TestWorld tw;
  open(tw);
  MamaBoss* boss = bossOf(tw);
  ASSERT_NE(boss, nullptr);
  // open() has already run a frame, but the boss is still inactive and so has not ticked.
  EXPECT_FALSE(playing(tw, "Mama Boss Laugh")) << "held back in its wave: nothing yet";
  release(tw);
  tw.step();
  EXPECT_EQ(boss->health, Const::MamaBoss::maxHealth);
  EXPECT_EQ(boss->maxHealth, Const::MamaBoss::maxHealth);
  EXPECT_EQ(boss->element, Const::Elements::normal);
  EXPECT_EQ(boss->type, Const::Units::MamaBoss);
  EXPECT_NE(boss->crackTemplate, nullptr);
  EXPECT_NE(boss->projectileTemplate, nullptr);
  EXPECT_NE(boss->minion, nullptr);
  EXPECT_EQ(boss->animator.get(), animatorOf(tw));
  EXPECT_TRUE(playing(tw, "Mama Boss Laugh"));
  EXPECT_EQ(boss->death.get(), tw.component<engine::AudioSource>("Mama Boss Death"));
  EXPECT_EQ(boss->hurt.get(), tw.component<engine::AudioSource>("Mama Boss Hurt"));
  EXPECT_EQ(boss->attack.get(), tw.component<engine::AudioSource>("Mama Boss Projectile"));
  EXPECT_EQ(boss->stomp.get(), tw.component<engine::AudioSource>("Mama Boss Stomp"));
  // The gem drop is not the boss's: it stays at the enemy's zero.
  EXPECT_EQ(boss->gemRate, 0);
}

TEST_F(BossTest, WaitsFiveSecondsThenSummonsTwoMinionsInFrontOfItself) {
  TestWorld tw;
  open(tw);
  release(tw);
  // The first tick after release already counts towards the cooldown: 39 frames make 4.875 s, and
  // the 40th reaches 5 s.
  tw.step(kCooldownFrames - 1);
  EXPECT_TRUE(attacks(tw).empty());
  EXPECT_TRUE(objectsWith<MushroomEnemy>(tw).empty());
  EXPECT_FALSE(playing(tw, "Mama Boss Minion Summon"));

  tw.step();
  EXPECT_EQ(attacks(tw), std::vector<std::string>{"Mama Summoning"});
  const auto minions = objectsWith<MushroomEnemy>(tw);
  ASSERT_EQ(minions.size(), 2u);
  // Half a lane to each side, one and a half units nearer the player, half a unit lower.
  EXPECT_EQ(minions[0]->transform().position(), Vec3(-0.5f, 0.5f, 10.5f));
  // The arena puts the boss at (0, 1, 12), so y is 1 - 0.5 = 0.5 and z is 12 - 1.5 = 10.5.
  EXPECT_EQ(minions[1]->transform().position(), Vec3(0.5f, 0.5f, 10.5f));
  for (auto* m : minions) EXPECT_EQ(m->parent(), nullptr) << "not in the boss's wave container";
  EXPECT_EQ(animatorOf(tw)->triggerCount("Summon"), 1);
  EXPECT_TRUE(playing(tw, "Mama Boss Minion Summon"));
}

TEST_F(BossTest, AttacksEveryFiveSecondsInItsFixedCycle) {
  TestWorld tw;
  open(tw);
  release(tw);
  // The boss's phase indexes this order from zero: the tests that set phase to 1 get the cast
  // first, and those that set it to 5 get the stomp.
  const std::vector<std::string> cycle = {"Mama Summoning", "Mama Casting",  "Mama Summoning", "Mama Summoning",
                                          "Mama Casting",   "Mama Stomping", "Mama Summoning"};
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    tw.step(kCooldownFrames - 1);
    ASSERT_EQ(attacks(tw).size(), i) << "attack " << i << " came early";
    tw.step();
    // Checking the size with an assertion also guards back() below, which needs a line to be
    // there.
    ASSERT_EQ(attacks(tw).size(), i + 1) << "attack " << i << " is late";
    EXPECT_EQ(attacks(tw).back(), cycle[i]) << "attack " << i;
  }
  // Four of the seven attacks are summons, and each leaves two minions.
  EXPECT_EQ(objectsWith<MushroomEnemy>(tw).size(), 8u);
}

TEST_F(BossTest, CastSendsAShotDownALaneBesideTheBoss) {
  std::set<float> lanes;
  // Every seed gets its own world, while lanes collects the x positions across all of them. One
  // shot can show only one lane, so the check that both are used has to wait until after the loop.
  for (std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
    TestWorld tw(seed);
    open(tw);
    // Set while the boss is still inactive, so its first attack is the cast and no summoning comes
    // before it.
    bossOf(tw)->phase = 1;
    release(tw);
    tw.step(kCooldownFrames);
    ASSERT_EQ(attacks(tw), std::vector<std::string>{"Mama Casting"});
    const auto shots = objectsWith<MamaProjectile>(tw);
    ASSERT_EQ(shots.size(), 1u) << "seed " << seed;
    const Vec3 at = shots[0]->transform().position();
    EXPECT_TRUE(at.x == -0.5f || at.x == 0.5f) << "seed " << seed << ": x " << at.x;
    EXPECT_EQ(at.y, 0.5f);
    // Half a unit nearer the player than the boss at z 12.
    EXPECT_EQ(at.z, 11.5f);
    lanes.insert(at.x);
    EXPECT_EQ(animatorOf(tw)->triggerCount("Shoot"), 1);
    EXPECT_TRUE(playing(tw, "Mama Boss Projectile")) << "the boss's attack clip, once";
    // The phase moves on in the same frame as the attack.
    EXPECT_EQ(bossOf(tw)->phase, 2);
  }
  EXPECT_EQ(lanes.size(), 2u) << "both lanes get shots";
}

TEST_F(BossTest, ALongFrameDoesNotBringTheNextAttackForward) {
  TestWorld tw;
  open(tw);
  bossOf(tw)->countDown = 0.2f;
  release(tw);
  tw.dt = 0.5f;  // overshoots the countdown by 0.3 s
  tw.step();
  ASSERT_EQ(attacks(tw).size(), 1u);
  tw.dt = 0.125f;
  // The cooldown must restart at its full 5 s. Had the 0.3 s overshoot been carried over, the next
  // attack would be due after 4.7 s, which is 37.6 frames, and would show up within these 39.
  tw.step(kCooldownFrames - 1);
  EXPECT_EQ(attacks(tw).size(), 1u) << "the overshoot was carried over";
  tw.step();
  EXPECT_EQ(attacks(tw).size(), 2u);
}

TEST_F(BossTest, FreezingTheBossDoesNotDelayItsAttacks) {
  TestWorld tw;
  open(tw);
  release(tw);
  tw.step();
  tw.findAny("MamaBoss")->getComponent<IFreeze>()->ApplyFreeze(30);
  // With the one tick before the freeze, this makes 39 frames, so the attack is due on the next
  // step just as for a boss that was never frozen.
  tw.step(kCooldownFrames - 2);
  EXPECT_TRUE(attacks(tw).empty());
  tw.step();
  EXPECT_EQ(attacks(tw), std::vector<std::string>{"Mama Summoning"});
  // The boss runs no status effects: the freeze is a flag and nothing more.
  EXPECT_TRUE(bossOf(tw)->isFrozen());
  // Still the full 30 after 39 more frames, so nothing has counted it down.
  EXPECT_EQ(bossOf(tw)->frozenCounter, 30);
}

}  // namespace
