// What the units take from their tables at their first tick, and what a scene may set.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/units/enemy.h"
#include "game/units/player_avatar.h"
#include "platform/assets/resources.h"
#include "platform/render/animator.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

// Checks when units receive the fixed values of their kind and where those values may come from. A
// unit is placed by a small JSON scene and holds its defaults until its first tick, when it takes
// the numbers for its kind; an inactive enemy does not tick, so activation decides the moment.
// Scene data such as spawnTime survives that tick, while a table value such as gemRate is refused
// when the scene text is read.
TEST(EnemyTest, EachKindTakesItsTableAtItsFirstTick) {
  struct Case {
    const char* type;
    float health, speed, damage, rate, gemRate;
    int minGems, maxGems;
    Const::Elements element;
    Const::Units kind;
  };
  const Case cases[] = {
      {"SlimeEnemy", 100, 0.5f, 30, 2, 0.1f, 10, 50, Const::Elements::normal, Const::Units::slime},
      {"GoblinEnemy", 100, 0.75f, 40, 2, 0.1f, 25, 50, Const::Elements::normal, Const::Units::goblin},
      {"EnragedGruntEnemy", 140, 0.5f, 60, 1.5f, 0.35f, 50, 100, Const::Elements::normal, Const::Units::enragedGrunt},
      {"MushroomEnemy", 100, 1, 15, 1, 0.25f, 30, 70, Const::Elements::fire, Const::Units::mushroom},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    // The enemy starts inactive, as in a wave, and carries its Animator on a child, which is where
    // the enemy has to find it.
    tw.loadSceneJson(std::string(R"({"objects": [{"name": "Enemy", "active": false, "components": [{"type": ")") +
                     c.type + R"(", "spawnTime": 3}], "children": [{"name": "Sprite", "components": [{"type": "Animator"}]}]}]})");
    auto* enemy = tw.component<Enemy>("Enemy");
    ASSERT_NE(enemy, nullptr) << c.type;
    // Placed inactive: nothing is set until the wave releases it.
    tw.step(3);
    EXPECT_EQ(enemy->health, std::numeric_limits<float>::infinity()) << c.type;
    // The mushroom's own speed is 1 too, so for that kind only the infinite health above shows
    // that nothing was set yet.
    EXPECT_EQ(enemy->speed, 1) << c.type;
    tw.findAny("Enemy")->setActive(true);
    tw.step();
    EXPECT_EQ(enemy->health, c.health) << c.type;
    EXPECT_EQ(enemy->maxHealth, c.health) << c.type;
    EXPECT_EQ(enemy->speed, c.speed) << c.type;
    EXPECT_EQ(enemy->attackDamage, c.damage) << c.type;
    EXPECT_EQ(enemy->attackRateSeconds, c.rate) << c.type;
    EXPECT_EQ(enemy->range, 0.25f) << c.type;
    EXPECT_EQ(enemy->gemRate, c.gemRate) << c.type;
    EXPECT_EQ(enemy->minGems, c.minGems) << c.type;
    EXPECT_EQ(enemy->maxGems, c.maxGems) << c.type;
    EXPECT_EQ(enemy->element, c.element) << c.type;
    EXPECT_EQ(enemy->type, c.kind) << c.type;
    EXPECT_EQ(enemy->spawnTime, 3) << c.type;  // scene data, untouched
    EXPECT_EQ(enemy->animator.get(), tw.component<engine::Animator>("Sprite")) << c.type;
  }
}

TEST(EnemyTest, TableValuesAreNotSceneSettable) {
  TestWorld tw;
  // Reading the text is enough to fail; the scene is never loaded into the world and no tick runs.
  EXPECT_ANY_THROW(tw->resources().sceneFromText(
      R"({"objects": [{"name": "E", "components": [{"type": "SlimeEnemy", "gemRate": 1}]}]})", "gem rate in a scene"));
}

TEST(PlayerAvatarTest, TakesTheSummonersHealthAtItsFirstTick) {
  TestWorld tw;
  tw.loadSceneJson(R"({"objects": [{"name": "Summoner", "components": [{"type": "PlayerAvatar"}]}]})");
  // The avatar is placed active, so a single step is its first tick.
  tw.step();
  auto* avatar = tw.component<PlayerAvatar>("Summoner");
  EXPECT_EQ(avatar->health, 100);
  EXPECT_EQ(avatar->maxHealth, 100);
  EXPECT_EQ(avatar->type, Const::Units::Summoner);
  EXPECT_EQ(avatar->element, Const::Elements::normal);
}

}  // namespace
