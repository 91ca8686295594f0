// The two themes. The menu theme is an unhurried tune in A minor for browsing the shop; the
// level theme is a driving D minor march for holding the line. Both end on the dominant so
// the last bar leads straight back into the first when the music loops.
#include "themes.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "sequencer.h"

namespace synth {

namespace {

// Eighth-note arpeggio over a chord, up and down through its notes an octave above.
void arpeggiate(Song& song, Instrument inst, int bar, const std::vector<double>& notes, double velocity) {
  const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
  for (int i = 0; i < 8; ++i) {
    const double beat = bar * song.beatsPerBar + i * 0.5;
    song.notes.push_back({beat, 0.45, notes[order[i] % notes.size()] + 12, velocity * (i % 2 ? 0.75 : 1.0), inst});
  }
}

// A melody bar that does not fill exactly four beats would shift every bar after it.
void checkBar(double end, double expected, int bar) {
  if (end != expected) {
    std::fprintf(stderr, "melody bar %d ends on beat %g, not %g\n", bar + 1, end, expected);
    std::exit(2);
  }
}

}  // namespace

Buffer menuTheme() {
  Song song;
  song.bpm = 100;  // 13230 samples a beat at 22050 Hz: every note starts on a whole sample
  song.bars = 12;
  const std::string_view chords[] = {"A3 C4 E4", "F3 A3 C4", "C4 E4 G4", "G3 B3 D4", "A3 C4 E4", "F3 A3 C4",
                                     "D3 F3 A3", "E3 G#3 B3", "F3 A3 C4", "G3 B3 D4", "C4 E4 G4", "E3 G#3 B3"};
  const std::string_view melody[] = {
      "A4/1.5 C5/.5 E5/1 D5/1",   "C5/2 A4/1 F4/1",        "G4/1.5 A4/.5 C5/1 E5/1", "D5/3 -/1",
      "E5/1.5 D5/.5 C5/1 A4/1",   "C5/1 D5/1 C5/1 A4/1",   "F5/1.5 E5/.5 D5/1 A4/1", "G#4/2 B4/2",
      "A4/1 C5/1 F5/1 E5/1",      "D5/1 B4/1 G4/1 D5/1",   "E5/1.5 D5/.5 C5/1 G4/1", "B4/2 G#4/1 -/1"};
  for (int bar = 0; bar < song.bars; ++bar) {
    const std::vector<double> notes = chord(chords[bar]);
    const double top = bar * 4.0;
    for (double n : notes) song.notes.push_back({top, 3.8, n, 0.8, Instrument::pad});
    arpeggiate(song, Instrument::pluck, bar, notes, 0.7);
    const double root = notes[0] - 12;
    song.notes.push_back({top, 1.4, root, 1.0, Instrument::softBass});
    song.notes.push_back({top + 1.5, 0.4, root + 7, 0.7, Instrument::softBass});
    song.notes.push_back({top + 2, 1.8, root, 0.9, Instrument::softBass});
    checkBar(addMelody(song, Instrument::flute, top, melody[bar], bar < 4 ? 0.75 : 1.0), top + 4, bar);
    addDrumBar(song, Instrument::kick, bar, "x.......o.......", 0.6);
    addDrumBar(song, Instrument::hat, bar, "..o...x...o...x.", 0.8);
  }
  return renderSong(song, 0x4d454e55u);
}

Buffer levelTheme() {
  Song song;
  song.bpm = 126;  // 10500 samples a beat
  song.bars = 16;
  const std::string_view chords[] = {"D3 F3 A3", "D3 F3 A3", "Bb2 D3 F3", "C3 E3 G3", "D3 F3 A3",  "D3 F3 A3",
                                     "G2 Bb2 D3", "A2 C#3 E3", "Bb2 D3 F3", "C3 E3 G3", "D3 F3 A3",  "Bb2 D3 F3",
                                     "G2 Bb2 D3", "A2 C#3 E3", "D3 F3 A3",  "A2 C#3 E3"};
  const std::string_view melody[] = {
      "D5/.5 F5/.5 A5/1 G5/.5 F5/.5 E5/1", "F5/1 D5/1 A4/2",           "Bb4/.5 D5/.5 F5/1 E5/.5 D5/.5 C5/1",
      "E5/1.5 G5/.5 E5/1 C5/1",            "D5/.5 F5/.5 A5/1 C6/1 A5/1", "G5/.5 F5/.5 E5/1 D5/2",
      "Bb4/1 D5/1 G5/1 F5/.5 E5/.5",       "E5/2 C#5/1 A4/1",          "F5/1.5 D5/.5 Bb4/1 D5/1",
      "G5/1.5 E5/.5 C5/1 E5/1",            "A5/1 F5/1 D5/1 F5/1",      "D5/2 -/1 F5/.5 G5/.5",
      "A5/1 G5/1 F5/1 D5/1",               "E5/1 C#5/1 E5/1 G5/1",     "F5/1.5 E5/.5 D5/1 A4/1",
      "C#5/2 E5/1 -/1"};
  for (int bar = 0; bar < song.bars; ++bar) {
    const std::vector<double> notes = chord(chords[bar]);
    const double top = bar * 4.0;
    // Driving eighths on the root, jumping to the octave on the last off-beat of each half.
    const double root = notes[0] - 12;
    for (int i = 0; i < 8; ++i)
      song.notes.push_back({top + i * 0.5, 0.4, root + (i % 4 == 3 ? 12 : 0), i % 2 ? 0.75 : 1.0, Instrument::sawBass});
    if (bar >= 8)  // the second half opens up with a pad under the tune
      for (double n : notes) song.notes.push_back({top, 3.8, n + 12, 0.7, Instrument::pad});
    arpeggiate(song, Instrument::pluck, bar, notes, bar >= 8 ? 0.55 : 0.45);
    checkBar(addMelody(song, Instrument::squareLead, top, melody[bar], 1.0), top + 4, bar);
    addDrumBar(song, Instrument::kick, bar, "x.....x...x.....", 1.0);
    addDrumBar(song, Instrument::snare, bar, bar == 15 ? "....x.....o.xoxo" : "....x.......x...", 1.0);
    addDrumBar(song, Instrument::hat, bar, "x.o.x.o.x.o.x.o.", 1.0);
  }
  return renderSong(song, 0x4c56454cu);
}

}  // namespace synth
