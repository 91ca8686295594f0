#pragma once
#include "tests/support/game_state.h"
// Small unit fixtures built in code: the kinds' shared sound objects, units at chosen places,
// and a few readers (how many voices a source has going, the log lines of a unit).
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/player/user_data.h"
#include "platform/audio/audio_source.h"
#include "platform/services/analytics.h"
#include "tests/support/test_world.h"

namespace combat_test {

using nlohmann::json;

inline const char* const kHurtClip = "OmbrelAssets/Sounds/Enemies/slime_hurt";    // 0.2 s
inline const char* const kDeathClip = "OmbrelAssets/Sounds/Enemies/slime_death";  // 0.54 s

// The shared source objects the units look up by name, each with an audio source.
inline json soundObjects() {
  json sounds = json::array();
  for (const char* name : {"Slime Death Sound", "Slime Hurt Sound", "Goblin Death", "Goblin Hurt", "Grunt Death",
                           "Grunt Hurt", "Mushroom Death", "Mushroom Hurt", "Wizard Death Sound", "Summoner Hurt"})
    sounds.push_back({{"name", name}, {"components", {{{"type", "AudioSource"}}}}});
  sounds.push_back({{"name", "Gem"},
                    {"components", {{{"type", "AudioSource"}, {"clip", {{"clip", "OmbrelAssets/Sounds/UI/gem"}}}}}}});
  return {{"name", "Sounds"}, {"children", sounds}};
}

// An enemy of `kind` at `z` in the lane x = 0.5, with its clips, a HurtAnimation and a
// "Sprite" child with an animator, on the enemies' layer.
inline json enemyObject(const std::string& name, const std::string& kind, float z) {
  return {{"name", name},
          {"layer", 8},
          {"position", {0.5, 0.5, z}},
          {"components",
           {{{"type", "BoxCollider"}, {"size", {0.8, 1, 0.8}}},
            {{"type", kind}, {"hurtSound", {{"clip", kHurtClip}}}, {"deathsound", {{"clip", kDeathClip}}}},
            {{"type", "HurtAnimation"}}}},
          {"children", {{{"name", "Sprite"}, {"components", {{{"type", "SpriteRenderer"}}, {{"type", "Animator"}}}}}}}};
}

// A Summoner-like defender on layer 10: a one-unit box in the lane x = 0.5 at `z`, so an
// enemy walking down the lane meets its face at z + 0.5.
inline json defenderObject(const std::string& name, float z) {
  return {{"name", name},
          {"layer", 10},
          {"position", {0.5, 0.5, z}},
          {"components",
           {{{"type", "BoxCollider"}},
            {{"type", "PlayerAvatar"}, {"hurtSound", {{"clip", kHurtClip}}}, {"deathsound", {{"clip", kDeathClip}}}},
            {{"type", "HurtAnimation"}}}}};
}

inline std::string sceneOf(std::vector<json> objects) {
  json all = json::array();
  all.push_back(soundObjects());
  for (auto& o : objects) all.push_back(std::move(o));
  return json{{"objects", all}}.dump();
}

// Voices the source has going, one-shots included.
inline std::size_t voiceCount(const engine::AudioSource* source) {
  std::vector<engine::VoiceView> voices;
  if (source) source->appendVoices(voices, 1);
  return voices.size();
}

inline std::size_t voicesOf(testing_support::TestWorld& tw, const char* soundObject) {
  return voiceCount(tw.component<engine::AudioSource>(soundObject));
}

// Every test starts from a clean player store and a fresh in-memory analytics service.
using UnitTest = testing_support::GameStateTest;

}  // namespace combat_test
