#include "platform/audio/voice.h"

#include <cmath>

namespace engine {

bool Voice::advance(float clipSeconds, bool loop) {
  if (!playable(clip)) return false;
  if (paused) return true;
  position += clipSeconds;
  if (position < clip->length) return true;
  if (!loop) return false;
  position = std::fmod(position, clip->length);
  return true;
}

}  // namespace engine
