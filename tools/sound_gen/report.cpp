#include "report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "clips.h"
#include "wav_file.h"

namespace synth {

namespace {

constexpr double kClipLimit = 0.98;     // full scale a peak must stay under
constexpr double kSilentDb = -40;       // RMS below this is as good as nothing
constexpr double kEndLimit = 0.01;      // a one-shot must start and end this close to zero
constexpr double kSeamLimit = 0.01;     // and a loop's last sample lead this smoothly to its first
constexpr double kEffectPeakLo = -12;   // the window every effect and jingle peaks in
constexpr double kEffectPeakHi = -6;
constexpr double kMusicPeakHi = -10;    // and the music stays under it
constexpr double kMusicUnderEffects = 3;  // dB of RMS below the typical effect

double db(double v) { return v > 0 ? 20 * std::log10(v) : -200; }

// The size of a step from one sample to the next that only 0.1 % of the clip's steps exceed.
double ordinaryStep(const Buffer& b) {
  std::vector<float> steps;
  steps.reserve(b.size());
  for (std::size_t i = 1; i < b.size(); ++i) steps.push_back(std::fabs(b[i] - b[i - 1]));
  if (steps.empty()) return 0;
  const std::size_t k = steps.size() * 999 / 1000;
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
  return steps[k];
}

struct Measured {
  const ClipRecipe* recipe;
  double seconds, peakDb, rmsDb, first, last, seam, ordinary;
};

}  // namespace

int report(const std::filesystem::path& soundsDir) {
  int problems = 0;
  auto fail = [&](const ClipRecipe& c, const std::string& why) {
    std::printf("  ! %s/%s: %s\n", c.group, c.name, why.c_str());
    ++problems;
  };
  std::vector<Measured> rows;
  std::printf("%-30s %7s %8s %8s %8s %8s %9s\n", "clip", "length", "peak", "rms", "first", "last", "seam");
  for (const ClipRecipe& c : clips()) {
    const auto file = soundsDir / c.group / (std::string(c.name) + ".wav");
    const auto wav = readWav(file);
    if (!wav) {
      fail(c, "missing or unreadable: " + file.string());
      continue;
    }
    if (wav->rate != kRate || wav->channels != 1 || wav->bits != 16) fail(c, "not 16-bit mono at the tool's rate");
    const Buffer& s = wav->samples;
    if (s.empty()) {
      fail(c, "no samples");
      continue;
    }
    Measured m{&c, static_cast<double>(s.size()) / wav->rate, db(peak(s)), db(rms(s)), s.front(), s.back(),
               std::fabs(s.front() - s.back()), ordinaryStep(s)};
    rows.push_back(m);
    std::printf("%-30s %6.3fs %5.1fdBFS %5.1fdBFS %+8.4f %+8.4f %9.5f\n",
                (std::string(c.group) + "/" + c.name).c_str(), m.seconds, m.peakDb, m.rmsDb, m.first, m.last,
                m.seam);
  }
  std::vector<double> effectRms;
  for (const Measured& m : rows)
    if (m.recipe->kind != Kind::music) effectRms.push_back(m.rmsDb);
  std::sort(effectRms.begin(), effectRms.end());
  const double typicalRms = effectRms.empty() ? 0 : effectRms[effectRms.size() / 2];
  for (const Measured& m : rows) {
    const ClipRecipe& c = *m.recipe;
    char why[160];
    if (m.peakDb >= db(kClipLimit)) fail(c, "clips");
    if (m.rmsDb < kSilentDb) fail(c, "silent");
    if (c.kind == Kind::music) {
      if (m.seconds < 20 || m.seconds > 40) fail(c, "a theme must run 20 to 40 s");
      // Under -40 dBFS and no bigger than the steps the music takes anyway: no click at the loop.
      if (m.seam > kSeamLimit || m.seam > m.ordinary) {
        std::snprintf(why, sizeof why, "loop seam step %.4f (limit %.2f; the music's own steps reach %.4f)", m.seam,
                      kSeamLimit, m.ordinary);
        fail(c, why);
      }
      if (m.peakDb > kMusicPeakHi) fail(c, "music peaks above the effects' floor");
      if (m.rmsDb > typicalRms - kMusicUnderEffects) {
        std::snprintf(why, sizeof why, "music RMS %.1f dBFS is not under the typical effect (%.1f)", m.rmsDb,
                      typicalRms);
        fail(c, why);
      }
    } else {
      const double longest = c.kind == Kind::jingle ? 2.0 : 1.0;
      if (m.seconds < 0.05 || m.seconds > longest) fail(c, "length out of range");
      if (std::fabs(m.first) > kEndLimit || std::fabs(m.last) > kEndLimit) fail(c, "clicks at an end");
      if (m.peakDb < kEffectPeakLo - 0.05 || m.peakDb > kEffectPeakHi + 0.05) fail(c, "peak outside -12..-6 dBFS");
    }
  }
  std::printf("typical effect RMS %.1f dBFS; %d clip(s), %d problem(s)\n", typicalRms, static_cast<int>(rows.size()),
              problems);
  return problems;
}

}  // namespace synth
