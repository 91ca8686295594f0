// The elemental damage model: which hit lands how, the kill at 0, the heal cap, the hurt and
// death sounds, and that a unit which has died takes nothing more.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/hurt_animation.h"
#include "game/units/enemy.h"
#include "game/units/player_avatar.h"
#include "platform/assets/resources.h"
#include "platform/physics/box_collider.h"
#include "tests/units/unit_fixture.h"

using testing_support::TestWorld;
using E = Const::Elements;

namespace combat_test {
namespace {

class DamageTest : public UnitTest {};

// A Summoner-kind unit with no frame tick of its own, so nothing but the hit moves its health.
UnitBase* standingUnit(TestWorld& tw) {
  tw.loadSceneJson(sceneOf({defenderObject("Unit", 0)}));
  tw.step();
  return tw.component<UnitBase>("Unit");
}

TEST_F(DamageTest, ElementPairsChooseTheHit) {
  struct Case {
    E defender, attacker;
    float health;      // after a hit of 10 on 100
    const char* line;  // "" when the hit does not land at all
    const char* effect;
    engine::Color flash;
  };
  constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
  constexpr engine::Color kBlue{0, 0.5f, 1, 1};
  constexpr engine::Color kOrange{1, 0.5f, 0, 1};
  const Case cases[] = {
      {E::normal, E::fire, 90, "UnitTook damage: 10 Total health: 90", nullptr, kYellow},
      {E::arcane, E::fire, 90, "UnitTook damage: 10 Total health: 90", nullptr, kYellow},
      {E::ice, E::water, 90, "UnitTook damage: 10 Total health: 90", nullptr, kYellow},
      {E::fire, E::water, 85, "UnitTook more damage: 15 Total health: 85", "StrongHit", kOrange},
      {E::fire, E::fire, 95, "UnitTook less damage: 5 Total health: 95", "WeakHit", kBlue},
      {E::fire, E::arcane, 90, "UnitTook damage: 10 Total health: 90", nullptr, kYellow},
      {E::lightning, E::water, 95, "UnitTook less damage: 5 Total health: 95", "WeakHit", kBlue},
      {E::lightning, E::fire, 95, "UnitTook less damage: 5 Total health: 95", "WeakHit", kBlue},
      {E::lightning, E::lightning, 90, "UnitTook damage: 10 Total health: 90", nullptr, kYellow},
      {E::water, E::fire, 100, "", nullptr, {}},
      {E::undead, E::normal, 100, "", nullptr, {}},
  };
  for (const Case& c : cases) {
    const std::string label = "defender " + std::to_string(int(c.defender)) + ", attacker " + std::to_string(int(c.attacker));
    TestWorld tw;
    UnitBase* unit = standingUnit(tw);
    unit->element = c.defender;
    tw.clearLog();
    unit->DealDamage(10, c.attacker, true);
    EXPECT_EQ(unit->health, c.health) << label;
    auto* flash = tw.component<HurtAnimation>("Unit");
    if (*c.line) {
      ASSERT_EQ(tw.lines().size(), 1u) << label;
      EXPECT_EQ(tw.lines()[0], c.line) << label;
      EXPECT_TRUE(flash->isFlashing()) << label;
      EXPECT_EQ(flash->flashColor, c.flash) << label;
    } else {
      EXPECT_TRUE(tw.lines().empty()) << label;
      EXPECT_FALSE(flash->isFlashing()) << label;
    }
    for (const char* effect : {"WeakHit", "StrongHit", "VeryStrongHit"}) {
      engine::SceneObject* shown = tw.find(effect);
      const bool expected = c.effect && std::string(c.effect) == effect;
      EXPECT_EQ(shown != nullptr, expected) << label << " " << effect;
      if (shown) {
        EXPECT_EQ(shown->transform().position(), unit->transform().position()) << label;
      }
    }
  }
}

TEST_F(DamageTest, HitWithoutEffectNeitherFlashesNorShowsAnEffect) {
  TestWorld tw;
  UnitBase* unit = standingUnit(tw);
  unit->element = E::fire;
  unit->DealDamage(10, E::fire, false);
  EXPECT_EQ(unit->health, 95);
  EXPECT_FALSE(tw.component<HurtAnimation>("Unit")->isFlashing());
  EXPECT_EQ(tw.find("WeakHit"), nullptr);
}

TEST_F(DamageTest, AHitToExactlyZeroKills) {
  TestWorld tw;
  UnitBase* unit = standingUnit(tw);
  unit->DealDamage(100, E::normal, false);
  EXPECT_TRUE(unit->dead);
  EXPECT_TRUE(tw.logged("Unit Died."));
  EXPECT_EQ(tw.find("Unit")->layer(), 0);
  EXPECT_FALSE(tw.component<engine::BoxCollider>("Unit")->enabled());
  EXPECT_TRUE(tw.find("Unit")->isDestroyed());
  tw.step();
  EXPECT_EQ(tw.findAny("Unit"), nullptr);
}

TEST_F(DamageTest, AHealIsCappedAfterTheHitIsLogged) {
  TestWorld tw;
  UnitBase* unit = standingUnit(tw);
  unit->health = 90;
  unit->DealDamage(-20, E::normal, true);
  EXPECT_TRUE(tw.logged("UnitTook damage: -20 Total health: 110"));
  EXPECT_EQ(unit->health, 100);
}

TEST_F(DamageTest, ADeadUnitTakesNoFurtherHit) {
  TestWorld tw;
  tw.loadSceneJson(sceneOf({enemyObject("Slime", "SlimeEnemy", 5)}));
  tw.step();
  auto* slime = tw.component<Enemy>("Slime");
  slime->SetGemRate(1);  // every death drops a gem, so a second death would show
  slime->DealDamage(100, E::normal, true);
  tw.clearLog();
  // A second shot in the same contact pass, and a burn tick, both still reach the object.
  slime->DealDamage(30, E::normal, true);
  slime->DealDamage(-30, E::normal, true);
  EXPECT_TRUE(tw.lines().empty());
  EXPECT_EQ(slime->health, 0);
  EXPECT_EQ(tw->findAllWithTag("Gem").size(), 1u);
  EXPECT_EQ(voicesOf(tw, "Slime Death Sound"), 1u);
}

TEST_F(DamageTest, AKillingBlowPlaysTheDeathSoundAndNoHurtSound) {
  TestWorld tw;
  tw.loadSceneJson(sceneOf({enemyObject("Slime", "SlimeEnemy", 5)}));
  tw.step();
  tw.component<Enemy>("Slime")->DealDamage(100, E::normal, true);
  EXPECT_EQ(voicesOf(tw, "Slime Death Sound"), 1u);
  EXPECT_EQ(voicesOf(tw, "Slime Hurt Sound"), 0u);
  EXPECT_NE(tw.find("Puff"), nullptr);
}

// The kind's hurt source is shared: while one slime's groan sounds, the next slime's hit is
// silent, and once it has ended the next hit is heard again.
TEST_F(DamageTest, SlimesSharingAHurtSourceDoNotGroanOverEachOther) {
  TestWorld tw;
  tw.loadSceneJson(sceneOf({enemyObject("Slime A", "SlimeEnemy", 5), enemyObject("Slime B", "SlimeEnemy", 8)}));
  tw.step();
  auto* a = tw.component<Enemy>("Slime A");
  auto* b = tw.component<Enemy>("Slime B");
  a->DealDamage(10, E::normal, true);
  EXPECT_EQ(voicesOf(tw, "Slime Hurt Sound"), 1u);
  b->DealDamage(10, E::normal, true);
  EXPECT_EQ(voicesOf(tw, "Slime Hurt Sound"), 1u);
  EXPECT_EQ(b->health, 90);  // the hit itself still landed
  tw.seconds(0.3f);          // the 0.15 s groan is over
  EXPECT_EQ(voicesOf(tw, "Slime Hurt Sound"), 0u);
  b->DealDamage(10, E::normal, true);
  EXPECT_EQ(voicesOf(tw, "Slime Hurt Sound"), 1u);
}

TEST_F(DamageTest, MissingSourcesSilenceOnlyTheSound) {
  TestWorld tw;
  tw.loadSceneJson(R"({"objects": [{"name": "Slime", "layer": 8, "position": [0.5, 0.5, 5],
      "components": [{"type": "BoxCollider"}, {"type": "SlimeEnemy"}]}]})");
  tw.step();
  auto* slime = tw.component<Enemy>("Slime");
  slime->DealDamage(60, E::normal, true);  // no HurtAnimation, no sources: the hit still counts
  EXPECT_EQ(slime->health, 40);
  slime->DealDamage(60, E::normal, true);
  EXPECT_TRUE(slime->dead);
}

// The unit keeps the HurtAnimation it found at its first hit; one that joins the object
// later must still flash from the next hit on, as a fresh lookup would have it.
TEST_F(DamageTest, AHurtAnimationAddedAfterTheFirstHitFlashesFromTheNextHit) {
  TestWorld tw;
  json bare = defenderObject("Unit", 0);
  bare["components"].erase(2);  // no HurtAnimation to begin with
  tw.loadSceneJson(sceneOf({bare}));
  tw.step();
  UnitBase* unit = tw.component<UnitBase>("Unit");
  unit->DealDamage(10, E::normal, true);  // nothing to flash
  auto* flash = tw.find("Unit")->addComponent<HurtAnimation>();
  tw.step();  // its first tick
  unit->DealDamage(10, E::normal, true);
  EXPECT_TRUE(flash->isFlashing());
  EXPECT_EQ(unit->health, 80);
}

int named(TestWorld& tw, const std::string& name) {
  int n = 0;
  tw->visit([&](engine::SceneObject& o) {
    n += o.name() == name;
    return false;
  });
  return n;
}

// Hit effects and death particles come from the templates of the world the unit is in, even
// when another world, with other templates under the same paths, spawned them first.
TEST_F(DamageTest, EffectsComeFromTheTemplatesOfTheUnitsOwnWorld) {
  struct Case {
    const char* path;      // resource path of the template
    const char* shown;     // what the real template is called
    E defender, attacker;  // a hit that spawns it: weak or strong, or a kill for the particle
    float damage;
  };
  const Case cases[] = {
      {"Prefabs/Effects/WeakHit", "WeakHit", E::fire, E::fire, 10},
      {"Prefabs/Effects/StrongHit", "StrongHit", E::fire, E::water, 10},
      {"Prefabs/Particles/Puff", "Puff", E::normal, E::normal, 1000},
  };
  for (const Case& c : cases) {
    TestWorld first, second;
    // The second world's template under that path is another one, of another name.
    const std::string renamed = std::string(c.shown) + " Of The Second World";
    second->resources().preload(
        {{std::string(WARDLINE_ASSET_DIR) + "/" + c.path + ".json", R"({"name": ")" + renamed + R"("})"}});
    for (TestWorld* tw : {&first, &second}) {
      tw->loadSceneJson(sceneOf({enemyObject("Slime A", "SlimeEnemy", 5), enemyObject("Slime B", "SlimeEnemy", 8)}));
      tw->step();
    }
    // Turn about: the first world, the second, then the first again.
    const struct {
      TestWorld* tw;
      const char* slime;
    } hits[] = {{&first, "Slime A"}, {&second, "Slime A"}, {&first, "Slime B"}};
    for (const auto& hit : hits) {
      auto* slime = hit.tw->component<Enemy>(hit.slime);
      slime->element = c.defender;
      slime->DealDamage(c.damage, c.attacker, true);
    }
    EXPECT_EQ(named(first, c.shown), 2) << c.path;
    EXPECT_EQ(named(first, renamed), 0) << c.path;
    EXPECT_EQ(named(second, c.shown), 0) << c.path;
    EXPECT_EQ(named(second, renamed), 1) << c.path;
  }
}

}  // namespace
}  // namespace combat_test
