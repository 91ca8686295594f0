// The mixer: snapshot transitions on real time, and what they do to the voices' volumes.
#include "platform/audio/mixer.h"

#include "platform/core/world.h"
#include "tests/audio/audio_fixture.h"

namespace audio_test {
namespace {

using engine::AudioMixer;
using engine::MixerSnapshot;

// Loads a scene with a mixer, two snapshots and a looping music source, then moves between the
// snapshots and reads the volumes. A transition starts from the volumes the mixer has at that
// moment, and the frames carry it to the target's. The target counts as the current snapshot from
// the first call on, so inTransition() is what tells whether the volumes have arrived.
class MixerTest : public AudioTest {
 protected:
  MixerTest() {
    tw_.loadSceneJson(R"({"objects": [
      {"name": "Mixer", "components": [
        {"type": "AudioMixer", "snapshot": {"component": "loud", "type": "MixerSnapshot"}}]},
      {"name": "Loud", "id": "loud", "components": [
        {"type": "MixerSnapshot", "musicVolume": 1, "effectsVolume": 0.8}]},
      {"name": "Paused", "id": "paused", "components": [
        {"type": "MixerSnapshot", "musicVolume": 0.2, "effectsVolume": 0}]},
      {"name": "Music", "components": [
        {"type": "AudioSource", "clip": {"clip": "Sounds/long"}, "volume": 0.5, "loop": true,
         "playOnAwake": true, "group": 1}]}]})");
    mixer = tw_.component<AudioMixer>("Mixer");
    loud = tw_.component<MixerSnapshot>("Loud");
    paused = tw_.component<MixerSnapshot>("Paused");
  }
  // The world in tw_ owns all three, so a pointer is good only until its object is destroyed.
  AudioMixer* mixer = nullptr;
  MixerSnapshot* loud = nullptr;
  MixerSnapshot* paused = nullptr;
};

TEST_F(MixerTest, StartsAtItsSceneSnapshot) {
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->currentSnapshot(), loud);
  EXPECT_FLOAT_EQ(mixer->musicVolume(), 1);
  EXPECT_FLOAT_EQ(mixer->effectsVolume(), 0.8f);
  EXPECT_EQ(engine::audioSystem(tw_.world()).mixer(), mixer);
}

// Halfway, after 4 of 8 frames, music has gone from 1 to 0.6 on its way to 0.2, and effects from
// 0.8 to 0.4.
struct TransitionCase {
  int frames;  // of 1/8 s, into a 1 s transition
  float music, effects;
};

class MixerTransition : public MixerTest, public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(MixerTransition, MovesLinearlyOnRealTime) {
  const TransitionCase c = GetParam();
  tw_->setTimeScale(0);  // the pause screen stops the game, never the fade
  paused->transitionTo(1.0f);
  EXPECT_EQ(mixer->currentSnapshot(), paused);
  frames(c.frames);
  EXPECT_FLOAT_EQ(mixer->musicVolume(), c.music);
  EXPECT_FLOAT_EQ(mixer->effectsVolume(), c.effects);
  EXPECT_EQ(mixer->inTransition(), c.frames < 8);
  const auto v = voices();
  ASSERT_EQ(v.size(), 1u);
  // The source's own volume of 0.5 times the mixer's music volume.
  EXPECT_FLOAT_EQ(v[0].mixedVolume, 0.5f * c.music);
}

// Twelve frames run past the end, where the volumes must stay at the target.
INSTANTIATE_TEST_SUITE_P(Progress, MixerTransition,
                         ::testing::Values(TransitionCase{0, 1, 0.8f}, TransitionCase{4, 0.6f, 0.4f},
                                           TransitionCase{8, 0.2f, 0}, TransitionCase{12, 0.2f, 0}));

TEST_F(MixerTest, TransitionStartsFromWhereItIsAndZeroSecondsIsAtOnce) {
  mixer->transitionTo(paused, 1.0f);
  frames(4);  // music 0.6
  mixer->transitionTo(loud, 0.5f);
  frames(2);
  // Two of four frames from 0.6 towards 1 give 0.8; a start from the paused snapshot's 0.2 would
  // give 0.6.
  EXPECT_FLOAT_EQ(mixer->musicVolume(), 0.8f);
  // No frame runs before the check, so zero seconds must apply within the call.
  mixer->transitionTo(paused, 0);
  EXPECT_FLOAT_EQ(mixer->musicVolume(), 0.2f);
}

TEST_F(MixerTest, SnapshotGoneMidWayStillArrives) {
  mixer->transitionTo(paused, 1.0f);
  paused->object().destroy();
  frames(8);
  EXPECT_EQ(mixer->currentSnapshot(), nullptr);
  // The snapshot is gone, yet its music volume is still reached, so the fade cannot depend on the
  // object staying alive.
  EXPECT_FLOAT_EQ(mixer->musicVolume(), 0.2f);
}

}  // namespace
}  // namespace audio_test
