/*
 * Turns tunes written as text into a buffer of audio. addMelody and addDrumBar parse their strings
 * and append notes to a Song, timed in beats; renderSong later converts beats to samples, has
 * voiceFor make each note and mixes it in at its instrument's gain. Set beatsPerBar before adding
 * drums, because addDrumBar uses it at once, whereas the tempo only matters when rendering. One
 * noise source serves the whole song in list order, so reordering the notes changes the noise they
 * get.
 */
#include "sequencer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "voices.h"

namespace synth {

// Gives the MIDI number of a name such as "A4": 12 * (4 + 1) + 9 = 69. "Bb3" is 48 + 11 - 1 = 58.
// A name that does not start with a capital A to G ends the program with status 2.
double noteNumber(std::string_view name) {
  // Indexed from A, but counted in semitones above C, where the octave number changes; that is why
  // A and B hold the largest values.
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') {
    std::fprintf(stderr, "bad note '%.*s'\n", static_cast<int>(name.size()), name.data());
    std::exit(2);
  }
  int n = kSemitone[name[0] - 'A'];
  std::size_t at = 1;
  // Sharps and flats add up, and the loop leaves at on the first character of the octave.
  for (; at < name.size() && (name[at] == '#' || name[at] == 'b'); ++at) n += name[at] == '#' ? 1 : -1;
  const int octave = std::atoi(std::string(name.substr(at)).c_str());
  return 12 * (octave + 1) + n;
}

namespace {

// Splits on any run of whitespace. The results are views into text, so they must not outlive it.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    std::size_t end = at;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    // Trailing spaces leave nothing between at and end. Without this check an empty word would get
    // through, and addMelody reads w[0].
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

}  // namespace

// "A3 C4 E4" gives 57, 60, 64.
std::vector<double> chord(std::string_view names) {
  std::vector<double> out;
  for (std::string_view w : words(names)) out.push_back(noteNumber(w));
  return out;
}

double addMelody(Song& song, Instrument instrument, double beat, std::string_view line, double velocity) {
  for (std::string_view w : words(line)) {
    const std::size_t slash = w.find('/');
    const double beats = std::atof(std::string(w.substr(slash + 1)).c_str());
    if (w[0] != '-') song.notes.push_back({beat, beats, noteNumber(w.substr(0, slash)), velocity, instrument});
    beat += beats;
  }
  return beat;
}

// Each character is a quarter of a beat: x is a full hit, o a softer one at 0.55, and anything
// else is silent. Characters past the sixteenth are ignored. Bars count from 0, so with four beats
// to a bar, step 6 of bar 2 falls on beat 9.5.
void addDrumBar(Song& song, Instrument drum, int bar, std::string_view steps, double velocity) {
  for (std::size_t i = 0; i < steps.size() && i < 16; ++i) {
    if (steps[i] != 'x' && steps[i] != 'o') continue;
    const double beat = bar * song.beatsPerBar + i * 0.25;
    // The pitch of 0 is a filler: voiceFor's drum cases use neither pitch nor length.
    song.notes.push_back({beat, 0.25, 0, steps[i] == 'x' ? velocity : velocity * 0.55, drum});
  }
}

namespace {

Buffer padVoice(double hz, double gate) {
  const Adsr env{0.25, 0.3, 0.75, 0.6};
  Phase a, b, c;
  LowPass lp(1100);
  return render(gate + env.release, [&](double t) {
    // The outer saws are 0.35 % sharp and flat, about 441.5 and 438.5 Hz around 440, which makes
    // the pad shimmer. Dividing by 3 keeps the sum in the range of one saw.
    const double v = saw(a.advance(hz)) + saw(b.advance(hz * 1.0035)) + saw(c.advance(hz * 0.9965));
    return lp.step(v / 3) * env.at(t, gate);
  });
}

Buffer pluckVoice(double hz, double gate) {
  Phase p;
  LowPass lp(4000);
  const double length = gate + 0.08;
  return render(length, [&](double t) {
    lp.set(900 + 3100 * decay(t, 0.08));
    const double v = triangle(p.advance(hz)) + 0.3 * square(p.value(), 0.25);
    // Falls from 1 at the gate to 0 at 0.08 s after it, so a short note still ends in silence
    // although its decay has not run out.
    const double release = t < gate ? 1.0 : 1 - (t - gate) / 0.08;
    return lp.step(v) * std::min(1.0, t / 0.003) * decay(t, 0.25) * release;
  });
}

Buffer fluteVoice(double hz, double gate, Noise& n) {
  const Adsr env{0.03, 0.1, 0.8, 0.12};
  Phase p;
  LowPass breath(2500);
  return render(gate + env.release, [&](double t) {
    // The vibrato, 0.5 % at 5 Hz, grows in over the first 0.3 s, so a note starts on its plain
    // pitch.
    const double vib = 1 + 0.005 * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5 * t);
    const double v = sine(p.advance(hz * vib)) + 0.25 * triangle(p.value()) + 0.06 * breath.step(n.white());
    return v * env.at(t, gate);
  });
}

Buffer squareLeadVoice(double hz, double gate) {
  const Adsr env{0.01, 0.1, 0.7, 0.1};
  Phase p;
  LowPass lp(2800);
  return render(gate + env.release, [&](double t) {
    const double vib = 1 + 0.006 * std::min(1.0, t / 0.25) * std::sin(2 * kPi * 5.5 * t);
    return lp.step(square(p.advance(hz * vib), 0.25)) * env.at(t, gate);
  });
}

Buffer softBassVoice(double hz, double gate) {
  const Adsr env{0.01, 0.2, 0.7, 0.08};
  Phase p;
  return render(gate + env.release, [&](double t) {
    return (sine(p.advance(hz)) + 0.3 * triangle(p.value())) * env.at(t, gate);
  });
}

Buffer sawBassVoice(double hz, double gate) {
  const Adsr env{0.005, 0.1, 0.8, 0.05};
  Phase p;
  LowPass lp(1600);
  return render(gate + env.release, [&](double t) {
    // The filter opens bright and closes towards 400 Hz, giving each bass note a sharp front.
    lp.set(400 + 1200 * decay(t, 0.12));
    return lp.step(saw(p.advance(hz)) + 0.5 * sine(p.value())) * env.at(t, gate);
  });
}

Buffer snareVoice(Noise& n) {
  Buffer out = noiseBurst(n, 0.25, 8000, 1200, 0.001, 0.08);
  place(out, thud(200, 180, 0.05, 0.05, 0.2), 0, 0.6);
  return out;
}

// Sets the balance between instruments; renderSong multiplies it by the note's own velocity.
double gainOf(Instrument i) {
  switch (i) {
    case Instrument::pad: return 0.16;
    case Instrument::pluck: return 0.2;
    case Instrument::flute: return 0.28;
    case Instrument::squareLead: return 0.2;
    case Instrument::softBass: return 0.42;
    case Instrument::sawBass: return 0.3;
    case Instrument::kick: return 0.55;
    case Instrument::snare: return 0.3;
    case Instrument::hat: return 0.1;
  }
  return 0;
}

// The gate is how long the note is held, in seconds: half a beat at 120 bpm is 0.25 s. Most
// pitched voices add their release after it, so the buffer outlasts the note.
Buffer voiceFor(const Note& note, double secondsPerBeat, Noise& n) {
  const double hz = midiHz(note.midi);
  const double gate = note.beats * secondsPerBeat;
  switch (note.instrument) {
    case Instrument::pad: return padVoice(hz, gate);
    case Instrument::pluck: return pluckVoice(hz, gate);
    case Instrument::flute: return fluteVoice(hz, gate, n);
    case Instrument::squareLead: return squareLeadVoice(hz, gate);
    case Instrument::softBass: return softBassVoice(hz, gate);
    case Instrument::sawBass: return sawBassVoice(hz, gate);
    case Instrument::kick: return thud(150, 45, 0.08, 0.16, 0.35);
    case Instrument::snare: return snareVoice(n);
    case Instrument::hat: return noiseBurst(n, 0.08, 11000, 7000, 0.0005, 0.022);
  }
  return {};
}

}  // namespace

// The same song and seed give the same noise. The song needs a length above zero, since the start
// positions are taken modulo the buffer size.
Buffer renderSong(const Song& song, std::uint32_t seed) {
  Noise n(seed);
  const double secondsPerBeat = 60.0 / song.bpm;
  Buffer out(static_cast<std::size_t>(std::lround(song.seconds() * kRate)), 0.0f);
  for (const Note& note : song.notes) {
    // A note that starts at or past the end comes round to the beginning: in a 16-beat song, beat
    // 17 lands on beat 1.
    const auto at = static_cast<std::size_t>(std::lround(note.beat * secondsPerBeat * kRate));
    mixInto(out, voiceFor(note, secondsPerBeat, n), at % out.size(), gainOf(note.instrument) * note.velocity, true);
  }
  // Runs last because it must see the full mix.
  removeDc(out);
  return out;
}

}  // namespace synth
