#pragma once
// A headless world over a throw-away asset folder holding tiny generated WAVs, stepped at
// 1/8 s so clip positions come out exact (0.5 s is four frames at pitch 1).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/assets/resources.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "tests/support/test_world.h"

namespace audio_test {

inline constexpr int kRate = 8000;

// A 16-bit mono PCM RIFF file of `samples` samples (a quiet square wave; the tests only
// care about the length the header gives).
inline void writeWav(const std::filesystem::path& file, std::uint32_t samples) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) out.put(static_cast<char>(v >> (8 * i))); };
  const std::uint32_t dataBytes = samples * 2;
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);  // bytes a second
  u16(2);          // bytes a frame
  u16(16);         // bits a sample
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) u16((i / 8) % 2 ? 0x0400 : 0xFC00);
}

// One folder per test and process, so parallel test runs never share files.
inline std::filesystem::path scratchDir(const char* what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(what) + "_" + info->test_suite_name() + "_" + info->name() + "_" +
                     std::to_string(::getpid());
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / "wardline_tests" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() : assets_(scratchDir("assets")), tw_(1, assets_.string()) {
    tw_.dt = 0.125f;
    writeWav(assets_ / "Sounds/beep.wav", kRate / 2);   // 0.5 s
    writeWav(assets_ / "Sounds/long.wav", kRate * 4);   // 4 s
    writeWav(assets_ / "Sounds/silent.wav", 0);         // 0 s
  }
  ~AudioTest() override { std::filesystem::remove_all(assets_); }

  const engine::AudioClip* clip(const char* name) {
    return tw_->resources().clip(std::string("Sounds/") + name);
  }
  engine::AudioSource* source(const char* clipName = "beep") {
    auto* s = tw_->createObject("Speaker")->addComponent<engine::AudioSource>();
    s->setClip(clipName ? clip(clipName) : nullptr);
    return s;
  }
  // Frames, then the audio step; the step runs at most once per frame, so this stays right
  // once World::frame runs it itself.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      tw_.step();
      engine::advanceAudio(tw_.world());
    }
  }
  std::vector<engine::VoiceView> voices() { return engine::audioSystem(tw_.world()).activeVoices(); }

  std::filesystem::path assets_;
  testing_support::TestWorld tw_;
};

}  // namespace audio_test
