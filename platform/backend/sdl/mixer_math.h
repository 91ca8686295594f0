#pragma once
// The arithmetic of the windowed backend's mixer, kept free of SDL so it can be tested
// without a sound device. Voices are read at their own pitch with a fractional read
// position and linear interpolation between neighbouring samples, scaled by the volume that
// reaches the speaker (the source's volume x its mixer group's), and summed.
#include <functional>
#include <vector>

#include "platform/audio/voice.h"

namespace engine {

// A clip's samples, decoded once: interleaved floats in -1..1.
struct ClipSamples {
  std::vector<float> data;
  int channels = 1;
  int rate = 44100;
  int frames() const { return channels > 0 ? static_cast<int>(data.size()) / channels : 0; }
};

// The decoded samples of a clip, or null (the voice is silent).
using SampleAccess = std::function<const ClipSamples*(const AudioClip*)>;

constexpr int kMixChannels = 2;  // the device is stereo; mono clips go to both sides

// Mixes `frames` stereo frames at `rate` Hz into `out` (frames x 2 floats, overwritten; the
// sum is clamped to -1..1). `loops[i]` (when given) says voice i wraps at its clip's end
// instead of falling silent. `positionsOut` (when given, one per voice) receives where each
// voice stands after the block, in seconds, so the caller can carry it on into the next.
void mixVoices(const std::vector<VoiceView>& voices, const SampleAccess& samples, float* out, int frames,
               int rate, const std::vector<bool>& loops = {}, float* positionsOut = nullptr);

// One channel of a clip at a fractional frame index, linearly interpolated; 0 outside the
// clip (or, looping, wrapped into it).
float sampleAt(const ClipSamples& clip, double frame, int channel, bool loop);

}  // namespace engine
