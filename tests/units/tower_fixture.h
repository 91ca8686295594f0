#pragma once
#include "tests/support/game_state.h"
// Small combat fixtures for the tower and projectile tests: plain boxes on a layer (targets
// that never move), units from their real templates, and a test base that resets the
// process-wide stores.
#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "game/player/user_data.h"
#include "game/ui/star_rating.h"
#include "platform/assets/template.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

namespace units_test {

using nlohmann::json;
using testing_support::TestWorld;

inline constexpr int kEnemyLayer = 8;
inline constexpr int kDefenderLayer = 10;

inline json vec(engine::Vec3 v) { return json::array({v.x, v.y, v.z}); }

// An object with a box collider and the given components.
inline json box(const std::string& name, int layer, engine::Vec3 position, json components = json::array(),
                engine::Vec3 size = {0.8f, 1, 0.8f}) {
  json all = json::array({{{"type", "BoxCollider"}, {"size", vec(size)}}});
  for (auto& c : components) all.push_back(c);
  return {{"name", name}, {"layer", layer}, {"position", vec(position)}, {"components", all}};
}

// An instance of a template under its own name (or `name`).
inline json instance(const std::string& path, engine::Vec3 position, const std::string& name = "") {
  json o = {{"template", path}, {"position", vec(position)}};
  if (!name.empty()) o["name"] = name;
  return o;
}

// A scene of these objects. (A braced list of one json would copy it rather than make an
// array of it, hence the initializer_list overload.)
inline std::string scene(const json& objectArray) { return json{{"objects", objectArray}}.dump(); }
inline std::string scene(std::initializer_list<json> objects) {
  json all = json::array();
  for (const json& o : objects) all.push_back(o);
  return scene(all);
}

// Creates a template at a position, unrotated, the way the game creates shots and towers.
inline engine::SceneObject* spawn(TestWorld& tw, const std::string& path, engine::Vec3 position) {
  const engine::Template* t = tw->loadTemplate(path);
  EXPECT_NE(t, nullptr) << path;
  return tw->instantiate(t, position);
}

// Steps until `done` holds (true) or `limit` frames have passed (false).
template <class Pred>
bool stepUntil(TestWorld& tw, Pred done, int limit = 3000) {
  for (int i = 0; i < limit; ++i) {
    if (done()) return true;
    tw.step();
  }
  return done();
}

using TowerAndShotTest = testing_support::GameStateTest;

}  // namespace units_test
