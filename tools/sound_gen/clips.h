#pragma once
// Every clip the game ships: where it goes under Sounds/, what kind of sound it is (which
// decides the checks it must pass) and the level it is set to.
#include <vector>

#include "synth.h"

namespace synth {

enum class Kind {
  effect,  // a one-shot of 0.05 to 1 s, silent at both ends
  jingle,  // the win and lose tunes, up to 2 s
  music,   // a looping theme of 20 to 40 s
};

struct ClipRecipe {
  const char* group;  // folder under Sounds/
  const char* name;   // file name without ".wav"
  Kind kind;
  Buffer (*make)(Noise&);
  double level;  // dBFS: peak for effects and jingles, RMS for music
};

const std::vector<ClipRecipe>& clips();

}  // namespace synth
