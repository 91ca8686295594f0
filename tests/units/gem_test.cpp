// Gems in a running level: a collected gem pays into the stash once, reports itself, and
// goes; and the Summoner's death ends the level.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/gem.h"
#include "game/battle/level_main.h"
#include "game/units/enemy.h"
#include "platform/assets/template.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/game/level_fixture.h"
#include "tests/units/unit_fixture.h"

using testing_support::TestWorld;

namespace combat_test {
namespace {

class GemTest : public UnitTest {
 protected:
  // The small battle scene with the units' sound objects added; gems are dropped by hand.
  void loadLevel(std::vector<json> extra = {}) {
    json scene = json::parse(game_test::LevelScene{}.json());
    scene["objects"].push_back(soundObjects());
    for (auto& o : extra) scene["objects"].push_back(std::move(o));
    tw.loadSceneJson(scene.dump());
    tw.step();
  }
  Gem* dropGem(int count, engine::Vec3 at = {0.5f, 0.5f, 0.5f}) {
    engine::SceneObject* o = tw->instantiate(tw->loadTemplate("Prefabs/Tappables/Gem"), at);
    Gem* gem = o->getComponent<Gem>();
    gem->SetGemCount(count);
    tw.step();  // its first tick wires the button
    return gem;
  }
  engine::Button* buttonOf(Gem* gem) {
    return gem->object().findChild("Canvas")->findChild("Button")->getComponent<engine::Button>();
  }
  const std::vector<engine::AnalyticsEvent>& events() {
    return dynamic_cast<engine::LocalAnalytics&>(engine::analytics()).events();
  }

  TestWorld tw;
};

TEST_F(GemTest, CollectingPaysTheStashPlaysReportsAndSparkles) {
  loadLevel();
  Gem* gem = dropGem(25);
  tw.clearLog();
  buttonOf(gem)->click();
  EXPECT_TRUE(gem->used);
  EXPECT_EQ(game_test::levelOf(tw)->GetGemStash(), 25);
  EXPECT_EQ(tw.findTag("CurrencyText")->getComponent<engine::Label>()->text(), "25");
  EXPECT_EQ(tw.lines(), std::vector<std::string>{"analyticsResult: Ok"});
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].name, "PickedGem");
  EXPECT_EQ(voicesOf(tw, "Gem"), 1u);
  engine::SceneObject* sparkle = tw.find("StarParticle");
  ASSERT_NE(sparkle, nullptr);
  EXPECT_EQ(sparkle->transform().position(), gem->transform().position());
  const engine::Template* star = tw->loadTemplate("Prefabs/Particles/StarParticle");
  EXPECT_EQ(sparkle->transform().rotation(), star->root().rotation);
}

// A double tap, a tap and then a direct call, and the level's end sweeping the field all reach
// a gem that is still lingering; only the first counts.
TEST_F(GemTest, AGemCountsOnce) {
  loadLevel();
  Gem* gem = dropGem(25);
  const int banked = UserData::getGems();
  buttonOf(gem)->click();
  buttonOf(gem)->click();
  gem->Collect();
  gem->SetGemCount(99);
  EXPECT_EQ(gem->gemCount, 25);
  EXPECT_EQ(game_test::levelOf(tw)->GetGemStash(), 25);
  // Game time has not started, so the gem is still there when the last enemy falls.
  tw->destroy(tw.findAny("LastWave 1"));
  tw.step(2);
  ASSERT_TRUE(tw.logged("You Won!"));
  EXPECT_EQ(UserData::getGems(), banked + 25);
  EXPECT_EQ(tw.count("analyticsResult: Ok"), 1u);
  EXPECT_EQ(events().size(), 1u);
  EXPECT_EQ(tw->findAllWithTag("Gem").size(), 1u);  // lingering, but paid
}

TEST_F(GemTest, ACollectedGemGoesAfterFiveHundredthsOfASecondOfGameTime) {
  loadLevel();
  game_test::pressStart(tw);
  tw.step();
  Gem* gem = dropGem(5);
  engine::ObjectRef ref(&gem->object());
  gem->Collect();
  tw.seconds(0.03f);
  EXPECT_TRUE(ref);
  tw.seconds(0.05f);
  EXPECT_FALSE(ref);
}

TEST_F(GemTest, AGemTappedOnScreenIsCollected) {
  tw.loadScene("lvl1");
  tw.step();
  // Near the Summoner, clear of the start button in the middle of the screen.
  Gem* gem = dropGem(30, {1.5f, 0.5f, -4.5f});
  ASSERT_TRUE(tw.click("Button"));
  EXPECT_TRUE(gem->used);
  EXPECT_EQ(tw.component<LevelMain>("LevelMain")->GetGemStash(), 30);
}

// A goblin standing at the Summoner hits it every 2 s from the start of the level; the third
// hit kills it and the level is lost.
TEST_F(GemTest, TheSummonersDeathLosesTheLevel) {
  loadLevel({enemyObject("Goblin", "GoblinEnemy", -4.8f)});
  game_test::pressStart(tw);
  ASSERT_TRUE(game_test::stepUntil(tw, [&] { return tw.logged("You Lost!"); }, 10 * 60));
  const int died = tw.indexOf("Summoner Died.");
  ASSERT_GE(died, 0);
  EXPECT_GT(tw.indexOf("You Lost!"), died);
  EXPECT_TRUE(tw.logged("SummonerTook damage: 40 Total health: 60"));
  EXPECT_TRUE(tw.logged("SummonerTook damage: 40 Total health: 20"));
  EXPECT_TRUE(tw.logged("SummonerTook damage: 40 Total health: -20"));
  EXPECT_EQ(tw.findTag("Player"), nullptr);
  EXPECT_TRUE(game_test::levelOf(tw)->gameIsOver);
  EXPECT_FALSE(tw.logged("You Won!"));
}

}  // namespace
}  // namespace combat_test
