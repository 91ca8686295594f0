// Interface sounds: taps, panels, the gem pick-up, the three result stars and the two jingles.
// They are bright and clean so they cut through the battle without sounding like it.
#include <cmath>

#include "effects.h"
#include "voices.h"

namespace synth {

Buffer gem(Noise& n) {
  Buffer out = bell(midiHz(83), 0.2, 0.07, 1.0, 2.0);  // B5, then up a fourth to E6
  place(out, bell(midiHz(88), 0.3, 0.12, 1.0, 2.0), 0.075, 0.9);
  place(out, noiseBurst(n, 0.15, 11000, 7000, 0.01, 0.05), 0.07, 0.15);
  return out;
}

namespace {

// The result stars ring a rising triad: C6, E6, G6 for the first, second and third.
Buffer star(Noise& n, double note) {
  Buffer out = bell(midiHz(note), 0.5, 0.18, 1.6, 3.5);
  place(out, bell(midiHz(note + 12), 0.35, 0.1, 0.8, 2.0), 0.0, 0.3);
  place(out, noiseBurst(n, 0.3, 11000, 6000, 0.02, 0.08), 0.01, 0.18);
  return out;
}

// A tone with a soft pluck attack and a low pass, used for the jingles' melodies.
Buffer brass(double hz, double seconds, double vibrato) {
  Phase p, q;
  LowPass lp(800);
  return render(seconds, [&](double t) {
    const double bloom = std::min(1.0, t / 0.06);
    lp.set(700 + 2300 * bloom * decay(t, 0.5));
    const double f = hz * (1 + vibrato * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5.5 * t));
    const double v = 0.6 * square(p.advance(f), 0.3) + 0.4 * saw(q.advance(f * 1.003));
    const double amp = bloom * std::min(1.0, (seconds - t) / 0.08);
    return lp.step(v) * amp;
  });
}

Buffer pad(const double* notes, int count, double seconds) {
  Buffer out = render(seconds, [](double) { return 0.0; });
  for (int k = 0; k < count; ++k) {
    Phase p;
    Buffer v = render(seconds, [&](double t) {
      return triangle(p.advance(midiHz(notes[k]))) * std::min(1.0, t / 0.05) * std::min(1.0, (seconds - t) / 0.3);
    });
    place(out, v, 0, 1.0 / count);
  }
  return out;
}

Buffer blip(double hz, double seconds, double tau) {
  Phase p;
  return render(seconds, [&](double t) {
    return (0.7 * sine(p.advance(hz)) + 0.3 * triangle(p.value())) * std::min(1.0, t / 0.003) * decay(t, tau);
  });
}

Buffer swish(Noise& n, double fromHz, double toHz, double seconds) {
  LowPass lp(fromHz);
  HighPass hp(400);
  return render(seconds, [&](double t) {
    lp.set(glide(fromHz, toHz, t / seconds));
    return hp.step(lp.step(n.white())) * std::sin(kPi * t / seconds);
  });
}

}  // namespace

Buffer star1(Noise& n) { return star(n, 84); }
Buffer star2(Noise& n) { return star(n, 88); }
Buffer star3(Noise& n) { return star(n, 91); }

Buffer win(Noise& n) {
  // C5 E5 G5, then C6 held over a C major chord, and a sparkle at the end.
  Buffer out;
  const double run[] = {72, 76, 79};
  for (int k = 0; k < 3; ++k) place(out, brass(midiHz(run[k]), 0.16, 0.0), 0.13 * k, 0.7);
  place(out, brass(midiHz(84), 1.05, 0.012), 0.39, 0.8);
  const double chord[] = {60, 64, 67, 72};
  place(out, pad(chord, 4, 1.1), 0.39, 0.6);
  place(out, bell(midiHz(96), 0.6, 0.2, 1.2), 0.45, 0.25);
  place(out, noiseBurst(n, 0.6, 11000, 6000, 0.05, 0.2), 0.45, 0.12);
  return out;
}

Buffer lose(Noise& n) {
  // The sagging "wah, wah, wah, waaah": G4, F#4, F4, then a long E4 that droops.
  Buffer out;
  const double fall[] = {67, 66, 65};
  for (int k = 0; k < 3; ++k) place(out, brass(midiHz(fall[k]), 0.26, 0.0), 0.28 * k, 0.7);
  Buffer last = brass(midiHz(64), 0.7, 0.03);
  place(out, last, 0.84, 0.75);
  const double chord[] = {48, 55, 63};  // C minor underneath
  place(out, pad(chord, 3, 1.5), 0.0, 0.35);
  place(out, noiseBurst(n, 0.2, 600, 60, 0.01, 0.06), 0.84, 0.15);
  return out;
}

Buffer tap(Noise& n) {
  Buffer out = blip(1150, 0.07, 0.014);
  place(out, noiseBurst(n, 0.01, 9000, 3000, 0.0005, 0.002), 0, 0.3);
  return out;
}

Buffer menuOpen(Noise& n) {
  Buffer out = blip(660, 0.12, 0.04);  // up a fifth: the panel arrives
  place(out, blip(990, 0.14, 0.05), 0.07, 0.9);
  place(out, swish(n, 800, 5000, 0.18), 0, 0.2);
  return out;
}

Buffer menuClose(Noise& n) {
  Buffer out = blip(990, 0.12, 0.04);  // and down again: it leaves
  place(out, blip(660, 0.14, 0.05), 0.07, 0.9);
  place(out, swish(n, 5000, 800, 0.18), 0, 0.2);
  return out;
}

Buffer wizardSelect(Noise& n) {
  // A woody pluck, lower and rounder than the menu tap, so choosing a wizard feels solid.
  Phase p;
  LowPass lp(2600);
  Buffer out = render(0.12, [&](double t) {
    const double hz = t < 0.01 ? glide(640, 523, t / 0.01) : 523;
    const double v = triangle(p.advance(hz)) + 0.35 * sine(2 * p.value());
    return lp.step(v) * std::min(1.0, t / 0.002) * decay(t, 0.035);
  });
  place(out, noiseBurst(n, 0.012, 5000, 1500, 0.0005, 0.003), 0, 0.35);
  return out;
}

}  // namespace synth
