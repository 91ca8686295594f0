// Mama Boss: everything lower, longer and heavier than the small enemies, so her moves read
// as events over the din of a wave.
#include <cmath>

#include "effects.h"
#include "voices.h"

namespace synth {

Buffer bossHurt(Noise& n) {
  Buffer out = growl(95, 68, 0.34, 24, 800, 350, 0.01, 0.11);
  place(out, thud(70, 45, 0.1, 0.08, 0.2), 0, 0.6);
  place(out, noiseBurst(n, 0.12, 1200, 150, 0.004, 0.04), 0, 0.25);
  return out;
}

Buffer bossDeath(Noise& n) {
  Buffer out = growl(150, 34, 0.95, 22, 1300, 180, 0.02, 0.35);
  LowPass lp(220);
  Buffer rumble = render(0.95, [&](double t) {
    return lp.step(n.white()) * std::min(1.0, t / 0.1) * (1 - t / 0.95);
  });
  place(out, rumble, 0, 1.2);
  place(out, thud(75, 30, 0.2, 0.14, 0.35), 0.58, 0.9);
  return out;
}

Buffer bossLaugh(Noise& n) {
  // "Ha, ha, ha, haa": four syllables, each a reedy voice through a vowel-ish band, falling.
  Buffer out;
  const double pitch[] = {165, 155, 145, 128};
  const double length[] = {0.15, 0.15, 0.15, 0.28};
  for (int k = 0; k < 4; ++k) {
    Phase p;
    LowPass lp(1500);
    HighPass hp(350);
    const double len = length[k];
    Buffer syllable = render(len, [&](double t) {
      const double hz = pitch[k] * glide(1.0, 0.88, t / len) * (1 + 0.02 * std::sin(2 * kPi * 7 * t));
      const double v = 0.6 * saw(p.advance(hz)) + 0.4 * square(p.value(), 0.2);
      const double amp = std::min(1.0, t / 0.015) * std::pow(1 - t / len, 1.5);
      return hp.step(lp.step(v)) * amp;
    });
    place(out, noiseBurst(n, 0.05, 3000, 800, 0.005, 0.015), 0.19 * k, 0.35);  // the "h"
    place(out, syllable, 0.19 * k + 0.01, 1.0);
  }
  return out;
}

Buffer bossStomp(Noise& n) {
  Buffer out = thud(72, 27, 0.3, 0.2, 0.6);
  place(out, noiseBurst(n, 0.45, 320, 30, 0.002, 0.13), 0, 0.8);
  place(out, noiseBurst(n, 0.02, 8000, 2000, 0.0005, 0.004), 0, 0.4);  // the impact click
  place(out, crackle(n, 0.45, 0.2, 0.008, 1200, 0.18), 0.06, 0.3);     // rattling stones
  return out;
}

Buffer bossProjectile(Noise& n) {
  Phase carrier, mod;
  Buffer out = render(0.44, [&](double t) {
    const double x = t / 0.44;
    const double hz = glide(230, 105, x);
    const double m = sine(mod.advance(hz * 0.5)) * 4 * (1 - 0.6 * x);
    const double amp = t < 0.03 ? t / 0.03 : decay(t - 0.03, 0.14);
    return sine(carrier.advance(hz) + m / (2 * kPi)) * amp;
  });
  LowPass lp(2500);
  Buffer whoosh = render(0.4, [&](double t) {
    lp.set(glide(2500, 400, t / 0.4));
    return lp.step(n.white()) * std::sin(kPi * t / 0.4);
  });
  place(out, whoosh, 0, 0.4);
  return out;
}

Buffer bossSummon(Noise& n) {
  // A dark chord (A, C, E flat: diminished) swelling and rising a little as the minions come.
  const double notes[] = {45, 48, 51, 57};
  Buffer out = render(0.84, [&](double) { return 0.0; });
  for (double note : notes) {
    Phase p, q;
    LowPass lp(700);
    Buffer voice = render(0.84, [&](double t) {
      const double hz = midiHz(note) * glide(1.0, 1.06, t / 0.84);
      const double trem = 0.75 + 0.25 * std::sin(2 * kPi * 8 * t);
      const double amp = std::min(1.0, t / 0.3) * std::min(1.0, (0.84 - t) / 0.25);
      return lp.step(saw(p.advance(hz)) + saw(q.advance(hz * 1.006))) * trem * amp;
    });
    place(out, voice, 0, 0.3);
  }
  HighPass hp(600);
  LowPass lp(1500);
  Buffer rise = render(0.8, [&](double t) {
    lp.set(glide(800, 5000, t / 0.8));
    return hp.step(lp.step(n.white())) * std::pow(t / 0.8, 2) * std::min(1.0, (0.8 - t) / 0.05);
  });
  place(out, rise, 0, 0.35);
  return out;
}

}  // namespace synth
