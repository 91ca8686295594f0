// Units find their shared sound sources with a walk of their own; it must pick the very object
// the world's lookup by name picks, whatever happened to the scene in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/units/sound_source.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

using engine::SceneObject;

namespace {

class SoundSourceTest : public ::testing::Test {
 protected:
  SceneObject* holder(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = tw->createObject(name, parent);
    o->addComponent<engine::AudioSource>();
    return o;
  }

  // Every name the scene uses (and one it doesn't) answers as the world's lookup does.
  void expectAsWorldFind() {
    for (const char* name : {"Goblin Hurt", "Goblin Death", "Slime Hurt Sound", "Mushroom Hurt", "Bare", "Nobody"}) {
      SceneObject* o = tw->find(name);
      engine::AudioSource* expected = o ? o->getComponent<engine::AudioSource>() : nullptr;
      EXPECT_EQ(findSoundSource(tw.world(), name).get(), expected) << name;
    }
  }

  testing_support::TestWorld tw;
};

TEST_F(SoundSourceTest, PicksWhatTheWorldsLookupPicksAsTheSceneChanges) {
  // Roots and nested holders, a name used twice, an inactive branch with an active-looking
  // child, and a holder without a source.
  SceneObject* sounds = tw->createObject("Sounds");
  SceneObject* firstHurt = holder("Goblin Hurt", sounds);
  holder("Goblin Death", sounds);
  SceneObject* asleep = tw->createObject("Asleep");
  holder("Slime Hurt Sound", asleep);
  asleep->setActive(false);
  SceneObject* secondHurt = holder("Goblin Hurt");
  holder("Slime Hurt Sound");
  tw->createObject("Bare");
  holder("Mushroom Hurt", secondHurt);
  tw.step();
  expectAsWorldFind();
  EXPECT_EQ(findSoundSource(tw.world(), "Goblin Hurt").get(), firstHurt->getComponent<engine::AudioSource>());

  // The first of two holders switched off, then destroyed: the second one answers.
  firstHurt->setActive(false);
  expectAsWorldFind();
  firstHurt->setActive(true);
  firstHurt->destroy();
  expectAsWorldFind();  // still there until the frame ends
  tw.step();
  expectAsWorldFind();
  EXPECT_EQ(findSoundSource(tw.world(), "Goblin Hurt").get(), secondHurt->getComponent<engine::AudioSource>());

  // The inactive branch woken, a holder renamed, another moved ahead of the rest.
  asleep->setActive(true);
  expectAsWorldFind();
  secondHurt->setName("Goblin Death");
  expectAsWorldFind();
  SceneObject* late = holder("Goblin Hurt");
  late->setParent(sounds);
  expectAsWorldFind();
  EXPECT_EQ(findSoundSource(tw.world(), "Goblin Hurt").get(), late->getComponent<engine::AudioSource>());

  // A new scene replaces them all.
  tw.loadSceneJson(R"({"objects": [{"name": "Goblin Hurt", "components": [{"type": "AudioSource"}]}]})");
  expectAsWorldFind();
  ASSERT_NE(findSoundSource(tw.world(), "Goblin Hurt").get(), nullptr);
}

}  // namespace
