// AudioSource: how long voices last (pitch, unscaled time), one-shots, pause and resume.
#include "tests/audio/audio_fixture.h"

#include "platform/core/world.h"

namespace audio_test {
namespace {

using engine::AudioSource;

// Steps sources through the fixture's 1/8 s frames and reads their state, position and the list of
// active voices. A source has one main voice, which can pause, resume and loop, and one-shots that
// run beside it to their own end. Time moves only in frames(), so a check right after a call sees
// that call's effect alone. After n frames the position is n / 8 times the pitch: at pitch 0.5,
// seven frames give 0.4375 s and the eighth reaches the clip's 0.5 s.
struct DurationCase {
  float pitch;
  float timeScale;
  int lastFramePlaying;  // at 1/8 s a frame; the 0.5 s clip ends on the frame after
};

class VoiceDuration : public AudioTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(VoiceDuration, EndsWhenRealTimeTimesPitchReachesTheClipLength) {
  const DurationCase c = GetParam();
  tw_->setTimeScale(c.timeScale);
  AudioSource* s = source();
  s->setPitch(c.pitch);
  s->play();
  frames(1);
  EXPECT_FLOAT_EQ(s->time(), 0.125f * c.pitch);
  // One frame has already run. For a last frame of 1 this steps nothing, and the voice stands at
  // 0.25 s with pitch 2.
  frames(c.lastFramePlaying - 1);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
}

INSTANTIATE_TEST_SUITE_P(PitchAndTimeScale, VoiceDuration,
                         ::testing::Values(DurationCase{1, 1, 3}, DurationCase{2, 1, 1},
                                           DurationCase{0.5f, 1, 7},
                                           // Paused game, fast-forward: audio does not care.
                                           DurationCase{1, 0, 3}, DurationCase{1, 4, 3},
                                           DurationCase{2, 0, 1}));

TEST_F(AudioTest, OneShotsCountAsPlayingAndOverlapTheMainVoice) {
  AudioSource* s = source("long");
  s->play();
  s->playOneShot(clip("beep"), 0.5f);
  s->playOneShot(clip("beep"));
  // The list holds the main voice first, then the one-shots in the order they were started.
  ASSERT_EQ(voices().size(), 3u);
  EXPECT_FALSE(voices()[0].oneShot);
  EXPECT_FLOAT_EQ(voices()[1].volume, 0.5f);

  s->pause();  // holds the main voice only
  EXPECT_TRUE(s->isPlaying());
  frames(3);
  EXPECT_TRUE(s->isPlaying());
  // The paused main voice has left the list, so these two are the beeps, now at 0.375 s.
  EXPECT_EQ(voices().size(), 2u);
  frames(1);  // both beeps reach 0.5 s
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0) << "the paused main voice did not move";
}

TEST_F(AudioTest, OneShotFollowsTheSourcePitch) {
  // With no clip of its own the source has no main voice to play, so isPlaying() answers for the
  // one-shot alone.
  AudioSource* s = source(nullptr);
  s->setPitch(2);
  s->playOneShot(clip("beep"));
  // At pitch 2 a frame covers 0.25 s, so the 0.5 s beep needs two.
  frames(1);
  EXPECT_TRUE(s->isPlaying());
  frames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, StopSilencesOneShotsToo) {
  AudioSource* s = source();
  s->play();
  s->playOneShot(clip("beep"));
  // Unlike pause(), which leaves one-shots running, stop() ends them with the main voice.
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(voices().empty());
}

TEST_F(AudioTest, PauseHoldsThePositionAndResumeOrPlayCarriesOn) {
  AudioSource* s = source("long");
  s->setGroup(engine::MixerGroup::music);
  s->play();
  frames(2);
  s->pause();
  frames(5);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  EXPECT_FLOAT_EQ(s->time(), 0.25f);
  EXPECT_TRUE(voices().empty()) << "a held voice is not mixed";

  s->resumeOrPlay();
  frames(1);
  EXPECT_TRUE(s->isPlaying());
  // 0.25 s held plus one frame; a restart would read 0.125.
  EXPECT_FLOAT_EQ(s->time(), 0.375f);

  s->resumeOrPlay();  // not paused: from the start
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, PlayRestartsEvenAfterPause) {
  AudioSource* s = source("long");
  s->play();
  frames(3);
  s->pause();
  // play() both lifts the pause and rewinds, where resumeOrPlay() would carry on from 0.375 s.
  s->play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0);
  frames(1);
  s->play();
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, LoopingMainVoiceWraps) {
  AudioSource* s = source();
  s->setLoop(true);
  s->play();
  frames(5);
  EXPECT_TRUE(s->isPlaying());
  // Five frames make 0.625 s, and the 0.5 s clip leaves 0.125. The overshoot is kept, not dropped
  // to zero at the wrap.
  EXPECT_FLOAT_EQ(s->time(), 0.125f);
}

TEST_F(AudioTest, NothingToHearNeverPlays) {
  // The cast gives both list entries the type const char*; a bare nullptr next to a string literal
  // would not deduce.
  for (const char* name : {static_cast<const char*>(nullptr), "silent"}) {
    AudioSource* s = source(name);
    s->play();
    s->playOneShot(s->clip());
    EXPECT_FALSE(s->isPlaying()) << (name ? name : "no clip");
  }
}

TEST_F(AudioTest, ChangingTheClipStopsTheMainVoice) {
  AudioSource* s = source("long");
  s->play();
  s->setClip(clip("beep"));
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, InactiveSourceFallsSilentAndIgnoresPlay) {
  AudioSource* s = source("long");
  s->play();
  s->playOneShot(clip("beep"));
  s->object().setActive(false);
  EXPECT_FALSE(s->isPlaying());
  s->play();
  EXPECT_FALSE(s->isPlaying());
  // Disabled before the object comes back, so that only the component's own switch can hold the
  // next play() off.
  s->setEnabled(false);
  s->object().setActive(true);
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "disabled";
}

TEST_F(AudioTest, PlayOnAwakeFromTheSceneAndAgainWhenBackLive) {
  tw_.loadSceneJson(R"({"objects": [
    {"name": "Music", "components": [
      {"type": "AudioSource", "clip": {"clip": "Sounds/long"}, "volume": 0.5, "pitch": 1,
       "loop": true, "playOnAwake": true, "group": 1}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": {"clip": "Sounds/long"}}]}]})");
  auto* music = tw_.component<AudioSource>("Music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_FALSE(tw_.component<AudioSource>("Quiet")->isPlaying());
  const auto v = voices();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].group, engine::MixerGroup::music);
  EXPECT_FLOAT_EQ(v[0].volume, 0.5f);

  frames(2);
  music->object().setActive(false);
  music->object().setActive(true);
  EXPECT_TRUE(music->isPlaying());
  // Coming back live starts the clip anew instead of going on from the 0.25 s it had reached.
  EXPECT_EQ(music->time(), 0);
}

TEST_F(AudioTest, SystemGoesWithTheLastSource) {
  AudioSource* s = source();
  EXPECT_EQ(engine::findAudioSystem(tw_.world()), &engine::audioSystem(tw_.world()));
  s->object().destroy();
  frames(1);
  // The lookup must give null here, not a system left without sources.
  EXPECT_EQ(engine::findAudioSystem(tw_.world()), nullptr);
}

}  // namespace
}  // namespace audio_test
