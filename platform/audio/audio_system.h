#pragma once
// The per-frame audio step of a World: the live AudioSources and AudioMixers of that world,
// moved on together once a frame on unscaled time, in the headless backend too.
//
// Lifetime: a world's system is made the first time a source or mixer of that world asks
// for it, and dropped when the last of them is destroyed (the world's own destructor destroys
// every object, so a dead world never leaves one behind, and a later world that happens to
// reuse the address starts fresh). The system keeps no state of its own beyond that list:
// mixer volumes live on the AudioMixer, voices on their AudioSource. So call audioSystem()
// when you need it rather than keeping the reference across frames.
#include <cstdint>
#include <vector>

#include "platform/audio/voice.h"

namespace engine {

class World;
class AudioMixer;

class AudioSystem {
 public:
  // Moves every voice and mixer transition on by `realDelta` seconds of real time.
  void advance(float realDelta);

  // What a mixing backend plays this frame: every sounding voice (paused main voices are
  // left out), sources in the order they were attached.
  std::vector<VoiceView> activeVoices() const;

  // The world's mixer: the first AudioMixer attached that is still alive; null when the
  // scene has none (every group then plays at full volume).
  AudioMixer* mixer() const { return mixers_.empty() ? nullptr : mixers_.front(); }
  float groupVolume(MixerGroup group) const;

  const std::vector<AudioSource*>& sources() const { return sources_; }
  // A source that has just started a voice: advanced every frame from now until it has none.
  void startedSounding(AudioSource* s) { sounding_.push_back(s); }
  bool empty() const { return sources_.empty() && mixers_.empty(); }

  void add(AudioSource* s);
  void add(AudioMixer* m);
  // Both drop the world's system once nothing is left in it; `self` may dangle afterwards.
  static void remove(World& world, AudioSource* s);
  static void remove(World& world, AudioMixer* m);

 private:
  friend void advanceAudio(World& world);
  std::vector<AudioSource*> sources_;  // attach order
  std::vector<AudioMixer*> mixers_;
  // The sources with a voice going (or that had one at the last step), each once: most of a
  // scene's sources are silent most frames, and a silent one has nothing to move on. Their
  // order does not matter: a source's step moves only its own voices.
  std::vector<AudioSource*> sounding_;
  std::uint64_t advancedFrame_ = UINT64_MAX;  // the world frame of the last advanceAudio
};

// The world's system, made on first use.
AudioSystem& audioSystem(World& world);
// The world's system if it has one; never makes one.
AudioSystem* findAudioSystem(const World& world);

// The frame's audio step: moves the world's voices and mixer on by world.unscaledDeltaTime(),
// at most once per world frame (a second call in the same frame does nothing, so a test
// that calls it after World::frame is right both before and after the frame runs it itself).
void advanceAudio(World& world);

}  // namespace engine
