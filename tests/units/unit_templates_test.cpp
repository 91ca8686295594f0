// What the enemy, gem and effect templates must carry for the code that instantiates them,
// and the level's shared sound objects.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/gem.h"
#include "game/effects/hurt_animation.h"
#include "game/units/enemy.h"
#include "game/units/push_back.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/animator.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "tests/units/unit_fixture.h"

using testing_support::TestWorld;

namespace combat_test {
namespace {

// Adds nothing of its own to UnitTest but a suite name. Each test builds its own TestWorld, so no
// objects carry over from one test to the next.
class UnitTemplatesTest : public UnitTest {};

// Instantiates each enemy kind in a world loaded from sceneOf({}), then checks both what the
// template brings itself (layer, components, clips) and what it must find in the scene (its two
// audio sources).
TEST_F(UnitTemplatesTest, EnemyTemplatesCarryWhatTheirKindNeeds) {
  struct Case {
    // Used twice: as the last part of the template path and as the name typeName() must report, so
    // "SlimeEnemy" loads Prefabs/Enemies/SlimeEnemy and its Enemy component must answer
    // "SlimeEnemy".
    const char* kind;
    // Scene object names, spelled out because they follow no single pattern: the slime's end in
    // "Sound" and the others do not.
    const char* deathSource;
    const char* hurtSource;
  };
  const Case cases[] = {
      {"SlimeEnemy", "Slime Death Sound", "Slime Hurt Sound"},
      {"GoblinEnemy", "Goblin Death", "Goblin Hurt"},
      {"EnragedGruntEnemy", "Grunt Death", "Grunt Hurt"},
      {"MushroomEnemy", "Mushroom Death", "Mushroom Hurt"},
  };
  for (const Case& c : cases) {
    // A new world for each kind, so a source or enemy from the previous case cannot satisfy this
    // one.
    TestWorld tw;
    tw.loadSceneJson(sceneOf({}));
    engine::SceneObject* o = tw->instantiate(tw->loadTemplate(std::string("Prefabs/Enemies/") + c.kind), {0.5f, 0.5f, 5});
    // ASSERT leaves the whole test, not just this pass of the loop, so the kinds after a failing
    // one go unchecked; the EXPECT lines carry on. The streamed kind tells which case failed.
    ASSERT_NE(o, nullptr) << c.kind;
    // The checks below describe the enemy after one step, not straight after instantiate.
    tw.step();
    EXPECT_EQ(o->layer(), 8) << c.kind;
    EXPECT_NE(o->getComponent<engine::BoxCollider>(), nullptr) << c.kind;
    EXPECT_NE(o->getComponent<PushBack>(), nullptr) << c.kind;
    EXPECT_NE(o->getComponent<HurtAnimation>(), nullptr) << c.kind;
    auto* enemy = o->getComponent<Enemy>();
    ASSERT_NE(enemy, nullptr) << c.kind;
    EXPECT_EQ(enemy->typeName(), c.kind);
    // hurtSound and deathsound only have to be set, while hurt and death further down must be the
    // very sources named in the table.
    EXPECT_NE(enemy->hurtSound, nullptr) << c.kind;
    EXPECT_NE(enemy->deathsound, nullptr) << c.kind;
    EXPECT_NE(enemy->animator.get(), nullptr) << c.kind;
    EXPECT_EQ(enemy->death.get(), tw.component<engine::AudioSource>(c.deathSource)) << c.kind;
    EXPECT_EQ(enemy->hurt.get(), tw.component<engine::AudioSource>(c.hurtSource)) << c.kind;
    // The comparison with the named source would also hold if both sides were null, so this rules
    // that out for the death source.
    EXPECT_NE(enemy->death.get(), nullptr) << c.kind;
  }
}

TEST_F(UnitTemplatesTest, TheGemTemplateIsATaggedTappableWithItsSparkle) {
  TestWorld tw;
  tw.loadSceneJson(sceneOf({}));
  engine::SceneObject* o = tw->instantiate(tw->loadTemplate("Prefabs/Tappables/Gem"), {0.5f, 0.5f, 0.5f});
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag(), "Gem");
  auto* collider = o->getComponent<engine::BoxCollider>();
  ASSERT_NE(collider, nullptr);
  // Checked before the world has stepped, so the collider must already be enabled in the template
  // itself.
  EXPECT_TRUE(collider->enabled());
  auto* gem = o->getComponent<Gem>();
  ASSERT_NE(gem, nullptr);
  EXPECT_NE(gem->pickupParticle, nullptr);
  engine::SceneObject* canvas = o->findChild("Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_NE(canvas->getComponent<engine::Canvas>(), nullptr);
  EXPECT_NE(canvas->getComponent<engine::RectTransform>(), nullptr);
  // Looked up from the canvas rather than from the gem, which pins the nesting: Gem, then Canvas,
  // then Button.
  engine::SceneObject* button = canvas->findChild("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_NE(button->getComponent<engine::RectTransform>(), nullptr);
  EXPECT_NE(button->getComponent<engine::Image>(), nullptr);
  EXPECT_NE(button->getComponent<engine::Button>(), nullptr);
  tw.step();
  EXPECT_EQ(gem->source.get(), tw.component<engine::AudioSource>("Gem"));
  // Without this, a null source on both sides of the comparison above would pass.
  EXPECT_NE(gem->source.get(), nullptr);
}

// Effects remove themselves, so a long fight leaves nothing behind.
TEST_F(UnitTemplatesTest, EffectsAndParticlesRemoveThemselves) {
  for (const char* path : {"Prefabs/Effects/WeakHit", "Prefabs/Effects/StrongHit", "Prefabs/Effects/VeryStrongHit",
                           "Prefabs/Particles/Puff", "Prefabs/Particles/ManaGenExplosionParticle",
                           "Prefabs/Particles/ManaGeneratorLandParticle", "Prefabs/Particles/StarParticle"}) {
    // No scene is loaded here, unlike in the other tests: these templates must play out and go in
    // a bare TestWorld.
    TestWorld tw;
    engine::SceneObject* o = tw->instantiate(tw->loadTemplate(path), {0, 0, 0});
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->getComponent<engine::ParticleEffect>(), nullptr) << path;
    // Taken while the object is alive. Once the effect has removed itself the raw pointer must not
    // be used, so the final check asks the reference instead.
    engine::ObjectRef ref(o);
    // Two seconds is the longest life allowed: an effect that removes itself later than that still
    // fails.
    tw.seconds(2);
    EXPECT_FALSE(ref) << path;
  }
}

// Uses the real lvl1 scene. The eight enemy sources in the table of the first test appear here
// too, so renaming one means changing the level, the templates' lookups and both lists.
TEST_F(UnitTemplatesTest, TheLevelHoldsEverySoundTheUnitsLookUp) {
  TestWorld tw;
  tw.loadScene("lvl1");
  for (const char* name :
       {"Gem", "Slime Death Sound", "Slime Hurt Sound", "Goblin Death", "Goblin Hurt", "Grunt Death", "Grunt Hurt",
        "Mushroom Death", "Mushroom Hurt", "Wizard Death Sound", "Summoner Hurt", "Arcane Projectile",
        "Fire Projectile", "Ice Projectile", "Lightning Projectile", "Mana generator death", "Mama Boss Laugh",
        "Mama Boss Death", "Mama Boss Hurt", "Mama Boss Projectile", "Mama Boss Stomp", "Mama Boss Minion Summon"}) {
    engine::SceneObject* o = tw.find(name);
    // Checked apart from the component, so a failure tells a missing object from one that lacks an
    // AudioSource.
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->getComponent<engine::AudioSource>(), nullptr) << name;
  }
  // These three are played as they are, so they bring their own clip.
  for (const char* name : {"Gem", "Mama Boss Laugh", "Mama Boss Minion Summon"})
    EXPECT_NE(tw.component<engine::AudioSource>(name)->clip(), nullptr) << name;
}

}  // namespace
}  // namespace combat_test
