/*
 * Wraps a looping voice's position: 2.5 s in a 2 s clip becomes 0.5 s.
 */
#include "platform/audio/voice.h"

#include <cmath>

namespace engine {

bool Voice::wrapAround() {
  position = std::fmod(position, length);
  return true;
}

}  // namespace engine
