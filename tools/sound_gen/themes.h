#pragma once
// The looping music: each buffer is one whole turn of its theme, seamless end to start.
#include "synth.h"

namespace synth {

Buffer menuTheme();
Buffer levelTheme();

}  // namespace synth
