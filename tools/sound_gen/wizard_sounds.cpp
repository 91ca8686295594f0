// The player's side: the four elemental shots, summoning and teleporting, the deaths of
// wizards and the mana generator, and the Summoner's grunt when it is hit. Shots play once a
// second per wizard, so they are short and sit a little below the rest.
#include <cmath>

#include "effects.h"
#include "voices.h"

namespace synth {

Buffer wizardDeath(Noise& n) {
  Buffer out = noiseBurst(n, 0.25, 2600, 200, 0.004, 0.07);  // the poof
  const double notes[] = {76, 72, 69, 64};                    // E5 C5 A4 E4: the spell falls apart
  for (int k = 0; k < 4; ++k) place(out, bell(midiHz(notes[k]), 0.4, 0.16, 1.2), 0.05 + 0.11 * k, 0.55);
  return out;
}

Buffer summonerHurt(Noise& n) {
  Phase p;
  LowPass lp(1300);
  HighPass hp(150);
  Buffer out = render(0.24, [&](double t) {  // "oof"
    const double hz = glide(210, 140, t / 0.24);
    return hp.step(lp.step(square(p.advance(hz), 0.35))) * std::min(1.0, t / 0.01) * decay(t, 0.07);
  });
  place(out, noiseBurst(n, 0.1, 2000, 300, 0.005, 0.03), 0, 0.25);
  return out;
}

Buffer manaGeneratorDeath(Noise& n) {
  Buffer out = noiseBurst(n, 0.6, 800, 40, 0.004, 0.18);  // the bang
  Phase p;
  LowPass lp(1400);
  Buffer hum = render(0.85, [&](double t) {  // the power winding down
    lp.set(glide(1400, 200, t / 0.85));
    return lp.step(square(p.advance(glide(230, 50, t / 0.7)), 0.4)) * std::min(1.0, t / 0.01) * decay(t, 0.3);
  });
  place(out, hum, 0, 0.5);
  place(out, crackle(n, 0.7, 0.45, 0.006, 2000, 0.25), 0.03, 0.6);
  return out;
}

Buffer manaGeneratorPlace(Noise& n) {
  Buffer out = thud(120, 55, 0.08, 0.07, 0.2);  // set down
  place(out, noiseBurst(n, 0.05, 3000, 400, 0.001, 0.012), 0, 0.4);
  Phase p, q;
  LowPass lp(1500);
  Buffer hum = render(0.4, [&](double t) {  // and switched on
    const double hz = glide(110, 220, t / 0.25);
    const double amp = std::min(1.0, t / 0.1) * (1 - t / 0.4);
    return lp.step(0.6 * saw(p.advance(hz)) + 0.4 * sine(q.advance(hz * 2))) * amp;
  });
  place(out, hum, 0.08, 0.45);
  return out;
}

Buffer shotArcane(Noise& n) {
  Phase carrier, mod;
  Buffer out = render(0.26, [&](double t) {
    const double hz = glide(620, 1240, t / 0.12);
    const double index = 0.5 + 2.5 * decay(t, 0.05);
    const double m = sine(mod.advance(hz * 1.5)) * index;
    return sine(carrier.advance(hz) + m / (2 * kPi)) * std::min(1.0, t / 0.004) * decay(t, 0.07);
  });
  place(out, noiseBurst(n, 0.06, 9000, 5000, 0.002, 0.02), 0, 0.25);
  return out;
}

Buffer shotFire(Noise& n) {
  LowPass lp(600);
  HighPass hp(250);
  Buffer out = render(0.38, [&](double t) {  // the whoosh opens and closes like a flame
    const double x = t / 0.38;
    lp.set(x < 0.3 ? glide(600, 3200, x / 0.3) : glide(3200, 700, (x - 0.3) / 0.7));
    const double amp = t < 0.04 ? t / 0.04 : decay(t - 0.04, 0.1);
    return hp.step(lp.step(n.white())) * amp;
  });
  place(out, thud(110, 70, 0.2, 0.09, 0.3), 0, 0.5);
  place(out, crackle(n, 0.3, 0.25, 0.004, 3000, 0.1), 0.02, 0.35);
  return out;
}

Buffer shotIce(Noise& n) {
  Buffer out = bell(1568, 0.3, 0.1, 0.8, 3.7);  // G6, with glassy partials above it
  place(out, bell(2349, 0.25, 0.07, 0.6, 2.1), 0.01, 0.5);
  place(out, bell(3136, 0.2, 0.05, 0.4, 1.4), 0.02, 0.35);
  place(out, noiseBurst(n, 0.08, 10000, 5000, 0.001, 0.025), 0, 0.3);  // the frost
  return out;
}

Buffer shotLightning(Noise& n) {
  Buffer out = crackle(n, 0.26, 0.6, 0.003, 1500, 0.07);
  Phase p;
  LowPass lp(4000);
  Buffer zap = render(0.2, [&](double t) {
    return lp.step(square(p.advance(glide(1500, 240, t / 0.12)), 0.5)) * std::min(1.0, t / 0.002) * decay(t, 0.05);
  });
  place(out, zap, 0, 0.35);
  return out;
}

namespace {

// A rising arpeggio of bells over a swelling sweep, with a little shimmer on top.
Buffer sparkleUp(Noise& n, const double* notes, int count, double brightness) {
  Phase sweep;
  Buffer out = render(0.55, [&](double t) {
    return sine(sweep.advance(glide(300, 900, t / 0.45))) * std::sin(kPi * std::min(1.0, t / 0.55)) * 0.25;
  });
  for (int k = 0; k < count; ++k) place(out, bell(midiHz(notes[k]), 0.35, 0.13, brightness), 0.07 * k, 0.5);
  place(out, noiseBurst(n, 0.4, 10000, 6000, 0.15, 0.12), 0.05, 0.25);
  return out;
}

}  // namespace

Buffer summon(Noise& n) {
  const double notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  return sparkleUp(n, notes, 4, 1.2);
}

Buffer summonAlt(Noise& n) {
  const double notes[] = {67, 72, 76, 79};  // G4 C5 E5 G5
  return sparkleUp(n, notes, 4, 2.0);
}

Buffer teleport(Noise& n) {
  Phase p, vib;
  Buffer out = render(0.48, [&](double t) {  // up and away, then down and in
    const double x = t / 0.48;
    const double base = x < 0.5 ? glide(300, 1800, x / 0.5) : glide(1800, 420, (x - 0.5) / 0.5);
    const double hz = base * (1 + 0.06 * x * sine(vib.advance(24)));
    return sine(p.advance(hz)) * std::sin(kPi * x);
  });
  LowPass lp(2000);
  HighPass hp(800);
  Buffer whoosh = render(0.48, [&](double t) { return hp.step(lp.step(n.white())) * std::sin(kPi * t / 0.48); });
  place(out, whoosh, 0, 0.4);
  return out;
}

}  // namespace synth
