#pragma once
// A small sequencer for the two themes: notes on a beat grid, a handful of instruments, and a
// renderer that treats the song as a ring, so a note still ringing at the end of the last bar
// carries on into the first and the loop has no seam.
#include <cstdint>
#include <string_view>
#include <vector>

#include "synth.h"

namespace synth {

enum class Instrument { pad, pluck, flute, squareLead, softBass, sawBass, kick, snare, hat };

struct Note {
  double beat = 0;   // start, in beats from the top of the song
  double beats = 1;  // how long the key is held
  double midi = 60;
  double velocity = 1;
  Instrument instrument = Instrument::pluck;
};

struct Song {
  double bpm = 120;
  int bars = 8;
  int beatsPerBar = 4;
  std::vector<Note> notes;
  double seconds() const { return bars * beatsPerBar * 60.0 / bpm; }
};

// "C#4" -> 61; "Bb3" -> 58.
double noteNumber(std::string_view name);
// "A3 C4 E4" -> the three note numbers.
std::vector<double> chord(std::string_view names);
// A line of "NOTE/BEATS" tokens from `beat` on; "-/BEATS" is a rest. Returns the beat after it.
double addMelody(Song& song, Instrument instrument, double beat, std::string_view line, double velocity);
// One bar of a drum on a sixteen-step grid: 'x' a full hit, 'o' a soft one, anything else rest.
void addDrumBar(Song& song, Instrument drum, int bar, std::string_view steps, double velocity);

// Renders the song as a ring of exactly seconds() long, each instrument at its own gain.
Buffer renderSong(const Song& song, std::uint32_t seed);

}  // namespace synth
