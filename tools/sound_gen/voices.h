#pragma once
// Small ready-made voices that several effects share: bells, thuds, filtered noise bursts,
// crackle and growls. Each returns a finished, enveloped buffer that starts and ends silent.
#include "synth.h"

namespace synth {

// FM bell: a sine carrier with an inharmonic modulator whose depth dies away faster than the
// tone, so the strike is bright and the ring pure.
Buffer bell(double hz, double seconds, double tau, double brightness = 1.5, double ratio = 3.5);
// A sine falling from one pitch to another over `sweep` seconds: kicks, stomps, pops.
Buffer thud(double fromHz, double toHz, double sweep, double tau, double seconds);
// Noise through a low pass and a high pass, under an attack and an exponential decay.
Buffer noiseBurst(Noise& noise, double seconds, double lowPassHz, double highPassHz, double attack, double tau);
// Noise switched on and off in short random segments: sparks and electricity.
Buffer crackle(Noise& noise, double seconds, double density, double segment, double highPassHz, double tau);
// A rough saw voice (amplitude wobble at `roughHz`) sliding in pitch with a closing filter.
Buffer growl(double fromHz, double toHz, double seconds, double roughHz, double lpFrom, double lpTo, double attack,
             double tau);

// Mixes src into dst starting at `seconds`, growing dst if src runs past its end.
void place(Buffer& dst, const Buffer& src, double seconds, double gain);

}  // namespace synth
