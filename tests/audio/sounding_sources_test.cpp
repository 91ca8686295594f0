// The audio step moves on only the sources that have a voice going; these are the ways a
// source could fall out of that list and stay silent, or be stepped after it is gone.
#include "tests/audio/audio_fixture.h"

#include "platform/core/scene_object.h"

namespace audio_test {
namespace {

using engine::AudioSource;

// Each way of starting a voice, on a source whose last voice ran out at the step before.
struct RestartCase {
  const char* name;
  void (*start)(AudioSource& s, const engine::AudioClip* beep);
};

class SoundsAgain : public AudioTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(SoundsAgain, AfterFallingSilent) {
  AudioSource* s = source();
  s->play();
  frames(4);  // 0.5 s: the voice is over and the step has seen it go
  ASSERT_FALSE(s->isPlaying());

  GetParam().start(*s, clip("beep"));
  frames(3);
  EXPECT_TRUE(s->isPlaying()) << "moved on as far as 0.375 s, no further";
  frames(1);
  EXPECT_FALSE(s->isPlaying()) << "the new voice was never moved on";
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SoundsAgain,
    ::testing::Values(RestartCase{"Play", [](AudioSource& s, const engine::AudioClip*) { s.play(); }},
                      RestartCase{"OneShot", [](AudioSource& s, const engine::AudioClip* c) { s.playOneShot(c); }},
                      // Started and stopped within one frame, then started again.
                      RestartCase{"StopInBetween",
                                  [](AudioSource& s, const engine::AudioClip* c) {
                                    s.play();
                                    s.stop();
                                    s.playOneShot(c);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, SourceGoneMidSoundLeavesTheOthersSounding) {
  AudioSource* gone = source("long");
  AudioSource* kept = source("long");
  gone->play();
  kept->play();
  frames(1);
  gone->object().destroy();
  frames(2);
  EXPECT_FLOAT_EQ(kept->time(), 0.375f);
  ASSERT_EQ(voices().size(), 1u);
  EXPECT_EQ(voices()[0].source, kept);
}

}  // namespace
}  // namespace audio_test
