/*
 * Supplies the per-sample arithmetic behind the sounds, with time in seconds and oscillator phase
 * in cycles. A Phase turns a frequency into a running phase, an oscillator shapes it, envelopes
 * and filters colour it, and render collects the values into a Buffer. Phase and LowPass assume
 * one step per sample in time order, and Noise makes its results depend on the order of draws. The
 * remaining helpers mix, join, measure and rescale whole buffers.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

double Noise::white() {
  // Each shift-and-xor is reversible, so a nonzero state never reaches zero, where the sequence
  // would stick.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<double>(state_) / 4294967295.0 * 2.0 - 1.0;
}

double Noise::uniform(double lo, double hi) { return lo + (hi - lo) * (white() * 0.5 + 0.5); }

double Phase::advance(double hz) {
  const double before = phase_;
  phase_ += hz / kRate;
  // Keeps only the fraction of a cycle; floor also handles a negative step, so -0.1 becomes 0.9.
  phase_ -= std::floor(phase_);
  return before;
}

double sine(double phase) { return std::sin(2 * kPi * phase); }

double square(double phase, double duty) {
  const double f = phase - std::floor(phase);
  return f < duty ? 1.0 : -1.0;
}

double saw(double phase) {
  const double f = phase - std::floor(phase);
  return 2 * f - 1;
}

double triangle(double phase) {
  const double f = phase - std::floor(phase);
  return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

double Adsr::at(double t, double gate) const {
  if (t < 0) return 0;
  auto held = [this](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < gate) return held(t);
  const double r = t - gate;
  // Release starts from the level reached at the gate, not from sustain, so a short note does not
  // jump. With attack 0.005 and gate 0.002 it fades from 0.4.
  return r < release ? held(gate) * (1 - r / release) : 0;
}

double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

double glide(double from, double to, double x) {
  x = std::clamp(x, 0.0, 1.0);
  // Equal steps of x give equal pitch ratios: halfway from 300 to 1200 is 600. Both ends must be
  // nonzero and of the same sign.
  return from * std::pow(to / from, x);
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

double dbGain(double db) { return std::pow(10.0, db / 20.0); }

void LowPass::set(double hz) {
  // The ceiling is 9922.5 Hz, so a request for 11000 filters as 9922.5.
  hz = std::clamp(hz, 10.0, kRate * 0.45);
  a_ = 1 - std::exp(-2 * kPi * hz / kRate);
}

double LowPass::step(double x) {
  y_ += a_ * (x - y_);
  return y_;
}

Buffer render(double seconds, const std::function<double(double)>& f) {
  const auto count = static_cast<std::size_t>(std::lround(seconds * kRate));
  Buffer out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(f(static_cast<double>(i) / kRate));
  return out;
}

void mixInto(Buffer& dst, const Buffer& src, std::size_t at, double gain, bool wrap) {
  if (dst.empty()) return;
  for (std::size_t i = 0; i < src.size(); ++i) {
    std::size_t j = at + i;
    if (j >= dst.size()) {
      if (!wrap) break;
      // A remainder rather than one subtraction, since src may be longer than the ring and lap it
      // several times.
      j %= dst.size();
    }
    dst[j] += static_cast<float>(src[i] * gain);
  }
}

Buffer concat(const std::vector<Buffer>& parts) {
  Buffer out;
  for (const Buffer& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

double peak(const Buffer& b) {
  double p = 0;
  for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
  return p;
}

double rms(const Buffer& b) {
  if (b.empty()) return 0;
  double sum = 0;
  for (float s : b) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(b.size()));
}

namespace {
void scale(Buffer& b, double factor) {
  for (float& s : b) s = static_cast<float>(s * factor);
}
}  // namespace

void scaleToPeak(Buffer& b, double dbfs) {
  if (const double p = peak(b); p > 0) scale(b, dbGain(dbfs) / p);
}

void scaleToRms(Buffer& b, double dbfs) {
  if (const double r = rms(b); r > 0) scale(b, dbGain(dbfs) / r);
}

void fadeEnds(Buffer& b, double inSeconds, double outSeconds) {
  const auto in = std::min(b.size(), static_cast<std::size_t>(inSeconds * kRate));
  const auto out = std::min(b.size(), static_cast<std::size_t>(outSeconds * kRate));
  for (std::size_t i = 0; i < in; ++i) b[i] = static_cast<float>(b[i] * static_cast<double>(i) / in);
  // Counts back from the last sample, which is multiplied by zero.
  for (std::size_t i = 0; i < out; ++i) {
    float& s = b[b.size() - 1 - i];
    s = static_cast<float>(s * static_cast<double>(i) / out);
  }
}

void removeDc(Buffer& b) {
  if (b.empty()) return;
  double sum = 0;
  for (float s : b) sum += s;
  const double mean = sum / static_cast<double>(b.size());
  for (float& s : b) s = static_cast<float>(s - mean);
}

}  // namespace synth
