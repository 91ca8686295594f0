#include "game/field/field_cell.h"

#include <cmath>

namespace {

// Halves to even, spelled out so it does not hang on the floating-point rounding mode.
float roundHalfEven(float v) {
  const float whole = std::floor(v);
  const float rest = v - whole;  // exact for any float a floor can sit at
  if (rest < 0.5f) return whole;
  if (rest > 0.5f) return whole + 1;
  return std::fmod(whole, 2.0f) == 0 ? whole : whole + 1;
}

}  // namespace

engine::Vec3 snapToCell(engine::Vec3 p) {
  return {std::floor(p.x) + 0.5f, roundHalfEven(p.y) + 0.5f, std::floor(p.z) + 0.5f};
}
