/*
 * Writes a buffer as a 44-byte header followed by 16-bit samples, and reads such files back by
 * walking their chunks. Numbers pass through small byte helpers in little-endian order, so the
 * host's own byte order does not matter. Both directions scale by 32767, so a sample returns to
 * within rounding of its clamped value.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace synth {

namespace {

void put16(std::ofstream& f, std::uint16_t v) {
  f.put(static_cast<char>(v & 0xFF));
  f.put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& f, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  // Starts at the highest byte; 0x22 0x56 gives 0x5622, or 22050. The unsigned cast stops bytes
  // above 0x7F from sign-extending. Callers check the bounds.
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const Buffer& samples) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put32(f, 36 + dataBytes);
  f.write("WAVE", 4);
  f.write("fmt ", 4);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kRate);
  put32(f, kRate * 2);  // bytes per second
  put16(f, 2);          // block align
  put16(f, 16);         // bits per sample
  f.write("data", 4);
  put32(f, dataBytes);
  for (float s : samples) {
    const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767);
    put16(f, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(f);
}

std::optional<WavData> readWav(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return std::nullopt;
  const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  WavData out;
  int blockAlign = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::uint32_t size = le(b, at + 4, 4);
    // 24 is the 8-byte chunk header plus the 16 format bytes read below.
    if (id == "fmt " && at + 24 <= b.size()) {
      out.channels = static_cast<int>(le(b, at + 10, 2));
      out.rate = static_cast<int>(le(b, at + 12, 4));
      blockAlign = static_cast<int>(le(b, at + 20, 2));
      out.bits = static_cast<int>(le(b, at + 22, 2));
    } else if (id == "data" && out.bits == 16 && blockAlign > 0) {
      // Limits the stated size to the bytes present and drops a partial frame. The format chunk
      // must come first, as it supplies blockAlign.
      const std::size_t frames = std::min<std::size_t>(size, b.size() - at - 8) / blockAlign;
      out.samples.resize(frames);
      for (std::size_t i = 0; i < frames; ++i) {
        // Stepping by blockAlign picks the first channel of each frame.
        const auto v = static_cast<std::int16_t>(le(b, at + 8 + i * blockAlign, 2));
        out.samples[i] = static_cast<float>(v / 32767.0);
      }
    }
    at += 8 + size + (size & 1);
  }
  if (out.rate <= 0 || out.bits != 16) return std::nullopt;
  return out;
}

}  // namespace synth
