// The windowed backend's mix function, without a sound device: pitch moves the read position
// through the clip, reads between samples are interpolated, volumes scale and sum.
#include "platform/backend/sdl/mixer_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace sdl_test {
namespace {

using engine::AudioClip;
using engine::ClipSamples;
using engine::VoiceView;

constexpr int kRate = 100;  // one sample per hundredth of a second keeps the numbers plain

// The three clips are told apart by address alone, so a voice must point at a member of the same
// object whose `access()` is handed to the mix. Only the stereo clip sets its channel count; the
// other two rely on the default.
struct Clips {
  AudioClip constant, ramp, stereo;
  ClipSamples constantSamples, rampSamples, stereoSamples;
  Clips() {
    constantSamples.rate = rampSamples.rate = stereoSamples.rate = kRate;
    constantSamples.data.assign(100, 0.5f);  // one second of 0.5
    // Sample i holds i/8, so an expected output can be read straight off as the read position in
    // samples divided by 8.
    for (int i = 0; i < 8; ++i) rampSamples.data.push_back(i / 8.0f);
    stereoSamples.channels = 2;
    // Left and right alternate, so these four values are two frames of 0.25 on the left and -0.75
    // on the right.
    stereoSamples.data = {0.25f, -0.75f, 0.25f, -0.75f};
  }
  // The returned function captures `this`, so it must not outlive the object. A clip that is not
  // one of the three members yields null, which stands for a voice whose samples cannot be found.
  engine::SampleAccess access() const {
    return [this](const AudioClip* c) -> const ClipSamples* {
      if (c == &constant) return &constantSamples;
      if (c == &ramp) return &rampSamples;
      if (c == &stereo) return &stereoSamples;
      return nullptr;
    };
  }
};

VoiceView voice(const AudioClip* clip, float pitch = 1, float volume = 1, float position = 0) {
  VoiceView v;
  v.clip = clip;
  v.pitch = pitch;
  v.mixedVolume = volume;
  v.position = position;
  return v;
}

std::vector<float> mix(const Clips& clips, const std::vector<VoiceView>& voices, int frames,
                       std::vector<float>* positions = nullptr, const std::vector<bool>& loops = {}) {
  // The tests index frames as f * 2 and f * 2 + 1, which holds only while kMixChannels is 2. The
  // 99 fill makes any sample the mix leaves unwritten fail a comparison, silence included.
  std::vector<float> out(frames * engine::kMixChannels, 99.0f);  // the mix overwrites
  if (positions) positions->assign(voices.size(), -1);
  // With the default arguments `loops` is empty however many voices there are, and the positions
  // pointer is null.
  engine::mixVoices(voices, clips.access(), out.data(), frames, kRate, loops,
                    positions ? positions->data() : nullptr);
  return out;
}

// At pitch 2, 100 output frames would cover 200 samples of a 100-sample clip: the read passes the
// end at frame 50, and the position is expected to stop at 1.0 s rather than reach 2.0. At pitch
// 0.5 only 50 samples are covered, so it ends at 0.5 s.
struct PitchCase {
  float pitch;
  int soundingFrames;  // of 100 output frames, how many still read inside the clip
  float endPosition;   // seconds
};

class ConstantClipAtPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(ConstantClipAtPitch, SoundsUntilTheReadPositionPassesTheEnd) {
  const PitchCase c = GetParam();
  Clips clips;
  std::vector<float> positions;
  auto out = mix(clips, {voice(&clips.constant, c.pitch)}, 100, &positions);
  for (int f = 0; f < 100; ++f) {
    const float expected = f < c.soundingFrames ? 0.5f : 0.0f;
    ASSERT_FLOAT_EQ(out[f * 2], expected) << "frame " << f;
    ASSERT_FLOAT_EQ(out[f * 2 + 1], expected) << "frame " << f << " (a mono clip feeds both sides)";
  }
  EXPECT_NEAR(positions[0], c.endPosition, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, ConstantClipAtPitch,
                         ::testing::Values(PitchCase{1, 100, 1.0f}, PitchCase{2, 50, 1.0f},
                                           PitchCase{0.5f, 100, 0.5f}));

TEST(MixVoices, ReadsBetweenSamplesAreInterpolated) {
  Clips clips;
  // Half pitch lands every other read halfway between two ramp samples.
  auto out = mix(clips, {voice(&clips.ramp, 0.5f)}, 6);
  const float expected[] = {0, 1 / 16.0f, 2 / 16.0f, 3 / 16.0f, 4 / 16.0f, 5 / 16.0f};
  for (int f = 0; f < 6; ++f) EXPECT_FLOAT_EQ(out[f * 2], expected[f]) << "frame " << f;
}

TEST(MixVoices, StartsFromAFractionalPosition) {
  Clips clips;
  // 0.025 s is 2.5 samples in: midway between 2/8 and 3/8.
  auto out = mix(clips, {voice(&clips.ramp, 1, 1, 0.025f)}, 1);
  EXPECT_FLOAT_EQ(out[0], 2.5f / 8.0f);
}

TEST(MixVoices, VolumesScaleEachVoiceAndVoicesSum) {
  Clips clips;
  auto out = mix(clips, {voice(&clips.constant, 1, 0.5f), voice(&clips.constant, 1, 0.25f)}, 10);
  // Each voice is scaled before the sum: 0.25 + 0.125 = 0.375, low enough that clamping plays no
  // part.
  for (int f = 0; f < 10; ++f) EXPECT_FLOAT_EQ(out[f * 2], 0.5f * 0.5f + 0.5f * 0.25f);
  auto muted = mix(clips, {voice(&clips.constant, 1, 0)}, 10);
  for (float s : muted) EXPECT_EQ(s, 0);
}

TEST(MixVoices, LoudSumsAreClampedNotWrapped) {
  Clips clips;
  auto out = mix(clips, {voice(&clips.constant), voice(&clips.constant), voice(&clips.constant)}, 4);
  // Three voices of 0.5 add up to 1.5, which must come out as exactly 1.
  for (float s : out) EXPECT_FLOAT_EQ(s, 1.0f);
}

TEST(MixVoices, StereoClipsKeepTheirSides) {
  Clips clips;
  auto out = mix(clips, {voice(&clips.stereo)}, 1);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  EXPECT_FLOAT_EQ(out[1], -0.75f);
}

TEST(MixVoices, ALoopingVoiceWrapsInsteadOfFallingSilent) {
  Clips clips;
  std::vector<float> positions;
  auto out = mix(clips, {voice(&clips.ramp)}, 10, &positions, {true});
  EXPECT_FLOAT_EQ(out[8 * 2], 0.0f);  // frame 8 reads sample 0 again
  EXPECT_FLOAT_EQ(out[9 * 2], 1 / 8.0f);
  EXPECT_NEAR(positions[0], 0.02f, 1e-5f);  // 10 samples into an 8-sample clip
}

TEST(MixVoices, AVoiceWithoutSamplesIsSilentAndKeepsItsPlace) {
  Clips clips;
  AudioClip missing;
  std::vector<float> positions;
  // `missing` is not a member of `clips`, so the lookup gives null. Had the voice advanced, four
  // frames at this rate would have moved it from 0.3 to 0.34.
  auto out = mix(clips, {voice(&missing, 1, 1, 0.3f)}, 4, &positions);
  for (float s : out) EXPECT_EQ(s, 0);
  EXPECT_FLOAT_EQ(positions[0], 0.3f);
}

}  // namespace
}  // namespace sdl_test
