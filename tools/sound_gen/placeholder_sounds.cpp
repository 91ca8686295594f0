// Writes the placeholder clips under assets/OmbrelAssets/Sounds/Placeholder/: short tones,
// sweeps and noise bursts, 16-bit mono at 22050 Hz. They are stand-ins until the real sounds
// are made; each is distinct enough to tell by ear which event fired.
//
// Not part of the CMake build. Build and run it by hand from the repository root:
//   g++ -std=c++20 -O2 -o /tmp/placeholder_sounds tools/sound_gen/placeholder_sounds.cpp
//   /tmp/placeholder_sounds            (or pass another output folder)
// The output is the same on every run (the noise comes from a fixed-seed generator), so the
// WAVs in the tree change only when this file does.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { sine, square, triangle, noise };

// One sound: a wave sliding from one pitch to another under an attack/decay envelope,
// optionally cut into `pulses` equal blips.
struct Spec {
  const char* name;
  double seconds;
  Wave wave;
  double startHz, endHz;
  double volume;  // 0..1
  int pulses = 1;
};

const Spec kSpecs[] = {
    {"hurt", 0.15, Wave::square, 220, 140, 0.35},
    {"death", 0.5, Wave::triangle, 330, 70, 0.5},
    {"shot_arcane", 0.2, Wave::sine, 880, 1320, 0.4},
    {"shot_fire", 0.25, Wave::noise, 0, 0, 0.35},
    {"shot_ice", 0.2, Wave::triangle, 1760, 1480, 0.4},
    {"shot_lightning", 0.15, Wave::square, 1200, 300, 0.3},
    {"summon", 0.4, Wave::sine, 392, 784, 0.45},
    {"teleport", 0.35, Wave::sine, 1046, 262, 0.4},
    {"gem", 0.2, Wave::sine, 1568, 2093, 0.4, 2},
    {"star", 0.3, Wave::triangle, 1319, 1319, 0.4, 3},
    {"win", 0.6, Wave::square, 523, 1046, 0.3, 4},
    {"lose", 0.6, Wave::triangle, 392, 196, 0.45},
    {"tap", 0.1, Wave::sine, 660, 660, 0.4},
    {"stomp", 0.4, Wave::noise, 0, 0, 0.6},
    {"boss_laugh", 0.6, Wave::square, 180, 150, 0.35, 5},
    {"boss_summon", 0.5, Wave::triangle, 110, 440, 0.5},
    {"boss_projectile", 0.3, Wave::square, 300, 600, 0.3},
};

std::uint32_t noiseState = 12345u;
double noise() {
  noiseState = noiseState * 1664525u + 1013904223u;
  return static_cast<double>(noiseState >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

double waveAt(Wave w, double phase) {
  const double frac = phase - std::floor(phase);
  switch (w) {
    case Wave::sine: return std::sin(2 * kPi * frac);
    case Wave::square: return frac < 0.5 ? 1.0 : -1.0;
    case Wave::triangle: return frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac;
    case Wave::noise: return noise();
  }
  return 0;
}

// Quick attack, then a fall to silence, so clips never click at either end.
double envelope(double t, double length) {
  const double attack = 0.01;
  if (t < attack) return t / attack;
  const double rest = (length - t) / (length - attack);
  return rest > 0 ? rest : 0;
}

std::vector<std::int16_t> render(const Spec& s) {
  const int count = static_cast<int>(s.seconds * kRate);
  const double pulseLength = s.seconds / s.pulses;
  std::vector<std::int16_t> out(count);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double hz = s.startHz + (s.endHz - s.startHz) * (t / s.seconds);
    phase += hz / kRate;
    const double inPulse = std::fmod(t, pulseLength);
    const double v = waveAt(s.wave, phase) * envelope(inPulse, pulseLength) * s.volume;
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767));
  }
  return out;
}

// Four seconds of a slow arpeggio over a bass note, so the music loops sound like music.
std::vector<std::int16_t> renderMusic(const double* notes, int noteCount) {
  const int count = 4 * kRate;
  const int perNote = count / noteCount;
  std::vector<std::int16_t> out(count);
  double melody = 0, bass = 0;
  for (int i = 0; i < count; ++i) {
    const int n = i / perNote < noteCount ? i / perNote : noteCount - 1;
    melody += notes[n] / kRate;
    bass += notes[0] / 2 / kRate;
    const double t = static_cast<double>(i % perNote) / kRate;
    const double v = 0.25 * waveAt(Wave::triangle, melody) * envelope(t, static_cast<double>(perNote) / kRate) +
                     0.15 * waveAt(Wave::sine, bass);
    out[i] = static_cast<std::int16_t>(std::lround(v * 32767));
  }
  return out;
}

void put16(std::ofstream& f, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  f.write(b, 2);
}
void put32(std::ofstream& f, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool writeWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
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
  for (std::int16_t s : samples) put16(f, static_cast<std::uint16_t>(s));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/OmbrelAssets/Sounds/Placeholder";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int failures = 0;
  auto emit = [&](const std::string& name, const std::vector<std::int16_t>& samples) {
    if (!writeWav(dir / (name + ".wav"), samples)) {
      std::fprintf(stderr, "could not write %s\n", (dir / (name + ".wav")).string().c_str());
      ++failures;
    }
  };
  for (const Spec& s : kSpecs) emit(s.name, render(s));
  const double menu[] = {262, 330, 392, 523, 392, 330, 294, 349};
  const double level[] = {220, 262, 330, 220, 196, 247, 294, 196};
  emit("music_menu", renderMusic(menu, 8));
  emit("music_level", renderMusic(level, 8));
  return failures == 0 ? 0 : 1;
}
