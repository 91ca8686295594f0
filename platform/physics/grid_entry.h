#pragma once
// One collider as the grid lists it in a cell.
#include <cstdint>

#include "platform/physics/box_math.h"
#include "platform/physics/physics_world.h"

namespace engine {

struct GridEntry {
  Aabb box;
  std::uint32_t index = 0;  // collider slot in the world
  std::uint8_t layer = 0;
  bool trigger = false;     // lets the contact pass skip pairs of solids without a lookup
  bool inMask(LayerMask mask) const { return (mask >> layer) & 1u; }
};
static_assert(sizeof(GridEntry) == 32, "two entries per cache line");

}  // namespace engine
