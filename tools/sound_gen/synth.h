#pragma once
// The building blocks every Wardline sound is made from: oscillators, a fixed-seed noise
// source, envelopes, one-pole filters and a few buffer helpers. Everything runs at one rate,
// in doubles, and writes mono float buffers in -1..1.
#include <cstdint>
#include <functional>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// xorshift32: the same seed gives the same hiss on every run and every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  double white();                   // uniform in -1..1
  double uniform(double lo, double hi);

 private:
  std::uint32_t state_;
};

// A phase accumulator in cycles, so a pitch can change every sample without jumps.
class Phase {
 public:
  double advance(double hz);  // returns the phase before the step, in [0, 1)
  double value() const { return phase_; }

 private:
  double phase_ = 0;
};

double sine(double phase);
double square(double phase, double duty = 0.5);
double saw(double phase);
double triangle(double phase);

// Attack, decay to the sustain level, hold until `gate`, then release to silence.
struct Adsr {
  double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.1;
  double at(double t, double gate) const;
};

double decay(double t, double tau);                      // exp(-t / tau)
double glide(double from, double to, double x);          // exponential pitch slide, x in 0..1
double midiHz(double note);                              // 69 = A4 = 440 Hz
double dbGain(double db);

class LowPass {
 public:
  explicit LowPass(double hz = 1000) { set(hz); }
  void set(double hz);
  double step(double x);

 private:
  double a_ = 0, y_ = 0;
};

class HighPass {
 public:
  explicit HighPass(double hz = 100) : low_(hz) {}
  void set(double hz) { low_.set(hz); }
  double step(double x) { return x - low_.step(x); }

 private:
  LowPass low_;
};

// Calls f(t) once per sample for `seconds` and collects the results.
Buffer render(double seconds, const std::function<double(double)>& f);
// Adds src * gain into dst from sample `at`; with wrap, what runs past the end comes in at
// the start (the music is rendered as a ring so its seam is continuous).
void mixInto(Buffer& dst, const Buffer& src, std::size_t at, double gain, bool wrap = false);
Buffer concat(const std::vector<Buffer>& parts);
double peak(const Buffer& b);
double rms(const Buffer& b);
void scaleToPeak(Buffer& b, double dbfs);
void scaleToRms(Buffer& b, double dbfs);
void fadeEnds(Buffer& b, double inSeconds, double outSeconds);
void removeDc(Buffer& b);

}  // namespace synth
