#include "platform/audio/voice.h"

#include <cmath>

namespace engine {

bool Voice::wrapAround() {
  position = std::fmod(position, clip->length);
  return true;
}

}  // namespace engine
