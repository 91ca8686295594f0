#pragma once
// One sounding copy of a clip, and the read-only view of it a mixing backend gets.
//
// A voice only knows where it is in its clip. Pitch, volume and looping belong to the source
// that owns the voice and are read live, so turning a source's pitch down mid-sound slows
// every voice it has going, one-shots included.
#include "platform/assets/media.h"

namespace engine {

class AudioSource;

// Which mixer group a source plays through. Written as an integer in scene files.
enum class MixerGroup { effects = 0, music = 1 };

// A clip we can actually hear: there, and longer than nothing.
inline bool playable(const AudioClip* clip) { return clip != nullptr && clip->length > 0; }

struct Voice {
  Voice() = default;
  explicit Voice(const AudioClip* c, float startAt = 0, float scale = 1)
      : clip(c), position(startAt), volumeScale(scale), length(c ? c->length : 0) {}

  const AudioClip* clip = nullptr;
  float position = 0;     // seconds into the clip
  float volumeScale = 1;  // a one-shot's own scale; 1 for the main voice
  bool paused = false;
  // The clip's length, read when the voice starts (a loaded clip never changes): the audio
  // step moves every sounding voice on every frame, and reading the length off the clip
  // would fetch each clip's line just for that.
  float length = 0;

  // Moves on by `clipSeconds` (real seconds x pitch). Returns false once the voice has
  // reached the end of a clip it does not loop. Inline: every sounding voice, every frame.
  bool advance(float clipSeconds, bool loop) {
    if (!clip || !(length > 0)) return false;  // playable(clip), from the kept length
    if (paused) return true;
    position += clipSeconds;
    if (position < length) return true;
    return loop && wrapAround();
  }

 private:
  // The end of a looping clip: back round to where the overshoot puts it. Returns true.
  bool wrapAround();
};

struct VoiceView {
  const AudioSource* source = nullptr;
  const AudioClip* clip = nullptr;
  float position = 0;  // seconds into the clip
  float pitch = 1;
  float volume = 1;       // the source's volume x the voice's own scale
  MixerGroup group = MixerGroup::effects;
  float mixedVolume = 1;  // volume x the mixer's volume for the group: what reaches the speaker
  bool oneShot = false;
};

}  // namespace engine
