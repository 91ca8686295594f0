// The tutorial's hold on its first enemy (speed 0, gem rate 1) must outlast the enemy's own
// first-tick set-up, whichever of the controller, the script and the enemy ticks first.
#include <algorithm>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/battle/level_main.h"
#include "game/tutorial/tutorial.h"
#include "game/units/enemy.h"
#include "tests/game/level_fixture.h"

namespace tutorial_test {
namespace {

using game_test::LevelScene;
using testing_support::TestWorld;

struct Order {
  const char* label;
  bool scriptBeforeController;  // Tutorial listed before LevelMain on their object
  bool enemiesFirst;            // the wave containers before the controller's object
};

// The small battle scene, named "lvl1" so the controller teaches, in the order asked for.
std::string orderedScene(const Order& order) {
  LevelScene scene;
  scene.name = "lvl1";
  scene.waves = {{{0}, {}, {0}, {}}};
  nlohmann::json j = nlohmann::json::parse(scene.json());
  auto& objects = j["objects"];
  auto byName = [&](const char* name) {
    return std::find_if(objects.begin(), objects.end(), [&](const nlohmann::json& o) { return o["name"] == name; });
  };
  if (order.scriptBeforeController) {
    auto& components = (*byName("LevelMain"))["components"];
    std::rotate(components.begin(), components.end() - 1, components.end());  // Tutorial is last
  }
  if (order.enemiesFirst) {
    auto waves = byName("WaveSpawner");
    std::rotate(objects.begin(), waves, waves + 1);
  }
  return j.dump();
}

class FirstEnemyHoldTest : public game_test::GameTest {};

TEST_F(FirstEnemyHoldTest, TheHoldOutlastsTheEnemysOwnSetUpInEveryTickOrder) {
  for (const Order& order : {Order{"controller, script, enemy", false, false}, Order{"script, controller, enemy", true, false},
                             Order{"enemy, controller, script", false, true}, Order{"enemy, script, controller", true, true}}) {
    TestWorld tw;
    tw.loadSceneJson(orderedScene(order));
    tw.step();
    game_test::pressStart(tw);
    auto* tutorial = tw.component<Tutorial>("LevelMain");
    engine::SceneObject* enemyObject = tw.findAny("FirstWave 1");
    auto* enemy = enemyObject->getComponent<Enemy>();
    const engine::Vec3 placed = enemyObject->transform().position();
    int framesOut = 0, framesMoved = 0;
    auto watch = [&] {
      if (!enemyObject->activeInHierarchy()) return;
      ++framesOut;
      if (!(enemyObject->transform().position() == placed)) ++framesMoved;
    };
    // Tap each pop-up away until the controller, running again in phase 4, releases the enemy.
    for (int frame = 0; frame < 1200 && tutorial->phase < 5; ++frame) {
      if (frame % 4 == 3 && tutorial->temp.get())
        tw.click("Button");
      else
        tw.step();
      watch();
    }
    ASSERT_EQ(tutorial->phase, 5) << order.label;
    for (int frame = 0; frame < 30; ++frame) {
      tw.step();
      watch();
    }
    EXPECT_GE(framesOut, 30) << order.label;
    EXPECT_EQ(framesMoved, 0) << order.label << ": the enemy left its spot";
    ASSERT_TRUE(enemy->started()) << order.label;
    EXPECT_EQ(enemy->speed, 0) << order.label;
    EXPECT_EQ(enemy->gemRate, 1) << order.label;
    EXPECT_EQ(enemy->maxHealth, Const::SlimeEnemy::maxHealth) << order.label << ": its own set-up did run";
    // And it surely drops its gem.
    enemy->DealDamage(1000, Const::Elements::normal, false);
    EXPECT_NE(tw.findTag("Gem"), nullptr) << order.label;
  }
}

}  // namespace
}  // namespace tutorial_test
