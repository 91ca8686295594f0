/*
 * Puts a source into its world's audio system on the first state change, then owns its voices:
 * play and playOneShot make them, the system's step moves them through advance, and appendVoices
 * hands out views of the sounding ones. Starting a voice also lists the source for that step.
 * live_ stays false until the first state change, so no voice can start before system_ is set.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/assets/registry.h"
#include "platform/audio/audio_system.h"

namespace engine {

namespace {
const auto reg =
    registerType<AudioSource>("AudioSource")
        .field<const AudioClip*>("clip", [](AudioSource& s, const AudioClip* c) { s.setClip(c); })
        .field<float>("volume", [](AudioSource& s, float v) { s.setVolume(v); })
        .field<float>("pitch", [](AudioSource& s, float p) { s.setPitch(p); })
        .field<bool>("loop", [](AudioSource& s, bool l) { s.setLoop(l); })
        .field<bool>("playOnAwake", [](AudioSource& s, bool p) { s.setPlayOnAwake(p); })
        .field<MixerGroup>("group", [](AudioSource& s, MixerGroup g) { s.setGroup(g); });
}

AudioSource::~AudioSource() {
  if (registeredWith_) AudioSystem::remove(*registeredWith_, this);
}

void AudioSource::onStateChanged() {
  if (!registeredWith_) {
    registeredWith_ = &world();
    system_ = &audioSystem(world());
    system_->add(this);
  }
  const bool live = isActiveAndEnabled();
  // A notification that changes nothing stops here, so a source already playing is not restarted.
  if (live == live_) return;
  live_ = live;
  if (!live) {
    main_.reset();
    oneShots_.clear();
  } else if (loaded() && playOnAwake_) {
    // Coming back live; the first time round, onLoad plays instead.
    play();
  }
}

void AudioSource::onLoad() {
  if (playOnAwake_) play();
}

void AudioSource::play() {
  if (!live_ || !playable(clip_)) {
    main_.reset();
    return;
  }
  main_ = Voice(clip_);
  startedVoice();
}

void AudioSource::startedVoice() {
  // Listed twice, the source would have its voices advanced twice in one step. stop() leaves the
  // flag set, so a play() in the same frame finds the source still listed.
  if (listedSounding_) return;
  listedSounding_ = true;
  system_->startedSounding(this);
}

void AudioSource::pause() {
  if (main_) main_->paused = true;
}

void AudioSource::unPause() {
  if (main_) main_->paused = false;
}

void AudioSource::resumeOrPlay() {
  if (isPaused())
    unPause();
  else
    play();
}

void AudioSource::stop() {
  main_.reset();
  oneShots_.clear();
}

void AudioSource::playOneShot(const AudioClip* clip, float volumeScale) {
  if (!live_ || !playable(clip)) return;
  // A negative scale becomes 0: the voice is silent but still counts in isPlaying(). There is no
  // upper limit.
  oneShots_.push_back(Voice(clip, 0, volumeScale < 0 ? 0 : volumeScale));
  startedVoice();
}

bool AudioSource::isPlaying() const { return (main_ && !main_->paused) || !oneShots_.empty(); }

void AudioSource::setClip(const AudioClip* clip) {
  if (clip == clip_) return;
  clip_ = clip;
  main_.reset();
}

void AudioSource::advance(float realDelta) {
  // A step of 0.1 s at pitch 2 moves 0.2 s through the clip; at pitch 0 voices stand still and do
  // not end.
  const float clipSeconds = realDelta * pitch_;
  if (main_ && !main_->advance(clipSeconds, loop_)) main_.reset();
  // remove_if runs the predicate once per voice, so testing a voice can also move it on, and the
  // survivors keep their starting order.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](Voice& v) { return !v.advance(clipSeconds, false); }),
                  oneShots_.end());
}

VoiceView AudioSource::view(const Voice& v, float groupVolume, bool oneShot) const {
  VoiceView out;
  out.source = this;
  out.clip = v.clip;
  out.position = v.position;
  out.pitch = pitch_;
  out.volume = volume_ * v.volumeScale;
  out.group = group_;
  out.mixedVolume = out.volume * groupVolume;
  out.oneShot = oneShot;
  return out;
}

void AudioSource::appendVoices(std::vector<VoiceView>& out, float groupVolume) const {
  if (main_ && !main_->paused) out.push_back(view(*main_, groupVolume, false));
  for (const Voice& v : oneShots_) out.push_back(view(v, groupVolume, true));
}

}  // namespace engine
