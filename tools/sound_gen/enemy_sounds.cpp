// Hurts and deaths of the four enemy kinds. Each kind has its own character so a player can
// hear what is dying without looking: slimes blorp, goblins squeak, grunts growl, mushrooms puff.
#include <cmath>

#include "effects.h"
#include "voices.h"

namespace synth {

// One sine voice with its octave, plus a short noise burst mixed in from the start. The wobble
// runs 26 times a second, about five swings of 18 % within the 0.2 s.
Buffer slimeHurt(Noise& n) {
  Phase p;
  Buffer out = render(0.2, [&](double t) {
    const double wobble = 1 + 0.18 * sine(t * 26);  // the jelly wobbles the pitch
    const double hz = glide(330, 170, t / 0.2) * wobble;
    // value() reads the phase just advanced, so the overtone stays locked an octave above.
    // Advancing again here would move the oscillator twice per sample.
    const double v = sine(p.advance(hz)) + 0.25 * sine(2 * p.value());
    // The short ramp starts the clip from zero; the checker rejects a one-shot whose first sample
    // is above 0.01.
    return v * std::min(1.0, t / 0.006) * decay(t, 0.06);
  });
  place(out, noiseBurst(n, 0.08, 900, 120, 0.003, 0.025), 0, 0.35);
  return out;
}

Buffer slimeDeath(Noise& n) {
  Buffer out;
  for (int k = 0; k < 3; ++k) {  // three bubbles, each lower, then the splat
    // The factors are 1, 0.78 and about 0.61, so the bubbles start near 560, 437 and 341 Hz.
    const double scale = std::pow(0.78, k);
    Phase p;
    Buffer blip = render(0.1, [&](double t) {
      return sine(p.advance(glide(560 * scale, 260 * scale, t / 0.08))) * std::min(1.0, t / 0.004) * decay(t, 0.035);
    });
    place(out, blip, 0.085 * k, 0.8);
  }
  LowPass lp(2200);
  // The cutoff is moved before each sample is filtered, so the noise gets duller as it fades. It
  // is placed at 0.24 s, just before the last bubble (0.17 to 0.27 s) ends.
  Buffer splat = render(0.3, [&](double t) {
    lp.set(glide(2200, 180, t / 0.3));
    return lp.step(n.white()) * std::min(1.0, t / 0.005) * decay(t, 0.09);
  });
  place(out, splat, 0.24, 1.1);
  place(out, thud(130, 55, 0.2, 0.1, 0.3), 0.24, 0.7);
  return out;
}

Buffer goblinHurt(Noise& n) {
  Phase p;
  LowPass lp(2600);
  HighPass hp(500);
  Buffer out = render(0.18, [&](double t) {
    const double x = t / 0.18;
    // Both glides meet at 920 Hz when x is 0.3, 0.054 s in, so the pitch turns without a jump.
    // Changing one 920 means changing the other.
    const double hz = x < 0.3 ? glide(650, 920, x / 0.3) : glide(920, 560, (x - 0.3) / 0.7);  // "yip!"
    const double v = 0.6 * saw(p.advance(hz)) + 0.4 * square(p.value(), 0.3);
    return hp.step(lp.step(v)) * std::min(1.0, t / 0.008) * decay(t, 0.06);
  });
  place(out, noiseBurst(n, 0.04, 4000, 1500, 0.002, 0.01), 0, 0.2);
  return out;
}

// The vibrato has its own phase, 13 swings a second of 5 %. The squared fade reaches zero at the
// end and is down to 0.09 at 0.42 s, where the thud and noise come in.
Buffer goblinDeath(Noise& n) {
  Phase p, vib;
  LowPass lp(3000);
  Buffer out = render(0.6, [&](double t) {
    const double x = t / 0.6;
    const double hz = glide(950, 190, x) * (1 + 0.05 * sine(vib.advance(13)));
    lp.set(glide(3200, 600, x));
    const double v = 0.7 * saw(p.advance(hz)) + 0.3 * square(p.value(), 0.3);
    return lp.step(v) * std::min(1.0, t / 0.01) * (1 - x) * (1 - x);
  });
  place(out, thud(160, 60, 0.12, 0.06, 0.2), 0.42, 0.6);
  place(out, noiseBurst(n, 0.15, 1200, 100, 0.003, 0.04), 0.42, 0.3);
  return out;
}

Buffer gruntHurt(Noise& n) {
  Buffer out = growl(135, 92, 0.25, 34, 1100, 500, 0.01, 0.08);
  place(out, noiseBurst(n, 0.12, 1600, 200, 0.005, 0.04), 0, 0.25);
  return out;
}

// The noise enters together with the growl, while the thud waits until 0.48 s, late in the fall.
Buffer gruntDeath(Noise& n) {
  Buffer out = growl(170, 55, 0.7, 28, 1500, 250, 0.02, 0.25);
  place(out, noiseBurst(n, 0.4, 900, 100, 0.02, 0.15), 0, 0.3);
  place(out, thud(85, 38, 0.15, 0.12, 0.3), 0.48, 0.9);  // the body hits the floor
  return out;
}

// Has no pitched voice of its own: the noise burst is the base, and the thud gives it some body.
Buffer mushroomHurt(Noise& n) {
  Buffer out = noiseBurst(n, 0.16, 5000, 1400, 0.004, 0.045);
  place(out, thud(240, 150, 0.05, 0.035, 0.12), 0, 0.7);
  return out;
}

Buffer mushroomDeath(Noise& n) {
  LowPass lp(4000);
  Buffer out = render(0.6, [&](double t) {  // the spores burst out and settle
    lp.set(glide(4500, 350, t / 0.6));
    return lp.step(n.white()) * std::min(1.0, t / 0.02) * decay(t, 0.16);
  });
  Phase p;
  // Placed at 0.02 s, it ends at 0.47 s, inside the 0.6 s of spore noise.
  Buffer deflate = render(0.45, [&](double t) {
    return triangle(p.advance(glide(420, 110, t / 0.45))) * std::min(1.0, t / 0.01) * decay(t, 0.14);
  });
  place(out, deflate, 0.02, 0.6);
  place(out, thud(200, 90, 0.06, 0.04, 0.12), 0, 0.6);
  return out;
}

}  // namespace synth
