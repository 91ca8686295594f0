#pragma once
// A unit's own axes, for the moves and looks every unit makes every frame. Units stand on the
// field unrotated and mostly at the root of the scene, and then their own axes are the
// world's: turning a direction through the identity quaternion costs a couple of dozen float
// operations per call and gives back the very same bits, so those are skipped.
//
// "The very same bits": with a rotation whose vector part is zero (either sign) and w = 1,
// Quat::rotate(v) adds only zeros to each component of v. That leaves every finite non-zero
// component as it is and keeps +0 at +0; only a -0 could come back as +0, and infinities and
// NaNs pick up NaNs on the way. Directions with such components take the quaternion as before.
#include <bit>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace own_axes_detail {
// The tests on the bits, ORed and ANDed together: a handful of integer steps where the float
// comparisons would each be a pair of branches.
inline std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }
// Finite and not -0.
inline bool unchangedByIdentity(float c) {
  const std::uint32_t b = bitsOf(c);
  return ((b & 0x7f800000u) != 0x7f800000u) & (b != 0x80000000u);
}
// A rotation whose vector part is zero (either sign) and whose w is 1.
inline bool identity(engine::Quat q) {
  return (((bitsOf(q.x) | bitsOf(q.y) | bitsOf(q.z)) & 0x7fffffffu) == 0) & (bitsOf(q.w) == bitsOf(1.0f));
}
// Whether t's own axes are the world's (what `localRotation() == Quat{}` says of a root) and v
// comes through them bit for bit.
inline bool passesStraight(const engine::Transform& t, engine::Vec3 v) {
  if (t.parent()) return false;
  return identity(t.localRotation()) & unchangedByIdentity(v.x) & unchangedByIdentity(v.y) & unchangedByIdentity(v.z);
}
// The quaternion's way, kept out of line so the straight way stays small.
engine::Vec3 turnedDirection(const engine::Transform& t, engine::Vec3 v);
void turnedStep(engine::Transform& t, engine::Vec3 delta);
}  // namespace own_axes_detail

// t.transformDirection(v), exactly.
inline engine::Vec3 ownDirection(const engine::Transform& t, engine::Vec3 v) {
  return own_axes_detail::passesStraight(t, v) ? v : own_axes_detail::turnedDirection(t, v);
}

// t.translateLocal(delta), exactly.
inline void stepOwnAxes(engine::Transform& t, engine::Vec3 delta) {
  if (own_axes_detail::passesStraight(t, delta)) t.translateWorld(delta);
  else own_axes_detail::turnedStep(t, delta);
}

// t.translateLocal(direction * scale), exactly: a shot's flight, every shot every frame. Shots
// fly along z: with a direction whose x and y are +0 and a scale that is +0 or positive and
// finite, the step's x and y come out +0, which the quaternion leaves as they are, so only
// its z is left to test; and adding that +0 to x and y is all the step does to them, so the
// usual flight works out z alone and never makes the whole step. Other directions and
// scales have each component tested as above.
inline void stepOwnAxes(engine::Transform& t, engine::Vec3 direction, float scale) {
  using namespace own_axes_detail;
  // Below the bits of +infinity: +0 up to the largest finite float, no sign, no NaN.
  const bool flatXY = ((bitsOf(direction.x) | bitsOf(direction.y)) == 0) & (bitsOf(scale) < 0x7f800000u);
  if (flatXY && !t.parent() && identity(t.localRotation())) {
    const float dz = direction.z * scale;
    if (unchangedByIdentity(dz)) {
      // What translateWorld adds: +0 to x and y (which turns a -0 into +0, as the sum does).
      const engine::Vec3 p = t.localPosition();
      t.setLocalPosition({p.x + 0.0f, p.y + 0.0f, p.z + dz});
      return;
    }
  }
  const engine::Vec3 delta = direction * scale;
  const bool straight = !t.parent() && identity(t.localRotation()) && unchangedByIdentity(delta.z) &&
                        (unchangedByIdentity(delta.x) & unchangedByIdentity(delta.y));
  if (straight) t.translateWorld(delta);
  else turnedStep(t, delta);
}
