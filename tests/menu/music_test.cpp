// Level music held and let go by its paused flag, and the menu music's one object over a run:
// it survives a return to the menu, its copy removes itself, and "lvl1" ends it.
#include <string>

#include <gtest/gtest.h>

#include "game/ui/menu_music.h"
#include "game/ui/music_manager.h"
#include "platform/assets/resources.h"
#include "platform/core/world.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

// The manager finds its source through the id "music", which names the object both components sit
// on.
const char* const kLevelMusicScene = R"({"name": "MusicFixture", "objects": [
  {"name": "LevelMusic", "tag": "MusicManager", "id": "music", "components": [
    {"type": "AudioSource", "clip": {"clip": "OmbrelAssets/Sounds/Music/level_theme"}, "group": 1},
    {"type": "MusicManager", "levelMusicSource": {"component": "music", "type": "AudioSource"}}]}]})";

// A level other than "lvl1": the menu music plays on beside its own.
const char* const kOtherLevel = R"({"name": "lvl2", "objects": [{"name": "Floor"}]})";

class MusicManagerTest : public MenuTest {
 protected:
  // The base SetUp must come first, since it creates the world that tw() dereferences.
  void SetUp() override {
    MenuTest::SetUp();
    tw().loadSceneJson(kLevelMusicScene);
    manager = tw().component<MusicManager>("LevelMusic");
    music = tw().component<engine::AudioSource>("LevelMusic");
    // A fatal failure here keeps the test body from running, so the tests use both pointers
    // unchecked.
    ASSERT_TRUE(manager && music);
  }
  // Both are borrowed from the loaded scene, which goes when TearDown drops the world.
  MusicManager* manager = nullptr;
  engine::AudioSource* music = nullptr;
};

TEST_F(MusicManagerTest, SilentUntilLetGoThenPausesAndResumesFromTheSamePoint) {
  tw().step(10);
  EXPECT_TRUE(manager->isGamePaused());
  EXPECT_FALSE(music->isPlaying()) << "a level starts with its music held";

  manager->SetGamePaused(false);
  tw().seconds(0.5f);
  ASSERT_TRUE(music->isPlaying());
  const float heldAt = music->time();
  // The bound sits below the 0.5 s that ran, leaving room for frames spent on starting up.
  EXPECT_GT(heldAt, 0.4f);

  manager->SetGamePaused(true);
  tw().seconds(1);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->time(), heldAt);

  manager->SetGamePaused(false);
  tw().step();
  EXPECT_TRUE(music->isPlaying());
  // One frame adds one dt to a point past 0.4 s; a restart would read about one dt.
  EXPECT_NEAR(music->time(), heldAt + tw().dt, 1e-5f) << "resumed, not restarted";
}

TEST_F(MusicManagerTest, StartsAgainOnceItHasRunOut) {
  manager->SetGamePaused(false);
  // Running 0.5 s past the clip's end puts a source that began again near 0.5 s, under the 0.6 s
  // bound below.
  tw().seconds(music->clip()->length + 0.5f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->time(), 0.6f);
}

class MenuMusicTest : public MenuTest {
 protected:
  std::vector<engine::SceneObject*> musicObjects() {
    std::vector<engine::SceneObject*> out;
    tw()->visit([&](engine::SceneObject& o) {
      // An object already marked destroyed may still be visited, so it is left out of the count.
      if (o.getComponent<MenuMusic>() && !o.isDestroyed()) out.push_back(&o);
      return false;
    });
    return out;
  }
};

TEST_F(MenuMusicTest, ReturningToTheMenuKeepsThePlayingMusicAndDropsTheCopy) {
  // The text has to be registered before changeScene can ask for "lvl2" by name.
  tw().world().resources().sceneFromText(kOtherLevel, "other level");
  openMenu();
  const auto first = musicObjects();
  ASSERT_EQ(first.size(), 1u);
  // The reference reads empty once its object is destroyed, which a raw pointer could not show.
  const engine::ObjectRef music(first[0]);
  auto* source = first[0]->getComponent<engine::AudioSource>();
  EXPECT_TRUE(source->isPlaying());

  changeScene("lvl2");
  EXPECT_TRUE(music) << "only lvl1 ends the menu music";
  EXPECT_TRUE(source->isPlaying());
  changeScene("Menu");
  tw().step();
  EXPECT_EQ(musicObjects(), first);
  EXPECT_EQ(tw()->findAllWithTag("AudioManager").size(), 1u);
  EXPECT_TRUE(source->isPlaying());
  // Two frames have run since the menu loaded again, so a restarted source would stand near 2 dt,
  // while the first has had about six.
  EXPECT_GT(source->time(), 3 * tw().dt) << "it played on through the return, never restarted";
}

TEST_F(MenuMusicTest, LevelOneEndsItAndTheNextMenuBringsOneNew) {
  openMenu();
  changeScene("lvl1");
  tw().step();
  EXPECT_TRUE(musicObjects().empty());
  changeScene("Menu");
  tw().step();
  // Only the count and the playing state are checked, as a new object could reuse the old one's
  // address.
  const auto now = musicObjects();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_TRUE(now[0]->getComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace menu_test
