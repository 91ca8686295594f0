#pragma once
// A sound emitter on a scene object: one main voice (play / pause / stop) plus any number of
// one-shots (each a voice of its own, overlapping whatever else the source plays).
//
// Scene fields: clip {"clip": ...}, volume (0..1, default 1), pitch (default 1), loop,
// playOnAwake, group (0 effects, 1 music).
//
// Voices advance once per frame on unscaled time by real seconds x pitch (see
// audio_system.h), so pausing the game with time scale 0 does not freeze a sound, and a
// 0.5 s clip at pitch 2 is over after 0.25 s. A voice ends when it reaches its clip's
// length; a looping main voice wraps instead. A missing clip, or one of length 0, never plays.
//
// A source that is disabled, or whose object goes inactive, falls silent (every voice
// stops) and ignores play requests until it is live again; when it comes back live with
// playOnAwake set, it plays again, as it did when it was first loaded.
#include <optional>
#include <vector>

#include "platform/audio/voice.h"
#include "platform/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  ~AudioSource() override;

  // Restarts the main voice from the start of the current clip.
  void play();
  // Holds the main voice where it is; one-shots carry on.
  void pause();
  // Carries a paused main voice on from where it was held; nothing otherwise.
  void unPause();
  // Carries on a paused main voice, else play()s from the start. What the game calls to
  // bring the level music back after its pause screen.
  void resumeOrPlay();
  // Silences every voice of this source, one-shots included.
  void stop();
  // A voice of its own, at this source's pitch and volume x volumeScale; never loops.
  void playOneShot(const AudioClip* clip, float volumeScale = 1);

  // Any voice sounding: the main voice (unless paused) or any one-shot.
  bool isPlaying() const;
  bool isPaused() const { return main_ && main_->paused; }
  // Seconds into the clip of the main voice (0 when it is not playing or paused).
  float time() const { return main_ ? main_->position : 0.0f; }

  const AudioClip* clip() const { return clip_; }
  // A different clip stops the main voice: it was playing the old one.
  void setClip(const AudioClip* clip);
  float pitch() const { return pitch_; }
  void setPitch(float p) { pitch_ = p < 0 ? 0 : p; }  // we never play backwards
  float volume() const { return volume_; }
  void setVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  bool loop() const { return loop_; }
  void setLoop(bool l) { loop_ = l; }
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }
  MixerGroup group() const { return group_; }
  void setGroup(MixerGroup g) { group_ = g; }

  // Engine: the audio step moves every voice on by `realDelta` x pitch.
  void advance(float realDelta);
  // Any voice at all, paused or not: what the audio step has to move on.
  bool hasVoice() const { return main_.has_value() || !oneShots_.empty(); }
  // Engine: appends this source's sounding voices, main voice first, then one-shots in the
  // order they started. `groupVolume` is the mixer's volume for this source's group.
  void appendVoices(std::vector<VoiceView>& out, float groupVolume) const;

 protected:
  void onLoad() override;
  void onStateChanged() override;

 private:
  friend class AudioSystem;
  VoiceView view(const Voice& v, float groupVolume, bool oneShot) const;
  // A voice was just started: the audio step must move this source on from now.
  void startedVoice();

  const AudioClip* clip_ = nullptr;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playOnAwake_ = false;
  MixerGroup group_ = MixerGroup::effects;

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  World* registeredWith_ = nullptr;
  // The system of registeredWith_, which lives at least as long as this source is in it.
  AudioSystem* system_ = nullptr;
  bool listedSounding_ = false;  // in the system's list of sources with a voice going
  bool live_ = false;  // active and enabled when we last looked
};

}  // namespace engine
