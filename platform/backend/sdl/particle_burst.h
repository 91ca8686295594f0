#pragma once
// How a particle effect looks while it lives: a ring of small squares that flies outward and
// fades, in the plane facing the camera. Only geometry from the effect's age, so drawing it
// never touches the game (no random draws, no state).
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct BurstPiece {
  Vec2 offset;     // from the effect's centre, world units along the camera's right and up
  float halfSize;  // world units
  float alpha;     // 0..1
};

// The pieces `age` seconds into an effect of `lifetime` seconds (none once it is over).
// `turn` sets the ring's starting angle so that effects side by side do not look stamped.
std::vector<BurstPiece> burstPieces(float age, float lifetime, float scale, int turn);

}  // namespace engine
