// How an enemy walks, stops at a blocker, hits it at its rate, stands while frozen, walks on
// when its blocker is gone, and what it leaves behind when it dies.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/battle/gem.h"
#include "game/units/enemy.h"
#include "game/units/player_avatar.h"
#include "platform/render/animator.h"
#include "tests/units/unit_fixture.h"

using testing_support::TestWorld;
using E = Const::Elements;

namespace combat_test {
namespace {

class EnemyBehaviourTest : public UnitTest {
 protected:
  // Game times at which `unit`'s health dropped, stepping `frames` frames.
  std::vector<float> hitTimes(UnitBase* unit, int frames) {
    std::vector<float> times;
    float last = unit->health;
    for (int i = 0; i < frames; ++i) {
      tw.step();
      if (unit->health < last) times.push_back(tw->time());
      last = unit->health;
    }
    return times;
  }
  float z(const char* name) { return tw.find(name)->transform().position().z; }

  TestWorld tw;
};

TEST_F(EnemyBehaviourTest, ASlimeWithNothingAheadWalksHalfAUnitPerSecond) {
  tw.loadSceneJson(sceneOf({enemyObject("Slime", "SlimeEnemy", 5)}));
  tw.step();
  const float start = z("Slime");
  tw.step(120);
  EXPECT_NEAR(start - z("Slime"), 1.0f, 1e-3f);
  EXPECT_TRUE(tw.component<Enemy>("Slime")->moving);
}

// The goblin reaches the wall's face (z = 0.5) with its 0.25 ray about 3 s in: it stands in
// that very frame, hits at once (its last hit, at 0, is over 2 s ago) and then every 2 s.
TEST_F(EnemyBehaviourTest, AnEnemyStopsInTheFrameItsRayHitsAndHitsAtOnceThenAtItsRate) {
  tw.loadSceneJson(sceneOf({defenderObject("Wall", 0), enemyObject("Goblin", "GoblinEnemy", 3)}));
  tw.step();
  auto* wall = tw.component<UnitBase>("Wall");
  wall->health = wall->maxHealth = 1000;
  auto* goblin = tw.component<Enemy>("Goblin");
  while (!goblin->target) {
    const float before = z("Goblin");
    tw.step();
    if (goblin->target) {
      EXPECT_EQ(z("Goblin"), before) << "walked in the frame it found its blocker";
      EXPECT_EQ(wall->health, 960) << "the first hit comes at once";
    }
    ASSERT_LT(tw->time(), 10) << "never reached the wall";
  }
  EXPECT_GT(z("Goblin"), 0.5f + 0.25f - 0.02f);
  EXPECT_TRUE(goblin->animator->getBool("Target"));
  EXPECT_EQ(goblin->animator->triggerCount("Hit"), 1);
  const float first = tw->time();
  const std::vector<float> hits = hitTimes(wall, 6 * 60 + 5);
  ASSERT_EQ(hits.size(), 3u);
  float previous = first;
  for (float t : hits) {
    EXPECT_GE(t - previous, 2.0f - 1e-4f);
    EXPECT_LT(t - previous, 2.0f + tw.dt + 1e-4f);
    previous = t;
  }
  EXPECT_EQ(wall->health, 1000 - 4 * 40);
  EXPECT_EQ(goblin->animator->triggerCount("Hit"), 4);
  EXPECT_TRUE(tw.logged("WallTook damage: 40 Total health: 960"));
}

TEST_F(EnemyBehaviourTest, AFrozenEnemyKeepsHittingItsBlockerAtItsRate) {
  tw.loadSceneJson(sceneOf({defenderObject("Wall", 0), enemyObject("Goblin", "GoblinEnemy", 0.7f)}));
  tw.step();
  auto* wall = tw.component<UnitBase>("Wall");
  wall->health = wall->maxHealth = 1000;
  auto* goblin = tw.component<Enemy>("Goblin");
  goblin->ApplyFreeze(100);
  const std::vector<float> hits = hitTimes(wall, 6 * 60 + 5);
  EXPECT_EQ(hits.size(), 3u);  // at 2, 4 and 6 s
  EXPECT_TRUE(goblin->isFrozen());
  EXPECT_FALSE(goblin->moving);
}

TEST_F(EnemyBehaviourTest, AFrozenEnemyWithoutABlockerStandsUntilItThaws) {
  tw.loadSceneJson(sceneOf({enemyObject("Slime", "SlimeEnemy", 5)}));
  tw.step();
  auto* slime = tw.component<Enemy>("Slime");
  slime->ApplyFreeze(1);
  const float start = z("Slime");
  tw.seconds(0.9f);
  EXPECT_EQ(z("Slime"), start);
  EXPECT_FALSE(slime->moving);
  tw.seconds(1.2f);
  EXPECT_LT(z("Slime"), start);
  EXPECT_TRUE(slime->moving);
}

TEST_F(EnemyBehaviourTest, AnEnemyWalksOnInTheTickAfterItsHitKillsItsBlocker) {
  tw.loadSceneJson(sceneOf({defenderObject("Wall", 0), enemyObject("Goblin", "GoblinEnemy", 0.7f)}));
  tw.step();
  tw.component<UnitBase>("Wall")->health = 40;
  auto* goblin = tw.component<Enemy>("Goblin");
  while (!tw.logged("Wall Died.")) {
    tw.step();
    ASSERT_LT(tw->time(), 5);
  }
  const float standing = z("Goblin");
  EXPECT_EQ(standing, 0.7f);
  tw.step();
  EXPECT_FALSE(goblin->target);
  EXPECT_TRUE(goblin->moving);
  EXPECT_LT(z("Goblin"), standing);
  EXPECT_FALSE(goblin->animator->getBool("Target"));
}

// The animator's flag is only set when it changes; it must still say, every frame, what the
// look ahead found: walking, held by a wall, walking on once the wall falls, held by the next.
TEST_F(EnemyBehaviourTest, TheTargetFlagFollowsTheLookAheadEveryFrame) {
  tw.loadSceneJson(sceneOf({defenderObject("Wall", 0), defenderObject("Second Wall", -2),
                            enemyObject("Goblin", "GoblinEnemy", 1.5f)}));
  tw.step();
  tw.component<UnitBase>("Wall")->health = 40;
  auto* goblin = tw.component<Enemy>("Goblin");
  int changes = 0;
  bool last = goblin->target;
  for (int frame = 0; frame < 600; ++frame) {
    tw.step();
    ASSERT_EQ(goblin->animator->getBool("Target"), goblin->target) << "frame " << frame;
    changes += goblin->target != last;
    last = goblin->target;
  }
  EXPECT_TRUE(tw.logged("Second Wall Died."));
  EXPECT_EQ(changes, 4);  // held, freed, held by the second wall, freed again
}

TEST_F(EnemyBehaviourTest, ABlockerWithoutHealthHoldsAnEnemyForGood) {
  tw.loadSceneJson(sceneOf({{{"name", "Rock"}, {"layer", 10}, {"position", {0.5, 0.5, 0}},
                             {"components", {{{"type", "BoxCollider"}}}}},
                            enemyObject("Goblin", "GoblinEnemy", 0.7f)}));
  tw.seconds(5);
  EXPECT_EQ(z("Goblin"), 0.7f);
  EXPECT_EQ(tw.component<Enemy>("Goblin")->animator->triggerCount("Hit"), 0);
}

TEST_F(EnemyBehaviourTest, AMushroomDealsHalfToAFireDefenderAndAllToTheSummoner) {
  struct Case {
    E defender;
    float health;
  };
  for (const Case& c : {Case{E::fire, 92.5f}, Case{E::lightning, 92.5f}, Case{E::normal, 85}}) {
    TestWorld world;
    world.loadSceneJson(sceneOf({defenderObject("Wall", 0), enemyObject("Mushroom", "MushroomEnemy", 0.7f)}));
    world.step();
    world.component<UnitBase>("Wall")->element = c.defender;
    world.seconds(1);  // the mushroom hits once a second, the first time at 1 s
    EXPECT_EQ(world.component<UnitBase>("Wall")->health, c.health) << int(c.defender);
  }
}

TEST_F(EnemyBehaviourTest, TheKillLogsDropsTheGemAndLeavesTheLanes) {
  tw.loadSceneJson(sceneOf({enemyObject("Slime", "SlimeEnemy", 5)}));
  tw.step();
  auto* slime = tw.component<Enemy>("Slime");
  slime->SetGemRate(1);
  const engine::Vec3 at = slime->transform().position();
  slime->DealDamage(100, E::normal, true);
  EXPECT_TRUE(tw.logged("Slime Died."));
  EXPECT_TRUE(slime->dead);
  EXPECT_EQ(tw.find("Slime")->layer(), 0);
  engine::SceneObject* gem = tw.findTag("Gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->parent(), nullptr);  // never counted as part of a wave
  EXPECT_EQ(gem->transform().position(), at);
  tw.step();
  EXPECT_EQ(tw.findAny("Slime"), nullptr);
  EXPECT_NE(tw.findTag("Gem"), nullptr);
}

// Many deaths on a seeded world: every drop lies in [minGems, maxGems), and the share of
// deaths that drop follows the kind's rate. With a drop forced on all 600 deaths, both ends of
// the slime's 40 counts turn up.
TEST_F(EnemyBehaviourTest, GemDropsStayWithinTheirBoundsAndFollowTheRate) {
  struct Case {
    const char* kind;
    float gemRate;  // 1 forces a drop on every death; otherwise the kind's own
    int minGems, maxGems;
    float lowShare, highShare;
    bool bothEnds;
  };
  const Case cases[] = {
      {"SlimeEnemy", 1, 10, 50, 1, 1, true},
      {"EnragedGruntEnemy", 0, 50, 100, 0.29f, 0.41f, false},
  };
  for (const Case& c : cases) {
    TestWorld world(7);
    world.loadSceneJson(sceneOf({}));
    const engine::Template* tmpl = world->loadTemplate(std::string("Prefabs/Enemies/") + c.kind);
    ASSERT_NE(tmpl, nullptr) << c.kind;
    constexpr int kDeaths = 600;
    std::vector<Enemy*> enemies;
    for (int i = 0; i < kDeaths; ++i)
      enemies.push_back(world->instantiate(tmpl, {0.5f + i, 0.5f, 5})->getComponent<Enemy>());
    world.step();
    std::map<int, int> counts;
    for (Enemy* e : enemies) {
      if (c.gemRate > 0) e->SetGemRate(c.gemRate);
      e->DealDamage(1000, E::normal, false);
    }
    int drops = 0;
    for (engine::SceneObject* g : world->findAllWithTag("Gem")) {
      ++drops;
      ++counts[g->getComponent<Gem>()->gemCount];
    }
    ASSERT_FALSE(counts.empty()) << c.kind;
    EXPECT_GE(counts.begin()->first, c.minGems) << c.kind;
    EXPECT_LE(counts.rbegin()->first, c.maxGems - 1) << c.kind << ": the upper bound is never drawn";
    if (c.bothEnds) {
      EXPECT_EQ(counts.begin()->first, c.minGems) << c.kind;
      EXPECT_EQ(counts.rbegin()->first, c.maxGems - 1) << c.kind;
    }
    const float share = static_cast<float>(drops) / kDeaths;
    EXPECT_GE(share, c.lowShare) << c.kind;
    EXPECT_LE(share, c.highShare) << c.kind;
  }
}

}  // namespace
}  // namespace combat_test
