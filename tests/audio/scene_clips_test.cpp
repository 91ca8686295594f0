// The shipped scenes and templates against the shipped clips: every sound object the game
// looks up by name, every clip a template or list names, resolves to a WAV on disk of a length
// that fits its use. A clip path that points at nothing loads as no clip and the sound is just
// silent in the game, so nothing else would notice.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/field/field_manager.h"
#include "game/ui/star_rating.h"
#include "game/units/mama_boss.h"
#include "game/units/unit_base.h"
#include "platform/assets/media.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "tests/support/game_state.h"
#include "tests/support/test_world.h"

namespace {

using testing_support::TestWorld;

// Lengths a clip may have for its use, in seconds.
struct Range {
  float shortest, longest;
};
constexpr Range kEffect{0.05f, 1.0f};
constexpr Range kJingle{0.05f, 2.0f};
constexpr Range kTheme{20.0f, 40.0f};

::testing::AssertionResult fits(const engine::AudioClip* clip, Range r, const std::string& what) {
  if (!clip) return ::testing::AssertionFailure() << what << ": no clip (missing or unset)";
  if (clip->length < r.shortest || clip->length > r.longest)
    return ::testing::AssertionFailure() << what << ": " << clip->path << " is " << clip->length << " s, not "
                                         << r.shortest << " to " << r.longest;
  return ::testing::AssertionSuccess();
}

const engine::AudioClip* clipOf(TestWorld& tw, const char* name) {
  auto* source = tw.component<engine::AudioSource>(name);
  return source ? source->clip() : nullptr;
}

class SceneClipsTest : public testing_support::GameStateTest {};

// Levels 2 to 5 are written from level 1 by the level tool; each is checked in its own right
// so a level that lost its sounds on the way shows up by name.
class LevelClipsTest : public SceneClipsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelClipsTest, EveryNamedSoundHasAClipThatFitsIt) {
  TestWorld tw;
  tw.loadScene(GetParam());
  struct Named {
    const char* name;
    Range range;
  };
  const Named named[] = {
      {"Gem", kEffect},                    {"Slime Death Sound", kEffect},     {"Slime Hurt Sound", kEffect},
      {"Goblin Death", kEffect},           {"Goblin Hurt", kEffect},           {"Grunt Death", kEffect},
      {"Grunt Hurt", kEffect},             {"Mushroom Death", kEffect},        {"Mushroom Hurt", kEffect},
      {"Wizard Death Sound", kEffect},     {"Summoner Hurt", kEffect},         {"Arcane Projectile", kEffect},
      {"Fire Projectile", kEffect},        {"Ice Projectile", kEffect},        {"Lightning Projectile", kEffect},
      {"Mana generator death", kEffect},   {"Mama Boss Laugh", kEffect},       {"Mama Boss Death", kEffect},
      {"Mama Boss Hurt", kEffect},         {"Mama Boss Projectile", kEffect},  {"Mama Boss Stomp", kEffect},
      {"Mama Boss Minion Summon", kEffect}, {"Summon Sounds", kEffect},        {"Teleport", kEffect},
      {"Win Screen", kJingle},             {"Lose Screen", kJingle},           {"Result Stars", kEffect},
      {"Open menu", kEffect},              {"Close menu", kEffect},            {"Menu tap sound", kEffect},
      {"Wizard selection tap", kEffect},
  };
  for (const Named& n : named) EXPECT_TRUE(fits(clipOf(tw, n.name), n.range, n.name));

  engine::SceneObject* music = tw.findTag("MusicManager");
  ASSERT_NE(music, nullptr);
  auto* theme = music->getComponent<engine::AudioSource>();
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(fits(theme->clip(), kTheme, "level music"));
  EXPECT_TRUE(theme->loop()) << "the level music loops";

  auto* field = tw.component<FieldManager>("Field");
  ASSERT_NE(field, nullptr);
  const std::pair<const char*, const std::vector<const engine::AudioClip*>*> lists[] = {
      {"placeArcaneArray", &field->placeArcaneArray},       {"placeFireArray", &field->placeFireArray},
      {"placeIceArray", &field->placeIceArray},             {"placeLightningArray", &field->placeLightningArray},
      {"placeManaGen", &field->placeManaGen}};
  for (const auto& [what, clips] : lists) {
    EXPECT_FALSE(clips->empty()) << what;
    for (const engine::AudioClip* c : *clips) EXPECT_TRUE(fits(c, kEffect, what));
  }

  auto* rating = tw.component<StarRating>("StarRating");  // on the result screen, hidden for now
  ASSERT_NE(rating, nullptr);
  const auto& stars = rating->starSound;
  ASSERT_EQ(stars.size(), 3u) << "one chime per star";
  for (const engine::AudioClip* c : stars) EXPECT_TRUE(fits(c, kEffect, "starSound"));

  // The Summoner is placed in the scene, not made from a template: its clips are set here.
  engine::SceneObject* summoner = tw.findTag("Player");
  ASSERT_NE(summoner, nullptr);
  auto* avatar = summoner->getComponent<UnitBase>();
  ASSERT_NE(avatar, nullptr);
  EXPECT_TRUE(fits(avatar->hurtSound, kEffect, "Summoner hurtSound"));
  EXPECT_TRUE(fits(avatar->deathsound, kEffect, "Summoner deathsound"));
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelClipsTest, ::testing::Values("lvl1", "lvl2", "lvl3", "lvl4", "lvl5"));

TEST_F(SceneClipsTest, TheMenuTapAndTheMenuMusicHaveTheirClips) {
  TestWorld tw;
  tw.loadScene("Menu");
  EXPECT_TRUE(fits(clipOf(tw, "Menu tap sound"), kEffect, "Menu tap sound"));
  engine::SceneObject* music = tw.findTag("AudioManager");
  ASSERT_NE(music, nullptr);
  auto* theme = music->getComponent<engine::AudioSource>();
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(fits(theme->clip(), kTheme, "menu music"));
  EXPECT_TRUE(theme->loop()) << "the menu music loops";
}

TEST_F(SceneClipsTest, UnitTemplatesCarryTheirOwnClips) {
  struct Case {
    const char* path;
    bool hurt, death, attack;
  };
  const Case cases[] = {
      {"Prefabs/Enemies/SlimeEnemy", true, true, false},      {"Prefabs/Enemies/GoblinEnemy", true, true, false},
      {"Prefabs/Enemies/EnragedGruntEnemy", true, true, false}, {"Prefabs/Enemies/MushroomEnemy", true, true, false},
      {"Prefabs/Enemies/MamaBoss", true, true, true},         {"Prefabs/Towers/ArcaneTower", false, true, true},
      {"Prefabs/Towers/FireTower", false, true, true},        {"Prefabs/Towers/IceTower", false, true, true},
      {"Prefabs/Towers/LightningTower", false, true, true},   {"Prefabs/Towers/ManaGenerator", false, true, false},
  };
  TestWorld tw;
  tw.loadSceneJson(R"({"objects": []})");
  for (const Case& c : cases) {
    engine::SceneObject* o = tw->instantiate(tw->loadTemplate(c.path), {0.5f, 0.5f, 5});
    ASSERT_NE(o, nullptr) << c.path;
    auto* unit = o->getComponent<UnitBase>();
    ASSERT_NE(unit, nullptr) << c.path;
    const std::string p = c.path;
    if (c.hurt) { EXPECT_TRUE(fits(unit->hurtSound, kEffect, p + " hurtSound")); }
    if (c.death) { EXPECT_TRUE(fits(unit->deathsound, kEffect, p + " deathsound")); }
    if (c.attack) { EXPECT_TRUE(fits(unit->attackSound, kEffect, p + " attackSound")); }
    if (auto* boss = o->getComponent<MamaBoss>()) { EXPECT_TRUE(fits(boss->stompAttack, kEffect, p + " stompAttack")); }
  }
}

// The wizard buttons tap with their own sound, through the ButtonSound on their parent.
TEST_F(SceneClipsTest, AWizardButtonPlaysTheWizardSelectionTap) {
  TestWorld tw;
  tw.loadScene("lvl1");
  tw.step();
  auto* tap = tw.component<engine::AudioSource>("Wizard selection tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->isPlaying());
  ASSERT_TRUE(tw.click("SelectArcane"));
  EXPECT_TRUE(tap->isPlaying());
}

}  // namespace
