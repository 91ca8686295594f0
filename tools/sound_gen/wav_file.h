#pragma once
// 16-bit PCM mono RIFF/WAVE, the format the engine reads the clip length from and the SDL
// front end decodes. The reader is only for the checker: it reads back what was written.
#include <filesystem>
#include <optional>

#include "synth.h"

namespace synth {

struct WavData {
  int rate = 0;
  int channels = 0;
  int bits = 0;
  Buffer samples;  // channel 0, -1..1
};

bool writeWav(const std::filesystem::path& file, const Buffer& samples);
std::optional<WavData> readWav(const std::filesystem::path& file);

}  // namespace synth
