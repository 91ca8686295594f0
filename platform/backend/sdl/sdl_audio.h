#pragma once
// The sound device and our own mixer in its callback. Once a frame the main thread hands
// over what the world is playing (AudioSystem::activeVoices, with each clip's samples decoded
// once and cached); the callback carries every voice on at its own pitch between those
// hand-overs, so a voice's read position stays continuous even though frames and audio
// buffers do not line up. SDL_mixer is not used: it cannot change pitch per voice.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/backend/sdl/mixer_math.h"

namespace engine {

class World;

class SdlAudio {
 public:
  SdlAudio();  // opens the default device; without one the game runs silent (logged)
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return device_ != 0; }
  // The frame's hand-over (main thread).
  void submit(World& world);
  // Drops every voice and the decoded clips (before the world that owns the clips goes).
  void silence();

 private:
  struct Playing {
    VoiceView view;
    bool loop = false;
    std::uintptr_t source = 0;  // a key only; never followed on the audio thread
    int ordinal = 0;            // among this source's voices of the same clip and kind
  };
  struct Snapshot {
    std::vector<Playing> voices;
    std::map<const AudioClip*, std::shared_ptr<const ClipSamples>> samples;
  };

  static void callback(void* self, std::uint8_t* stream, int len);
  void mix(float* out, int frames);
  std::shared_ptr<const ClipSamples> samplesFor(const AudioClip& clip);

  std::uint32_t device_ = 0;
  int rate_ = 48000;
  std::map<std::string, std::shared_ptr<const ClipSamples>> decoded_;  // by file (main thread)

  std::mutex mutex_;
  Snapshot pending_;      // written by submit, under the mutex
  bool fresh_ = false;    // pending_ not yet taken by the callback
  Snapshot current_;      // the callback's own (audio thread only)
  std::vector<float> positions_;
};

}  // namespace engine
