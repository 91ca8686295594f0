#pragma once
// The mixer: one volume per group (music, effects), moved between snapshots set in the scene.
//
//   { "name": "Mixer", "components": [
//       { "type": "AudioMixer", "snapshot": {"component": "unpaused", "type": "MixerSnapshot"} } ] },
//   { "name": "Unpaused", "id": "unpaused", "components": [
//       { "type": "MixerSnapshot", "musicVolume": 1, "effectsVolume": 1 } ] },
//   { "name": "Paused", "id": "paused", "components": [
//       { "type": "MixerSnapshot", "musicVolume": 0.2, "effectsVolume": 0 } ] }
//
// One AudioMixer per scene (keep its object across loads to carry the volumes over); with
// none, every group plays at full volume. Transitions run on real time, in the same per-frame
// audio step as the voices, so a pause screen that sets time scale 0 still fades the music.
#include "platform/audio/voice.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class AudioMixer;

// A set of group volumes to move the mixer to. Scene fields: musicVolume, effectsVolume
// (linear, 0..1, default 1).
class MixerSnapshot : public Component {
 public:
  float musicVolume() const { return music_; }
  float effectsVolume() const { return effects_; }
  void setMusicVolume(float v);
  void setEffectsVolume(float v);
  float volume(MixerGroup g) const { return g == MixerGroup::music ? music_ : effects_; }

  // Moves the world's mixer here over `seconds` of real time. Without a mixer in the world
  // there is nothing to move; that is logged once per snapshot, since it is a scene mistake.
  void transitionTo(float seconds) const;

 private:
  float music_ = 1, effects_ = 1;
  mutable bool reportedNoMixer_ = false;
};

// Scene field: snapshot (ComponentRef<MixerSnapshot>), taken at once when the mixer loads.
class AudioMixer : public Component {
 public:
  AudioMixer() = default;
  ~AudioMixer() override;

  // Moves both group volumes in a straight line from where they are now to the snapshot's,
  // over `seconds` of real time (at once for 0 or less). A null snapshot does nothing. The
  // target volumes are taken now, so the snapshot may go away mid-way.
  void transitionTo(const MixerSnapshot* snapshot, float seconds);

  float musicVolume() const { return music_; }
  float effectsVolume() const { return effects_; }
  float groupVolume(MixerGroup g) const { return g == MixerGroup::music ? music_ : effects_; }
  // The snapshot last transitioned to (reached or still on the way); null before any, or
  // once that snapshot's object is gone.
  const MixerSnapshot* currentSnapshot() const { return current_.get(); }
  bool inTransition() const { return duration_ > 0 && elapsed_ < duration_; }

  // Engine: the audio step.
  void advance(float realDelta);

  ComponentRef<MixerSnapshot> startSnapshot;

 protected:
  void onLoad() override;
  void onStateChanged() override;

 private:
  void applyProgress();

  float music_ = 1, effects_ = 1;
  float fromMusic_ = 1, fromEffects_ = 1;
  float toMusic_ = 1, toEffects_ = 1;
  float elapsed_ = 0, duration_ = 0;
  ComponentRef<const MixerSnapshot> current_;
  World* registeredWith_ = nullptr;
};

}  // namespace engine
