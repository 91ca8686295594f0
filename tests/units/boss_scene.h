#pragma once
#include "tests/support/game_state.h"
// A boss arena built in code: the field's floor, the boss's named sound objects, the jump
// markers, and the real boss template placed inactive, as a wave would hold it. Tests set
// the boss's state before releasing it and step at 1/8 s so that its 5-second countdown
// and 1-second jump come out in whole frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/units/boss_jump.h"
#include "game/units/enemy.h"
#include "game/units/ground_crack.h"
#include "game/units/mama_boss.h"
#include "game/player/user_data.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "tests/support/test_world.h"

namespace boss_test {

using engine::Vec3;
using nlohmann::json;

struct BossArena {
  Vec3 boss{0, 1, 12};
  std::vector<Vec3> markers{{-1, 1, 11}, {0, 1, 12}, {1, 1, 11}};
  bool markerObject = true;  // the object tagged "BossJump"

  std::string json() const {
    using nlohmann::json;
    auto source = [](const char* name, const char* clip) {
      json s = {{"type", "AudioSource"}};
      if (clip) s["clip"] = {{"clip", std::string("OmbrelAssets/Sounds/Boss/") + clip}};
      return json{{"name", name}, {"components", {s}}};
    };
    json objects = json::array({
        {{"name", "Floor"},
         {"layer", 9},
         {"position", {0, -0.5, 4}},
         {"components", {{{"type", "BoxCollider"}, {"size", {4, 1, 20}}}}}},
        source("Mama Boss Laugh", "boss_laugh"),
        source("Mama Boss Death", "boss_death"),
        source("Mama Boss Hurt", "boss_hurt"),
        source("Mama Boss Projectile", nullptr),  // the cast plays the boss's own clip on it
        source("Mama Boss Stomp", nullptr),       // likewise the stomp
        source("Mama Boss Minion Summon", "boss_summon"),
    });
    if (markerObject) {
      json children = json::array();
      for (std::size_t i = 0; i < markers.size(); ++i)
        children.push_back({{"name", "Marker " + std::to_string(i)},
                            {"position", {markers[i].x, markers[i].y, markers[i].z}}});
      objects.push_back({{"name", "BossJumps"}, {"tag", "BossJump"}, {"children", children}});
    }
    objects.push_back({{"template", "Prefabs/Enemies/MamaBoss"},
                       {"name", "MamaBoss"},
                       {"active", false},
                       {"position", {boss.x, boss.y, boss.z}}});
    return json{{"objects", objects}}.dump();
  }
};

// The boss's components while it waits inactive, and its release.
inline MamaBoss* bossOf(testing_support::TestWorld& tw) { return tw.component<MamaBoss>("MamaBoss"); }
inline BossJump* jumpOf(testing_support::TestWorld& tw) { return tw.component<BossJump>("MamaBoss"); }
inline void release(testing_support::TestWorld& tw) { tw.findAny("MamaBoss")->setActive(true); }
inline engine::Animator* animatorOf(testing_support::TestWorld& tw) {
  engine::SceneObject* sprite = tw.findAny("MamaBoss")->findChild("Sprite");
  return sprite ? sprite->getComponent<engine::Animator>() : nullptr;
}

// Every object carrying a component of type T, in hierarchy order.
template <class T>
std::vector<engine::SceneObject*> objectsWith(testing_support::TestWorld& tw) {
  std::vector<engine::SceneObject*> found;
  tw->visit([&](engine::SceneObject& o) {
    if (o.getComponent<T>() && !o.isDestroyed()) found.push_back(&o);
    return false;
  });
  return found;
}

// The boss's attack lines, in order.
inline std::vector<std::string> attacks(const testing_support::TestWorld& tw) {
  std::vector<std::string> out;
  for (const std::string& line : tw.lines())
    if (line == "Mama Summoning" || line == "Mama Casting" || line == "Mama Stomping") out.push_back(line);
  return out;
}

inline bool playing(testing_support::TestWorld& tw, const char* source) {
  auto* s = tw.component<engine::AudioSource>(source);
  return s && s->isPlaying();
}

class BossTest : public testing_support::GameStateTest {
 protected:

  // Loads the arena and steps one frame with the boss still held back.
  void open(testing_support::TestWorld& tw, const BossArena& arena = {}) {
    tw.dt = 0.125f;
    tw.loadSceneJson(arena.json(), "boss arena");
    tw.step();
  }
};

}  // namespace boss_test
