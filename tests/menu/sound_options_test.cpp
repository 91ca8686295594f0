// The two sound switches on the real menu scene: the toggles' sprites and logs, the tap
// before each flip, the mixer snapshot and transition time of every combination, and the
// switches (and the mixer's volumes) carrying over to later scenes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assets/media.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/mixer.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

class SoundOptionsTest : public MenuTest {
 protected:
  void openOptions() {
    ASSERT_TRUE(tw().click("OptionsButton"));
    tw().step();  // the page's first tick
    options = tw().component<SoundOptionManager>("OptionsMenuUI");
    ASSERT_NE(options, nullptr);
  }
  std::string sprite(const char* toggle) {
    const engine::Sprite* s = tw().component<engine::Image>(toggle)->sprite();
    return s ? s->path : "<none>";
  }
  engine::AudioMixer& mixer() {
    engine::AudioSystem* sys = engine::findAudioSystem(tw().world());
    EXPECT_TRUE(sys && sys->mixer());
    return *sys->mixer();
  }
  std::string snapshotName() {
    const engine::MixerSnapshot* s = mixer().currentSnapshot();
    return s ? s->object().name() : "<none>";
  }
  SoundOptionManager* options = nullptr;
};

TEST_F(SoundOptionsTest, TheOptionsPageLogsAndShowsBothSwitchesWhenItFirstTicks) {
  SoundOptionManager::isSFXOn = false;  // effects first, then music, in the log
  openMenu();
  tw().clearLog();
  openOptions();
  EXPECT_EQ(tw().lines(), (std::vector<std::string>{"False", "True"}));
  EXPECT_EQ(sprite("SoundsToggle"), "OmbrelAssets/UI/Sounds_button_pressed");
  EXPECT_EQ(sprite("MusicToggle"), "OmbrelAssets/UI/Music_button");
  EXPECT_EQ(snapshotName(), "General") << "showing the switches leaves the mixer alone";
}

TEST_F(SoundOptionsTest, EffectsOffThenMusicOffMoveTheMixerOverTheirTimes) {
  openMenu();
  openOptions();
  tw().clearLog();
  ASSERT_TRUE(tw().click("SoundsToggle"));
  EXPECT_FALSE(SoundOptionManager::isSFXOn);
  EXPECT_EQ(tw().lines(), std::vector<std::string>{"False"});
  EXPECT_EQ(sprite("SoundsToggle"), "OmbrelAssets/UI/Sounds_button_pressed");
  EXPECT_EQ(snapshotName(), "SfxMute");
  // The click's own frame moved it one frame along; half of 0.5 s is 15 frames in.
  tw().step(14);
  EXPECT_NEAR(mixer().effectsVolume(), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(mixer().musicVolume(), 1);
  tw().step(15);
  EXPECT_NEAR(mixer().effectsVolume(), 0, 1e-4f);

  tw().clearLog();
  ASSERT_TRUE(tw().click("MusicToggle"));
  EXPECT_EQ(tw().lines(), std::vector<std::string>{"False"});
  EXPECT_EQ(sprite("MusicToggle"), "OmbrelAssets/UI/Music_button_pressed");
  EXPECT_EQ(snapshotName(), "BothMute");
  tw().step(2);  // 3 frames of 0.1 s
  EXPECT_NEAR(mixer().musicVolume(), 0.5f, 1e-4f);
  tw().step(3);
  EXPECT_NEAR(mixer().musicVolume(), 0, 1e-4f);
  EXPECT_NEAR(mixer().effectsVolume(), 0, 1e-4f);
}

TEST_F(SoundOptionsTest, TheTapSoundsBeforeTheSwitchTurnsEffectsOff) {
  openMenu();
  openOptions();
  menuTap()->stop();
  ASSERT_TRUE(tw().click("SoundsToggle"));
  EXPECT_TRUE(menuTap()->isPlaying());
}

TEST_F(SoundOptionsTest, EachCombinationHasItsSnapshotAndTime) {
  struct Case {
    bool sfx, music;
    const char* snapshot;
    const char* opposite;  // where the mixer starts, so every group has a full step to go
    float seconds;
  };
  const Case cases[] = {
      {true, true, "General", "BothMute", 0.05f},
      {true, false, "MusicMute", "SfxMute", 0.05f},
      {false, true, "SfxMute", "MusicMute", 0.5f},
      {false, false, "BothMute", "General", 0.1f},
  };
  openMenu();
  openOptions();
  tw().dt = 1.0f / 64;  // exact in binary, so the volumes below come out exact
  for (const Case& c : cases) {
    SCOPED_TRACE(c.snapshot);
    mixer().transitionTo(tw().component<engine::MixerSnapshot>(c.opposite), 0);
    SoundOptionManager::isSFXOn = c.sfx;
    SoundOptionManager::isMusicOn = c.music;
    options->MuteChecker();
    EXPECT_EQ(snapshotName(), c.snapshot);
    tw().step(2);
    const float along = 2 * tw().dt / c.seconds;
    const engine::MixerSnapshot* target = tw().component<engine::MixerSnapshot>(c.snapshot);
    for (auto group : {engine::MixerGroup::music, engine::MixerGroup::effects}) {
      const float to = target->volume(group);
      EXPECT_NEAR(mixer().groupVolume(group), (1 - to) + (to - (1 - to)) * along, 1e-5f);
    }
  }
}

TEST_F(SoundOptionsTest, TheSwitchesAndTheMixerCarryOverToALaterOptionsPage) {
  openMenu();
  openOptions();
  ASSERT_TRUE(tw().click("SoundsToggle"));
  tw().seconds(1);
  changeScene("lvl1");
  changeScene("Menu");
  tw().clearLog();
  openOptions();
  EXPECT_EQ(tw().lines(), (std::vector<std::string>{"False", "True"}));
  EXPECT_EQ(sprite("SoundsToggle"), "OmbrelAssets/UI/Sounds_button_pressed");
  EXPECT_EQ(sprite("MusicToggle"), "OmbrelAssets/UI/Music_button");
  // The menu's new mixer copy does not put the effects back on behind the switch's back.
  EXPECT_NEAR(mixer().effectsVolume(), 0, 1e-4f);
  EXPECT_FLOAT_EQ(mixer().musicVolume(), 1);
  // And turning it back on on the new page moves the same mixer.
  ASSERT_TRUE(tw().click("SoundsToggle"));
  tw().seconds(0.1f);
  EXPECT_FLOAT_EQ(mixer().effectsVolume(), 1);
}

}  // namespace
}  // namespace menu_test
