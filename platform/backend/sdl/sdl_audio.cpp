/*
 * Plays the world's voices through an SDL audio device, mixing them in the device callback. Each
 * submit builds a complete snapshot of voices and decoded samples on the main thread and leaves it
 * in pending_ under the mutex; mix takes it over as current_ at the start of a block, then
 * advances the voices by itself until another arrives. Positions the callback has already reached
 * win over small differences in a new snapshot, which keeps playback free of jumps.
 */
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage.h"

namespace engine {

namespace {

// A snapshot further from the callback's own position than this was restarted or moved by
// the game; nearer, it is only the frame and the audio buffer disagreeing about "now".
constexpr float kResyncSeconds = 0.2f;

// The ordinal separates voices that otherwise match: three one-shots of one clip from one source
// are 0, 1 and 2.
bool sameVoice(const auto& a, const auto& b) {
  return a.source == b.source && a.view.clip == b.view.clip && a.view.oneShot == b.view.oneShot &&
         a.ordinal == b.ordinal;
}

}  // namespace

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::write(std::string("No sound: ") + SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  // Only the frequency may differ from the request, so the callback can rely on float samples in
  // kMixChannels channels.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    Log::write(std::string("No sound device: ") + SDL_GetError());
    return;
  }
  // The device opens paused, so the real rate is in place before the first callback mixes with it.
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  // Closing the device ends the callback before the members it reads are destroyed.
  if (device_) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::silence() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = {};
  fresh_ = true;
  // Waiting for the device while holding mutex_ cannot deadlock, because the callback only tries
  // that mutex.
  if (device_) {
    // The callback may still hold the old voices; take them from it too.
    SDL_LockAudioDevice(device_);
    current_ = {};
    SDL_UnlockAudioDevice(device_);
  }
  decoded_.clear();
}

void SdlAudio::submit(World& world) {
  if (!device_) return;
  Snapshot s;
  if (AudioSystem* system = findAudioSystem(world)) {
    for (const VoiceView& v : system->activeVoices()) {
      if (!playable(v.clip)) continue;
      Playing p;
      p.view = v;
      p.loop = !v.oneShot && v.source && v.source->loop();
      p.source = reinterpret_cast<std::uintptr_t>(v.source);
      for (const Playing& earlier : s.voices)
        if (earlier.source == p.source && earlier.view.clip == v.clip && earlier.view.oneShot == v.oneShot)
          ++p.ordinal;
      if (!s.samples.count(v.clip)) s.samples[v.clip] = samplesFor(*v.clip);
      s.voices.push_back(p);
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  // There is no queue: a snapshot the callback has not yet taken is replaced whole.
  pending_ = std::move(s);
  fresh_ = true;
}

std::shared_ptr<const ClipSamples> SdlAudio::samplesFor(const AudioClip& clip) {
  // A failed clip is cached as null, so it is logged and tried once until silence() clears the
  // cache.
  if (auto it = decoded_.find(clip.file); it != decoded_.end()) return it->second;
  std::shared_ptr<ClipSamples> out;
  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // Through the file seam, so a packaged build plays clips from its archive.
  std::optional<std::string> bytes = Storage::readFile(clip.file);
  SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    Log::write("Sound file could not be read: " + clip.file + " (" + (bytes ? SDL_GetError() : "cannot read it") +
               "); it plays as silence");
  } else {
    // To floats at the clip's own rate and channels; the mixer resamples as it reads.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq) >= 0) {
      // The conversion runs in place, so the buffer needs room for its largest stage, len times
      // len_mult.
      std::vector<Uint8> work(static_cast<std::size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
      std::memcpy(work.data(), buf, len);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(len);
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(len);
        out = std::make_shared<ClipSamples>();
        out->channels = spec.channels;
        out->rate = spec.freq;
        out->data.resize(bytes / sizeof(float));
        std::memcpy(out->data.data(), work.data(), out->data.size() * sizeof(float));
      }
    }
    SDL_FreeWAV(buf);
  }
  decoded_[clip.file] = out;
  return out;
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  audio->mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kMixChannels));
}

void SdlAudio::mix(float* out, int frames) {
  {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    // Never wait on the main thread here: a late hand-over only means last block's voices.
    if (lock.owns_lock() && fresh_) {
      Snapshot next = std::move(pending_);
      pending_ = {};
      fresh_ = false;
      lock.unlock();
      // A snapshot at 1.00 s against a callback at 1.05 s keeps 1.05; one at 0 against 3.0 is a
      // restart and stays 0.
      for (Playing& p : next.voices)
        for (const Playing& old : current_.voices)
          if (sameVoice(p, old) && std::fabs(p.view.position - old.view.position) < kResyncSeconds)
            p.view.position = old.view.position;
      current_ = std::move(next);
    }
  }
  std::vector<VoiceView> views;
  std::vector<bool> loops;
  views.reserve(current_.voices.size());
  for (const Playing& p : current_.voices) {
    views.push_back(p.view);
    loops.push_back(p.loop);
  }
  positions_.resize(views.size());
  const auto& samples = current_.samples;
  mixVoices(
      views,
      [&samples](const AudioClip* c) -> const ClipSamples* {
        auto it = samples.find(c);
        return it == samples.end() ? nullptr : it->second.get();
      },
      out, frames, rate_, loops, positions_.data());
  // The views were copies, so the reached positions are written back for the next block and the
  // next snapshot's comparison.
  for (std::size_t i = 0; i < current_.voices.size(); ++i) current_.voices[i].view.position = positions_[i];
}

}  // namespace engine
