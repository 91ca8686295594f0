// Writes every Wardline sound under assets/OmbrelAssets/Sounds/<Group>/<name>.wav, synthesised
// from the recipes in this folder (oscillators, envelopes, filters, FM, and a small sequencer
// for the two themes), 16-bit mono PCM at 22050 Hz, then checks them with the report.
//
// Not part of the CMake build. Build and run it by hand from the repository root:
//   g++ -std=c++20 -O2 -o /tmp/sound_gen tools/sound_gen/*.cpp
//   /tmp/sound_gen                 write all clips, then print the report
//   /tmp/sound_gen --report        only read the clips back and print the report
//   /tmp/sound_gen --out DIR       use DIR instead of assets/OmbrelAssets/Sounds
// The output is the same on every run: each clip's noise comes from its own fixed-seed
// generator, so the WAVs in the tree change only when a recipe does. Exit 1 if any clip could
// not be written or fails the report.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "clips.h"
#include "report.h"
#include "synth.h"
#include "wav_file.h"

namespace {

// FNV-1a of the clip's name: its noise seed, so reordering the table changes no clip.
std::uint32_t seedFor(const char* name) {
  std::uint32_t h = 2166136261u;
  for (const char* p = name; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 16777619u;
  return h;
}

synth::Buffer finish(const synth::ClipRecipe& c, synth::Buffer b) {
  synth::removeDc(b);
  if (c.kind == synth::Kind::music) {
    synth::scaleToRms(b, c.level);  // a ring: no fades, the seam is already continuous
  } else {
    synth::fadeEnds(b, 0.002, 0.01);  // starts and stops on silence, whatever the recipe left
    synth::scaleToPeak(b, c.level);
  }
  return b;
}

int writeAll(const std::filesystem::path& dir) {
  int failures = 0;
  for (const synth::ClipRecipe& c : synth::clips()) {
    const std::filesystem::path folder = dir / c.group;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    synth::Noise noise(seedFor(c.name));
    const auto file = folder / (std::string(c.name) + ".wav");
    if (!synth::writeWav(file, finish(c, c.make(noise)))) {
      std::fprintf(stderr, "could not write %s\n", file.string().c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dir = "assets/OmbrelAssets/Sounds";
  bool reportOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report") == 0) {
      reportOnly = true;
    } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: sound_gen [--report] [--out DIR]\n");
      return 2;
    }
  }
  const int failures = reportOnly ? 0 : writeAll(dir);
  const int problems = synth::report(dir);
  return failures == 0 && problems == 0 ? 0 : 1;
}
