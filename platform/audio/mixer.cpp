/*
 * Holds the music and effects volumes and fades them between snapshots. A snapshot finds its
 * world's mixer through the audio system and hands itself over; the mixer copies the target
 * volumes, and the audio step calls advance to move towards them. Immediate and gradual changes
 * both go through applyProgress, which writes the volumes that groupVolume reads.
 */
#include "platform/audio/mixer.h"

#include "platform/assets/registry.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace engine {

namespace {
float unit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

const auto snapshotReg =
    registerType<MixerSnapshot>("MixerSnapshot")
        .field<float>("musicVolume", [](MixerSnapshot& s, float v) { s.setMusicVolume(v); })
        .field<float>("effectsVolume", [](MixerSnapshot& s, float v) { s.setEffectsVolume(v); });
const auto mixerReg = registerType<AudioMixer>("AudioMixer").field("snapshot", &AudioMixer::startSnapshot);
}  // namespace

// ---------------------------------------------------------------------------- snapshots

void MixerSnapshot::setMusicVolume(float v) { music_ = unit(v); }
void MixerSnapshot::setEffectsVolume(float v) { effects_ = unit(v); }

void MixerSnapshot::transitionTo(float seconds) const {
  // Only looks the system up, so a world without audio does not gain one here.
  AudioSystem* sys = findAudioSystem(world());
  if (AudioMixer* m = sys ? sys->mixer() : nullptr) {
    m->transitionTo(this, seconds);
    return;
  }
  if (!reportedNoMixer_) Log::write("No AudioMixer for snapshot on " + object().toString());
  reportedNoMixer_ = true;
}

// -------------------------------------------------------------------------------- mixer

AudioMixer::~AudioMixer() {
  if (registeredWith_) AudioSystem::remove(*registeredWith_, this);
}

void AudioMixer::onStateChanged() {
  if (registeredWith_) return;
  registeredWith_ = &world();
  audioSystem(world()).add(this);
}

void AudioMixer::onLoad() {
  if (const MixerSnapshot* s = startSnapshot.get()) transitionTo(s, 0);
}

void AudioMixer::transitionTo(const MixerSnapshot* snapshot, float seconds) {
  if (!snapshot) return;
  current_ = ComponentRef<const MixerSnapshot>(snapshot);
  // A fade that interrupts another starts from the volume reached so far, so nothing jumps.
  fromMusic_ = music_;
  fromEffects_ = effects_;
  toMusic_ = snapshot->musicVolume();
  toEffects_ = snapshot->effectsVolume();
  elapsed_ = 0;
  duration_ = seconds > 0 ? seconds : 0;
  // Needed for a duration of 0, where advance() returns early and would not set the volumes.
  applyProgress();
}

void AudioMixer::advance(float realDelta) {
  if (!inTransition()) return;
  elapsed_ += realDelta;
  applyProgress();
}

void AudioMixer::applyProgress() {
  // Zero durations and overshoot both give exactly 1. At 0.5 s of 2 s, t is 0.25, so music going
  // from 1 to 0.2 stands at 0.8.
  const float t = duration_ > 0 && elapsed_ < duration_ ? elapsed_ / duration_ : 1.0f;
  music_ = fromMusic_ + (toMusic_ - fromMusic_) * t;
  effects_ = fromEffects_ + (toEffects_ - fromEffects_) * t;
}

}  // namespace engine
