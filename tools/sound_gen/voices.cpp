/*
 * Builds each voice as a function of time handed to render, which calls it once per sample. The
 * oscillators, filters and random levels live outside that function and are captured by reference,
 * so they carry on from sample to sample and start afresh with each call. Callers layer the
 * results with place.
 */
#include "voices.h"

#include <cmath>

namespace synth {

Buffer bell(double hz, double seconds, double tau, double brightness, double ratio) {
  Phase carrier, mod;
  return render(seconds, [&](double t) {
    const double index = brightness * decay(t, tau * 0.4);
    const double m = sine(mod.advance(hz * ratio)) * index;
    const double amp = std::min(1.0, t / 0.002) * decay(t, tau);
    // The modulator is in radians while sine takes cycles, hence the division by 2 pi.
    return sine(carrier.advance(hz) + m / (2 * kPi)) * amp;
  });
}

Buffer thud(double fromHz, double toHz, double sweep, double tau, double seconds) {
  Phase p;
  return render(seconds, [&](double t) {
    const double amp = std::min(1.0, t / 0.002) * decay(t, tau);
    // glide clamps its position, so after `sweep` seconds the pitch stays at toHz.
    return sine(p.advance(glide(fromHz, toHz, t / sweep))) * amp;
  });
}

Buffer noiseBurst(Noise& noise, double seconds, double lowPassHz, double highPassHz, double attack, double tau) {
  LowPass lp(lowPassHz);
  HighPass hp(highPassHz);
  return render(seconds, [&](double t) {
    // With a zero attack the first branch is never taken, so nothing divides by zero.
    const double amp = (t < attack ? t / attack : decay(t - attack, tau));
    return hp.step(lp.step(noise.white())) * amp;
  });
}

Buffer crackle(Noise& noise, double seconds, double density, double segment, double highPassHz, double tau) {
  HighPass hp(highPassHz);
  double until = 0, level = 0;
  return render(seconds, [&](double t) {
    if (t >= until) {
      // Each segment lasts half to one and a half times `segment`: 0.006 gives 3 to 9 ms.
      until = t + segment * noise.uniform(0.5, 1.5);
      level = noise.uniform(0, 1) < density ? noise.uniform(0.4, 1.0) : 0.0;
    }
    return hp.step(noise.white() * level) * std::min(1.0, t / 0.002) * decay(t, tau);
  });
}

Buffer growl(double fromHz, double toHz, double seconds, double roughHz, double lpFrom, double lpTo, double attack,
             double tau) {
  Phase p, sub, rough;
  LowPass lp(lpFrom);
  return render(seconds, [&](double t) {
    const double x = t / seconds;
    const double hz = glide(fromHz, toHz, x);
    lp.set(glide(lpFrom, lpTo, x));
    const double wobble = 0.65 + 0.35 * sine(rough.advance(roughHz));
    const double v = 0.7 * saw(p.advance(hz)) + 0.4 * sine(sub.advance(hz * 0.5));
    const double amp = (t < attack ? t / attack : decay(t - attack, tau));
    return lp.step(v * wobble) * amp;
  });
}

void place(Buffer& dst, const Buffer& src, double seconds, double gain) {
  const auto at = static_cast<std::size_t>(std::lround(seconds * kRate));
  // Growing first matters because mixInto, called without wrap, drops whatever passes the end; an
  // empty dst works too.
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  mixInto(dst, src, at, gain);
}

}  // namespace synth
