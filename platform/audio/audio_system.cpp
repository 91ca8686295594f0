#include "platform/audio/audio_system.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Keyed by address only: safe, because an entry goes when the last component of its world
// does, which is at the latest in that world's destructor.
std::map<const World*, std::unique_ptr<AudioSystem>>& systems() {
  static std::map<const World*, std::unique_ptr<AudioSystem>> s;
  return s;
}

template <class T>
void erase(std::vector<T*>& v, T* item) {
  v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

void dropIfEmpty(const World& world) {
  auto& all = systems();
  auto it = all.find(&world);
  if (it != all.end() && it->second->empty()) all.erase(it);
}
}  // namespace

AudioSystem& audioSystem(World& world) {
  auto& slot = systems()[&world];
  if (!slot) slot = std::make_unique<AudioSystem>();
  return *slot;
}

AudioSystem* findAudioSystem(const World& world) {
  auto& all = systems();
  auto it = all.find(&world);
  return it == all.end() ? nullptr : it->second.get();
}

void advanceAudio(World& world) {
  AudioSystem* sys = findAudioSystem(world);
  if (!sys || sys->advancedFrame_ == world.frameCount()) return;
  sys->advancedFrame_ = world.frameCount();
  sys->advance(world.unscaledDeltaTime());
}

void AudioSystem::advance(float realDelta) {
  // Nothing here calls game code, so the lists cannot change under the loops.
  for (AudioMixer* m : mixers_) m->advance(realDelta);
  std::size_t kept = 0;
  for (AudioSource* s : sounding_) {
    s->advance(realDelta);
    if (s->hasVoice())
      sounding_[kept++] = s;
    else
      s->listedSounding_ = false;  // its next voice lists it again
  }
  sounding_.resize(kept);
}

std::vector<VoiceView> AudioSystem::activeVoices() const {
  std::vector<VoiceView> out;
  for (const AudioSource* s : sources_) s->appendVoices(out, groupVolume(s->group()));
  return out;
}

float AudioSystem::groupVolume(MixerGroup group) const {
  const AudioMixer* m = mixer();
  return m ? m->groupVolume(group) : 1.0f;
}

void AudioSystem::add(AudioSource* s) { sources_.push_back(s); }
void AudioSystem::add(AudioMixer* m) { mixers_.push_back(m); }

void AudioSystem::remove(World& world, AudioSource* s) {
  if (AudioSystem* sys = findAudioSystem(world)) {
    erase(sys->sources_, s);
    erase(sys->sounding_, s);
  }
  dropIfEmpty(world);
}

void AudioSystem::remove(World& world, AudioMixer* m) {
  if (AudioSystem* sys = findAudioSystem(world)) erase(sys->mixers_, m);
  dropIfEmpty(world);
}

}  // namespace engine
