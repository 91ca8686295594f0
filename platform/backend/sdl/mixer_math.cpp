/*
 * Sums voices into one stereo block. mixVoices steps a fractional read position through each clip,
 * sampleAt blends two neighbouring samples, and rawSample settles what lies beyond the clip's
 * ends. No state is kept between calls; positions go back through positionsOut.
 */
#include "platform/backend/sdl/mixer_math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float rawSample(const ClipSamples& clip, long long frame, int channel, bool loop) {
  const long long n = clip.frames();
  if (n == 0) return 0;
  if (loop) {
    frame %= n;
    // The remainder keeps the sign of frame: -1 in a 100-frame clip stays -1 and becomes 99 here.
    if (frame < 0) frame += n;
  } else if (frame < 0 || frame >= n) {
    return 0;
  }
  int ch = std::min(channel, clip.channels - 1);
  return clip.data[static_cast<std::size_t>(frame * clip.channels + ch)];
}

}  // namespace

float sampleAt(const ClipSamples& clip, double frame, int channel, bool loop) {
  double base = std::floor(frame);
  auto i = static_cast<long long>(base);
  float t = static_cast<float>(frame - base);
  float a = rawSample(clip, i, channel, loop);
  // On the last frame the neighbour is silence, or frame 0 when looping, which joins the loop
  // smoothly.
  float b = rawSample(clip, i + 1, channel, loop);
  return a + (b - a) * t;
}

void mixVoices(const std::vector<VoiceView>& voices, const SampleAccess& samples, float* out, int frames,
               int rate, const std::vector<bool>& loops, float* positionsOut) {
  std::fill(out, out + static_cast<std::size_t>(frames) * kMixChannels, 0.0f);
  for (std::size_t v = 0; v < voices.size(); ++v) {
    const VoiceView& voice = voices[v];
    const bool loop = v < loops.size() && loops[v];
    const ClipSamples* clip = voice.clip && samples ? samples(voice.clip) : nullptr;
    float position = voice.position;
    if (clip && clip->frames() > 0 && rate > 0) {
      // Clip frames per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz device steps by 1.
      const double step = static_cast<double>(voice.pitch) * clip->rate / rate;
      double read = static_cast<double>(voice.position) * clip->rate;
      const double end = clip->frames();
      const float gain = voice.mixedVolume;
      for (int f = 0; f < frames; ++f) {
        if (!loop && read >= end) break;
        float left = sampleAt(*clip, read, 0, loop);
        float right = clip->channels > 1 ? sampleAt(*clip, read, 1, loop) : left;
        out[f * 2] += left * gain;
        out[f * 2 + 1] += right * gain;
        read += step;
      }
      if (loop) read = std::fmod(read, end);
      position = static_cast<float>(read / clip->rate);
    }
    // A voice without samples reports the position it came in with.
    if (positionsOut) positionsOut[v] = position;
  }
  // Clamping waits for the full sum, so voices of opposite sign can cancel first.
  for (int i = 0; i < frames * kMixChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
