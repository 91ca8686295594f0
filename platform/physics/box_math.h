#pragma once
// The exact per-box tests behind every physics query. The grid only decides which boxes
// get tested; whether a box is hit, and at what distance, is decided here and nowhere
// else, so a brute-force scan built on these functions gives bit-identical answers.
//
// All arithmetic is single precision and always written as (edge - origin) * inverse, the
// same way the grid computes its cell-boundary times. That shared rounding is what lets the
// ray walk stop early without ever skipping a box that would have won.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/math.h"

// These tests run inside the grid's inner loops; a call per collider would cost more than
// the test itself, so they are always inlined.
#if defined(__GNUC__)
#define PHYSICS_INLINE inline __attribute__((always_inline))
#define PHYSICS_LAMBDA_INLINE __attribute__((always_inline))
#else
#define PHYSICS_INLINE inline
#define PHYSICS_LAMBDA_INLINE
#endif

namespace engine {

struct Aabb {
  Vec3 min, max;
};

inline Aabb aabbOf(Vec3 center, Vec3 half) { return {center - half, center + half}; }

// Strictly overlapping on every axis: touching faces, edges or corners do not count. (A box
// flat along one axis still overlaps a box that straddles its plane.) Bitwise & on purpose:
// one unpredictable branch instead of six.
PHYSICS_INLINE bool interiorsOverlap(const Aabb& a, const Aabb& b) {
  return (a.min.x < b.max.x) & (b.min.x < a.max.x) & (a.min.y < b.max.y) & (b.min.y < a.max.y) &
         (a.min.z < b.max.z) & (b.min.z < a.max.z);
}

// One axis of a ray or sweep, prepared once per query.
struct SweepAxis {
  float inv = 0;      // 1 / direction component; unused when flat
  bool neg = false;   // moving towards -axis
  bool flat = true;   // direction component is zero (or too small to invert)
};

namespace box_math_detail {

// c ? a : b without a branch. Which face of a box is the near one depends on the direction a
// query runs, and a lane's queries go either way at random: a branch on it mispredicts half
// the time, while this picks the same bits every time. (The per-box tests below keep their
// branch: within one query it always goes the same way.)
PHYSICS_INLINE float pick(bool c, float a, float b) {
  const std::uint32_t m = 0u - static_cast<std::uint32_t>(c);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & m) | (std::bit_cast<std::uint32_t>(b) & ~m));
}

// Unit direction. False for a zero or non-finite direction. Scaling by the largest
// component first keeps huge or tiny inputs from overflowing or vanishing when squared.
inline bool unitDirection(Vec3 dir, Vec3& out) {
  const float ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
  const float m = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
  if (!(m > 0) || !(m <= std::numeric_limits<float>::max())) return false;
  // Most of the game's rays run along a lane or straight across one: exact, and no sqrt.
  if ((ax == 0) + (ay == 0) + (az == 0) == 2) {
    out = {dir.x == 0 ? 0.0f : std::copysign(1.0f, dir.x), dir.y == 0 ? 0.0f : std::copysign(1.0f, dir.y),
           dir.z == 0 ? 0.0f : std::copysign(1.0f, dir.z)};
    return true;
  }
  const Vec3 s = dir * (1.0f / m);
  out = s * (1.0f / std::sqrt(s.dot(s)));
  return true;
}

inline void prepareAxis(SweepAxis& a, float d) {
  a = {};
  if (d == 0) return;
  const float inv = 1.0f / d;  // exactly +-1 along an axis
  if (!std::isfinite(inv)) return;  // too small to invert: treat as not moving that way
  a.inv = inv;
  a.neg = d < 0;
  a.flat = false;
}
inline void prepareAxes(SweepAxis (&axes)[3], Vec3 dir) {
  prepareAxis(axes[0], dir.x);
  prepareAxis(axes[1], dir.y);
  prepareAxis(axes[2], dir.z);
}
// x * 0 is 0 for every finite x and NaN otherwise.
inline bool finite(Vec3 v) { return v.x * 0.0f + v.y * 0.0f + v.z * 0.0f == 0.0f; }
}  // namespace box_math_detail

// A ray ready to be tested against many boxes. `dir` is the normalised direction and all
// distances are world units along it.
struct RayProbe {
  Vec3 origin;
  Vec3 dir;
  SweepAxis axis[3];
  float length = 0;
  bool valid = false;  // false: zero/non-finite direction, bad origin, or negative/NaN length

  static RayProbe make(Vec3 origin, Vec3 dir, float length) {
    RayProbe r;
    r.origin = origin;
    r.length = length;
    if (!box_math_detail::finite(origin) || !(length >= 0) || !box_math_detail::unitDirection(dir, r.dir)) return r;
    box_math_detail::prepareAxes(r.axis, r.dir);
    r.valid = true;
    return r;
  }
};

namespace box_math_detail {
// Narrows [enter, exit) by one axis of a ray. A flat ray must lie strictly inside the slab.
// Whether an axis is flat is fixed per ray, so only that branch is ever taken twice.
PHYSICS_INLINE void raySlab(const SweepAxis& ax, float o, float lo, float hi, float& enter, float& exit, bool& inside) {
  if (ax.flat) {
    inside &= (o > lo) & (o < hi);
    return;
  }
  const float t0 = ((ax.neg ? hi : lo) - o) * ax.inv;
  const float t1 = ((ax.neg ? lo : hi) - o) * ax.inv;
  enter = t0 > enter ? t0 : enter;
  exit = t1 < exit ? t1 : exit;
}

// The ray's entry and exit times for box b over all three axes, and whether it lies inside
// the slabs of its flat axes.
PHYSICS_INLINE void raySlabs(const RayProbe& r, const Aabb& b, float& enter, float& exit, bool& inside) {
  enter = -std::numeric_limits<float>::infinity();
  exit = std::numeric_limits<float>::infinity();
  inside = true;
  raySlab(r.axis[0], r.origin.x, b.min.x, b.max.x, enter, exit, inside);
  raySlab(r.axis[1], r.origin.y, b.min.y, b.max.y, enter, exit, inside);
  raySlab(r.axis[2], r.origin.z, b.min.z, b.max.z, enter, exit, inside);
}
}  // namespace box_math_detail

// The ray hits a box when it passes through the box's open interior; the hit distance is
// where it enters. A ray starting inside never reports that box, a ray starting on a face
// and pointing inwards hits at 0, and an entry exactly at `length` still counts. A ray
// grazing a face or an edge does not hit, for the same reason touching boxes don't overlap.
PHYSICS_INLINE bool rayEntry(const RayProbe& r, const Aabb& b, float& distance) {
  float enter, exit;
  bool inside;
  box_math_detail::raySlabs(r, b, enter, exit, inside);
  if (!(inside & (enter < exit) & (enter >= 0) & (enter <= r.length))) return false;
  distance = enter + 0.0f;  // a face hit at the origin reads +0, never -0
  return true;
}

// Whether the ray may hit some box inside `b` at a distance up to `best`: false means none of
// them can. Unlike rayEntry() the ray may start inside, since the boxes within need not hold
// the origin. The slab times of a box inside are within b's, rounding included, because each
// is the same monotone (edge - origin) * inverse.
PHYSICS_INLINE bool rayMayHit(const RayProbe& r, const Aabb& b, float best) {
  float enter, exit;
  bool inside;
  box_math_detail::raySlabs(r, b, enter, exit, inside);
  return inside & (enter < exit) & (exit > 0) & (enter <= r.length) & (enter <= best);
}

// A box swept along a direction, ready to be tested against many boxes.
struct SweepProbe {
  Vec3 center;
  Aabb start;
  Vec3 dir;  // normalised, or zero for a box that does not move
  SweepAxis axis[3];
  float length = 0;
  bool valid = false;  // false only for a non-finite start box

  // A zero direction, or a negative/NaN length, sweeps nowhere: only start overlaps count.
  static SweepProbe make(Vec3 center, Vec3 half, Vec3 dir, float length) {
    SweepProbe s = startingAt(center, half, length);
    if (!box_math_detail::unitDirection(dir, s.dir)) s.dir = {};
    box_math_detail::prepareAxes(s.axis, s.dir);
    return s;
  }
  // What every probe starts from, whichever way its direction is worked out: the start box and
  // how far it goes, with the direction still zero.
  static SweepProbe startingAt(Vec3 center, Vec3 half, float length) {
    SweepProbe s;
    s.center = center;
    s.start = aabbOf(center, half);
    s.length = length >= 0 ? length : 0;
    s.valid = box_math_detail::finite(s.start.min) && box_math_detail::finite(s.start.max);
    return s;
  }
};

namespace box_math_detail {
// Narrows the open time interval in which the moving box's interior meets the target's
// along one axis. Written as differences of edges so that at t = 0 the sign tests agree
// exactly with interiorsOverlap().
PHYSICS_INLINE void sweepSlab(const SweepAxis& ax, float qlo, float qhi, float lo, float hi, float& enter, float& exit,
                              bool& inside) {
  if (ax.flat) {
    inside &= (qlo < hi) & (lo < qhi);
    return;
  }
  const float t0 = ax.neg ? (hi - qlo) * ax.inv : (lo - qhi) * ax.inv;
  const float t1 = ax.neg ? (lo - qhi) * ax.inv : (hi - qlo) * ax.inv;
  enter = t0 > enter ? t0 : enter;
  exit = t1 < exit ? t1 : exit;
}
// sweepSlab() with the faces picked rather than branched on (the same values, bit for bit).
PHYSICS_INLINE void sweepSlabPicked(const SweepAxis& ax, float qlo, float qhi, float lo, float hi, float& enter,
                                    float& exit, bool& inside) {
  if (ax.flat) {
    inside &= (qlo < hi) & (lo < qhi);
    return;
  }
  const float ahead = (lo - qhi) * ax.inv, behind = (hi - qlo) * ax.inv;
  const float t0 = pick(ax.neg, behind, ahead), t1 = pick(ax.neg, ahead, behind);
  enter = t0 > enter ? t0 : enter;
  exit = t1 < exit ? t1 : exit;
}
// sweepSlabPicked() for an axis known, when the query is compiled, to be flat or not: the
// same operations, without the test of the axis's flag.
template <bool kFlat>
PHYSICS_INLINE void sweepSlabKnown(const SweepAxis& ax, float qlo, float qhi, float lo, float hi, float& enter,
                                   float& exit, bool& inside) {
  if constexpr (kFlat) {
    inside &= (qlo < hi) & (lo < qhi);
  } else {
    const float ahead = (lo - qhi) * ax.inv, behind = (hi - qlo) * ax.inv;
    const float t0 = pick(ax.neg, behind, ahead), t1 = pick(ax.neg, ahead, behind);
    enter = t0 > enter ? t0 : enter;
    exit = t1 < exit ? t1 : exit;
  }
}
// raySlab() likewise.
template <bool kFlat>
PHYSICS_INLINE void raySlabKnown(const SweepAxis& ax, float o, float lo, float hi, float& enter, float& exit,
                                 bool& inside) {
  if constexpr (kFlat) {
    inside &= (o > lo) & (o < hi);
  } else {
    const float t0 = ((ax.neg ? hi : lo) - o) * ax.inv;
    const float t1 = ((ax.neg ? lo : hi) - o) * ax.inv;
    enter = t0 > enter ? t0 : enter;
    exit = t1 < exit ? t1 : exit;
  }
}
}  // namespace box_math_detail

// The box cast reports a target when the interior of the swept volume meets the target's
// interior: a start overlap at distance 0, otherwise the first moment of contact. A sweep
// that only ends touching the target (entry exactly at `length`) does not count, which
// makes a zero-length cast exactly an overlap test.
PHYSICS_INLINE bool sweepEntry(const SweepProbe& s, const Aabb& b, float& distance) {
  using box_math_detail::sweepSlab;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  const Aabb& q = s.start;
  bool inside = true;
  sweepSlab(s.axis[0], q.min.x, q.max.x, b.min.x, b.max.x, enter, exit, inside);
  sweepSlab(s.axis[1], q.min.y, q.max.y, b.min.y, b.max.y, enter, exit, inside);
  sweepSlab(s.axis[2], q.min.z, q.max.z, b.min.z, b.max.z, enter, exit, inside);
  if (!(inside & (enter < exit) & (exit > 0) & (enter < s.length))) return false;
  distance = enter > 0 ? enter : 0.0f;
  return true;
}

// sweepEntry() without a branch on the direction or on the answer, for a box a query meets
// once (one on the overflow list, such as the floor): the sweep's direction is a coin toss
// from one query to the next, where a scan over many boxes sees the same one each time.
// `distance` is written either way and means nothing on a miss.
PHYSICS_INLINE bool sweepEntryOnce(const SweepProbe& s, const Aabb& b, float& distance) {
  using box_math_detail::sweepSlabPicked;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  const Aabb& q = s.start;
  bool inside = true;
  sweepSlabPicked(s.axis[0], q.min.x, q.max.x, b.min.x, b.max.x, enter, exit, inside);
  sweepSlabPicked(s.axis[1], q.min.y, q.max.y, b.min.y, b.max.y, enter, exit, inside);
  sweepSlabPicked(s.axis[2], q.min.z, q.max.z, b.min.z, b.max.z, enter, exit, inside);
  distance = enter > 0 ? enter : 0.0f;
  return inside & (enter < exit) & (exit > 0) & (enter < s.length);
}

// sweepEntryOnce() and rayEntry() for a probe whose flat axes (kFlatX, kFlatY, kFlatZ) are
// known when the query is compiled: they must be the probe's own, and then the answers are
// the same bit for bit. A cast or ray along a lane tests the boxes a crowded cell hands over
// one by one (and the overflow list's) with only its one moving axis's arithmetic.
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE bool sweepEntryKnown(const SweepProbe& s, const Aabb& b, float& distance) {
  using box_math_detail::sweepSlabKnown;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  const Aabb& q = s.start;
  bool inside = true;
  sweepSlabKnown<kFlatX>(s.axis[0], q.min.x, q.max.x, b.min.x, b.max.x, enter, exit, inside);
  sweepSlabKnown<kFlatY>(s.axis[1], q.min.y, q.max.y, b.min.y, b.max.y, enter, exit, inside);
  sweepSlabKnown<kFlatZ>(s.axis[2], q.min.z, q.max.z, b.min.z, b.max.z, enter, exit, inside);
  distance = enter > 0 ? enter : 0.0f;
  return inside & (enter < exit) & (exit > 0) & (enter < s.length);
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE bool rayEntryKnown(const RayProbe& r, const Aabb& b, float& distance) {
  using box_math_detail::raySlabKnown;
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  bool inside = true;
  raySlabKnown<kFlatX>(r.axis[0], r.origin.x, b.min.x, b.max.x, enter, exit, inside);
  raySlabKnown<kFlatY>(r.axis[1], r.origin.y, b.min.y, b.max.y, enter, exit, inside);
  raySlabKnown<kFlatZ>(r.axis[2], r.origin.z, b.min.z, b.max.z, enter, exit, inside);
  if (!(inside & (enter < exit) & (enter >= 0) & (enter <= r.length))) return false;
  distance = enter + 0.0f;  // as rayEntry(): a face hit at the origin reads +0
  return true;
}

}  // namespace engine
