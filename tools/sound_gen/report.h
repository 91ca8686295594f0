#pragma once
// The checker: reads every clip back from disk and prints its length, peak and RMS, then flags
// what would sound wrong in the game: clipping, silence, a click at a one-shot's ends, a seam in
// a loop, a length out of range, or a level that stands out from the rest.
#include <filesystem>

namespace synth {

// Returns the number of problems found (0 when every clip passes).
int report(const std::filesystem::path& soundsDir);

}  // namespace synth
