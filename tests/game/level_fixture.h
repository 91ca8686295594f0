#pragma once
#include "tests/support/game_state.h"
// A small battle scene built in code: the level controller with its reward and (switched
// off) tutorial, the four wave containers with slimes at chosen release times, a Summoner,
// the result screen with its two panels and a start button. Tests change only what their
// case is about.
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/battle/level_main.h"
#include "game/battle/wave_spawner.h"
#include "game/player/user_data.h"
#include "platform/ui/button.h"
#include "tests/support/test_world.h"

namespace game_test {

inline constexpr std::array<const char*, 4> kContainers = {"FirstWave", "MiddleWave", "LastWave", "BossWave"};

struct LevelScene {
  std::string name = "battle";  // "lvl1" makes it build index 1
  // Release times of the slimes in FirstWave, MiddleWave, LastWave, BossWave. By default the
  // last wave holds one slime, so the level is not won on its first tick.
  std::array<std::vector<float>, 4> waves{{{}, {}, {0}, {}}};
  bool player = true;
  float preparation = 5;

  std::string json() const {
    using nlohmann::json;
    auto rect = [] { return json{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}}; };
    json containers = json::array();
    for (std::size_t w = 0; w < kContainers.size(); ++w) {
      json enemies = json::array();
      for (std::size_t i = 0; i < waves[w].size(); ++i)
        enemies.push_back({{"name", std::string(kContainers[w]) + " " + std::to_string(i + 1)},
                           {"active", false},
                           {"position", {0.5, 0.5, 10.5}},
                           {"components", {{{"type", "SlimeEnemy"}, {"spawnTime", waves[w][i]}}}}});
      containers.push_back(
          {{"name", kContainers[w]}, {"components", {{{"type", "WaveSpawner"}}}}, {"children", enemies}});
    }
    auto panel = [&](const char* name, const char* id, const char* labelTag) {
      return json{{"name", name},
                  {"id", id},
                  {"active", false},
                  {"components", {rect()}},
                  {"children", {{{"name", labelTag}, {"tag", labelTag}, {"components", {rect(), {{"type", "Label"}}}}}}}};
    };
    json objects = {
        {{"name", "LevelMain"},
         {"tag", "LevelMain"},
         {"components",
          {{{"type", "LevelMain"}, {"preparationTimeSeconds", preparation}},
           {{"type", "LevelReward"}},
           {{"type", "Tutorial"}, {"enabled", false}}}}},
        {{"name", "WaveSpawner"}, {"tag", "WaveSpawner"}, {"children", containers}},
        {{"name", "ResultScreen"},
         {"tag", "ResultScreen"},
         {"components",
          {{{"type", "Canvas"}},
           {{"type", "ResultScreen"}, {"victoryScreen", {{"object", "victory"}}}, {"defeatScreen", {{"object", "defeat"}}}}}},
         {"children", {panel("VictoryScreen", "victory", "StashedGemsText"), panel("DefeatScreen", "defeat", "LostGemsText")}}},
        {{"name", "HUD"},
         {"components", {{{"type", "Canvas"}}}},
         {"children",
          {{{"name", "StartLevelButton"},
            {"tag", "StartLevelButton"},
            {"components", {rect(), {{"type", "Image"}}, {{"type", "Button"}}}}},
           {{"name", "CurrencyText"}, {"tag", "CurrencyText"}, {"components", {rect(), {{"type", "Label"}}}}}}}},
    };
    if (player)
      objects.push_back({{"name", "Summoner"},
                         {"tag", "Player"},
                         {"layer", 10},
                         {"position", {0, 0.5, -5.5}},
                         {"components", {{{"type", "BoxCollider"}, {"size", {4, 1, 1}}}, {{"type", "PlayerAvatar"}}}}});
    return json{{"name", name}, {"objects", objects}}.dump();
  }
};

// The controller of the loaded scene (also while its object is inactive).
inline LevelMain* levelOf(testing_support::TestWorld& tw) { return tw.component<LevelMain>("LevelMain"); }
inline WaveSpawner* spawnerOf(testing_support::TestWorld& tw, const char* container) {
  return tw.component<WaveSpawner>(container);
}

// Presses the start button the way a listener sees it: between frames.
inline void pressStart(testing_support::TestWorld& tw) {
  tw.findTag("StartLevelButton")->getComponent<engine::Button>()->click();
}

// Steps until `done` holds (true) or `limit` frames have passed (false).
template <class Pred>
bool stepUntil(testing_support::TestWorld& tw, Pred done, int limit = 6000) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    tw.step();
  }
  return done();
}

using GameTest = testing_support::GameStateTest;

}  // namespace game_test
