#pragma once
// A cell's boxes laid out column by column, eight to a block, so the box tests of a whole cell
// run as a handful of straight-line loops over eight lanes that the compiler turns into
// vector instructions on any target (SSE2 on x86-64, NEON on phones), with no intrinsics.
//
// Every lane computes exactly what box_math.h computes for one box, the same operations in
// the same order, so a hit found here has the same distance, bit for bit, as the scalar test.
// The lanes past a cell's last entry hold whatever was there before (never uninitialised
// memory, so four-lane loads may read them); only the lanes a cell owns are reported.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/physics/box_math.h"
#include "platform/physics/grid_entry.h"
#include "platform/physics/physics_world.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define PHYSICS_COLUMNS_SSE2 1
#else
#define PHYSICS_COLUMNS_SSE2 0
#endif

namespace engine {

// Four entries, so a block is one vector per column. What a move reads and rewrites (the
// slot it checks, the box and the layer) sits in the first two cache lines.
struct alignas(64) ColBlock {
  static constexpr int kLanes = 4;
  float minX[kLanes], maxX[kLanes], minY[kLanes], maxY[kLanes];
  float minZ[kLanes], maxZ[kLanes];
  std::uint32_t layerBit[kLanes];  // 1 << layer, so a layer mask is one AND
  std::uint32_t index[kLanes];     // collider slot
  std::uint64_t serial[kLanes];    // creation serial, for putting answers in order
  std::uint8_t trigger[kLanes];

  void put(int lane, const GridEntry& e, std::uint64_t s) {
    putBox(lane, e);
    index[lane] = e.index;
    serial[lane] = s;
  }
  void putExtents(int lane, const Aabb& b) {
    minX[lane] = b.min.x;
    maxX[lane] = b.max.x;
    minY[lane] = b.min.y;
    maxY[lane] = b.max.y;
    minZ[lane] = b.min.z;
    maxZ[lane] = b.max.z;
  }
  void putBox(int lane, const GridEntry& e) {
    putExtents(lane, e.box);
    layerBit[lane] = 1u << e.layer;
    trigger[lane] = e.trigger;
  }
  void copyLane(int lane, const ColBlock& from, int fromLane) {
    minX[lane] = from.minX[fromLane];
    maxX[lane] = from.maxX[fromLane];
    minY[lane] = from.minY[fromLane];
    maxY[lane] = from.maxY[fromLane];
    minZ[lane] = from.minZ[fromLane];
    maxZ[lane] = from.maxZ[fromLane];
    layerBit[lane] = from.layerBit[fromLane];
    index[lane] = from.index[fromLane];
    serial[lane] = from.serial[fromLane];
    trigger[lane] = from.trigger[fromLane];
  }
  GridEntry entry(int lane) const {
    GridEntry e;
    e.box = {{minX[lane], minY[lane], minZ[lane]}, {maxX[lane], maxY[lane], maxZ[lane]}};
    e.index = index[lane];
    e.layer = static_cast<std::uint8_t>(std::countr_zero(layerBit[lane]));
    e.trigger = trigger[lane] != 0;
    return e;
  }
};
static_assert(sizeof(ColBlock) == 192, "three cache lines per four entries");

// Where a cell without columns points, so a cell's columns are never null (no lane of it is
// ever reported: such a cell has no entries).
inline constexpr ColBlock kEmptyBlock{};

// Entry i of a run of blocks.
inline GridEntry columnEntry(const ColBlock* cols, std::size_t i) {
  return cols[i / ColBlock::kLanes].entry(static_cast<int>(i % ColBlock::kLanes));
}

namespace columns_detail {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The directions a ray or sweep does not move in, as three bits (x, y, z); the kernels are
// stamped out per combination so each lane runs only the arithmetic its query needs.
inline int flatPattern(const SweepAxis (&a)[3]) {
  return (a[0].flat ? 1 : 0) | (a[1].flat ? 2 : 0) | (a[2].flat ? 4 : 0);
}

// The near and far faces along a moving axis, chosen once per block.
struct Faces {
  const float* lo;
  const float* hi;
};
// Picked by index rather than by a branch: queries run either way along a lane at random.
inline Faces nearFar(const SweepAxis& a, const float* mins, const float* maxs) {
  const float* faces[2] = {mins, maxs};
  const int neg = a.neg ? 1 : 0;
  return {faces[neg], faces[1 - neg]};
}

}  // namespace columns_detail

// Each kernel returns a bit per lane (bit l for lane l, lanes past `lanes` clear) and, for the
// ray and the sweep, the hit distances in t[]. Both versions are always compiled: the SSE2 one
// is used where the target has it, and the plain one elsewhere and as the tests' reference.
namespace columns_plain {
using namespace columns_detail;

template <bool kFlatX, bool kFlatY, bool kFlatZ>
inline unsigned rayBlock(const RayProbe& r, const ColBlock& b, std::size_t lanes, LayerMask mask,
                         float (&t)[ColBlock::kLanes]) {
  const Faces fx = nearFar(r.axis[0], b.minX, b.maxX);
  const Faces fy = nearFar(r.axis[1], b.minY, b.maxY);
  const Faces fz = nearFar(r.axis[2], b.minZ, b.maxZ);
  const float ox = r.origin.x, oy = r.origin.y, oz = r.origin.z;
  const float ix = r.axis[0].inv, iy = r.axis[1].inv, iz = r.axis[2].inv;
  unsigned bits = 0;
  for (std::size_t l = 0; l < lanes; ++l) {
    float enter = -kInf, exit = kInf;
    bool inside = true;
    if constexpr (kFlatX) {
      inside &= (ox > b.minX[l]) & (ox < b.maxX[l]);
    } else {
      const float t0 = (fx.lo[l] - ox) * ix, t1 = (fx.hi[l] - ox) * ix;
      enter = t0 > enter ? t0 : enter;
      exit = t1 < exit ? t1 : exit;
    }
    if constexpr (kFlatY) {
      inside &= (oy > b.minY[l]) & (oy < b.maxY[l]);
    } else {
      const float t0 = (fy.lo[l] - oy) * iy, t1 = (fy.hi[l] - oy) * iy;
      enter = t0 > enter ? t0 : enter;
      exit = t1 < exit ? t1 : exit;
    }
    if constexpr (kFlatZ) {
      inside &= (oz > b.minZ[l]) & (oz < b.maxZ[l]);
    } else {
      const float t0 = (fz.lo[l] - oz) * iz, t1 = (fz.hi[l] - oz) * iz;
      enter = t0 > enter ? t0 : enter;
      exit = t1 < exit ? t1 : exit;
    }
    const bool hit = inside & (enter < exit) & (enter >= 0) & (enter <= r.length) & ((b.layerBit[l] & mask) != 0);
    t[l] = enter + 0.0f;
    bits |= static_cast<unsigned>(hit) << l;
  }
  return bits;
}

template <bool kFlatX, bool kFlatY, bool kFlatZ>
inline unsigned sweepBlock(const SweepProbe& s, const ColBlock& b, std::size_t lanes, LayerMask mask,
                           float (&t)[ColBlock::kLanes]) {
  const Aabb& q = s.start;
  const float ix = s.axis[0].inv, iy = s.axis[1].inv, iz = s.axis[2].inv;
  const Faces fx = nearFar(s.axis[0], b.minX, b.maxX);
  const Faces fy = nearFar(s.axis[1], b.minY, b.maxY);
  const Faces fz = nearFar(s.axis[2], b.minZ, b.maxZ);
  // The moving box's leading and trailing faces against the target's near and far ones.
  const float leadX = s.axis[0].neg ? q.min.x : q.max.x, trailX = s.axis[0].neg ? q.max.x : q.min.x;
  const float leadY = s.axis[1].neg ? q.min.y : q.max.y, trailY = s.axis[1].neg ? q.max.y : q.min.y;
  const float leadZ = s.axis[2].neg ? q.min.z : q.max.z, trailZ = s.axis[2].neg ? q.max.z : q.min.z;
  unsigned bits = 0;
  for (std::size_t l = 0; l < lanes; ++l) {
    float enter = -kInf, exit = kInf;
    bool inside = true;
    if constexpr (kFlatX) {
      inside &= (q.min.x < b.maxX[l]) & (b.minX[l] < q.max.x);
    } else {
      const float t0 = (fx.lo[l] - leadX) * ix, t1 = (fx.hi[l] - trailX) * ix;
      enter = t0 > enter ? t0 : enter;
      exit = t1 < exit ? t1 : exit;
    }
    if constexpr (kFlatY) {
      inside &= (q.min.y < b.maxY[l]) & (b.minY[l] < q.max.y);
    } else {
      const float t0 = (fy.lo[l] - leadY) * iy, t1 = (fy.hi[l] - trailY) * iy;
      enter = t0 > enter ? t0 : enter;
      exit = t1 < exit ? t1 : exit;
    }
    if constexpr (kFlatZ) {
      inside &= (q.min.z < b.maxZ[l]) & (b.minZ[l] < q.max.z);
    } else {
      const float t0 = (fz.lo[l] - leadZ) * iz, t1 = (fz.hi[l] - trailZ) * iz;
      enter = t0 > enter ? t0 : enter;
      exit = t1 < exit ? t1 : exit;
    }
    const bool hit = inside & (enter < exit) & (exit > 0) & (enter < s.length) & ((b.layerBit[l] & mask) != 0);
    t[l] = enter > 0 ? enter : 0.0f;
    bits |= static_cast<unsigned>(hit) << l;
  }
  return bits;
}

inline unsigned overlapBlock(const Aabb& q, const ColBlock& b, std::size_t lanes, LayerMask mask) {
  unsigned bits = 0;
  for (std::size_t l = 0; l < lanes; ++l) {
    const bool hit = (q.min.x < b.maxX[l]) & (b.minX[l] < q.max.x) & (q.min.y < b.maxY[l]) & (b.minY[l] < q.max.y) &
                     (q.min.z < b.maxZ[l]) & (b.minZ[l] < q.max.z) & ((b.layerBit[l] & mask) != 0);
    bits |= static_cast<unsigned>(hit) << l;
  }
  return bits;
}

// What the vector build prepares once per query (see columns_sse2::RayLanes); the plain build
// reads the probe itself.
struct RayLanes {
  const RayProbe* ray;
  LayerMask mask;
  static RayLanes make(const RayProbe& r, LayerMask mask) { return {&r, mask}; }
};
struct SweepLanes {
  const SweepProbe* sweep;
  LayerMask mask;
  static SweepLanes make(const SweepProbe& s, LayerMask mask) { return {&s, mask}; }
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static SweepLanes make(const SweepProbe& s, LayerMask mask) { return {&s, mask}; }
};
struct OverlapLanes {
  Aabb query;
  LayerMask mask;
  static OverlapLanes make(const Aabb& q, LayerMask mask) { return {q, mask}; }
};
template <bool kFlatX, bool kFlatY, bool kFlatZ>
inline unsigned rayBlock(const RayLanes& r, const ColBlock& b, std::size_t lanes, float (&t)[ColBlock::kLanes]) {
  return rayBlock<kFlatX, kFlatY, kFlatZ>(*r.ray, b, lanes, r.mask, t);
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
inline unsigned sweepBlock(const SweepLanes& s, const ColBlock& b, std::size_t lanes, float (&t)[ColBlock::kLanes]) {
  return sweepBlock<kFlatX, kFlatY, kFlatZ>(*s.sweep, b, lanes, s.mask, t);
}
inline unsigned overlapBlock(const OverlapLanes& q, const ColBlock& b, std::size_t lanes) {
  return overlapBlock(q.query, b, lanes, q.mask);
}

// Within a rectangle of cells, which lanes count in the cell at (fx, fz): see
// CellGrid::visitFirstInRect.
inline unsigned firstInRectBlock(const ColBlock& b, std::size_t lanes, float fx, float fz, bool firstX, bool firstZ) {
  unsigned bits = 0;
  for (std::size_t l = 0; l < lanes; ++l)
    bits |= static_cast<unsigned>((firstX | (b.minX[l] >= fx)) & (firstZ | (b.minZ[l] >= fz))) << l;
  return bits;
}

// firstInRectBlock() as two bounds, for the overlap kernel to fold in: a lane counts in the
// cell at (fx, fz) when its min.x >= x and its min.z >= z, and -inf stands for the walk's first
// column or row, where every lane counts (a listed box is never NaN).
struct FirstLanes {
  float x, z;
  static FirstLanes make(float fx, float fz, bool firstX, bool firstZ) {
    return {box_math_detail::pick(firstX, -kInf, fx), box_math_detail::pick(firstZ, -kInf, fz)};
  }
};
inline unsigned firstBits(const FirstLanes& f, const ColBlock& b, std::size_t lanes) {
  unsigned bits = 0;
  for (std::size_t l = 0; l < lanes; ++l) bits |= static_cast<unsigned>((b.minX[l] >= f.x) & (b.minZ[l] >= f.z)) << l;
  return bits;
}
// overlapBlock() & firstInRectBlock() in one pass, and the same for sweepBlock().
inline unsigned overlapFirstBlock(const OverlapLanes& q, const FirstLanes& f, const ColBlock& b, std::size_t lanes) {
  return firstBits(f, b, lanes) & overlapBlock(q, b, lanes);
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
inline unsigned sweepFirstBlock(const SweepLanes& s, const FirstLanes& f, const ColBlock& b, std::size_t lanes,
                                float (&t)[ColBlock::kLanes]) {
  return firstBits(f, b, lanes) & sweepBlock<kFlatX, kFlatY, kFlatZ>(s, b, lanes, t);
}

// The kernels of this build under one name, for the tests to run both builds side by side.
struct ColumnsBuild {
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static unsigned ray(const RayProbe& r, const ColBlock& b, std::size_t lanes, LayerMask mask, float (&t)[ColBlock::kLanes]) {
    return rayBlock<kFlatX, kFlatY, kFlatZ>(RayLanes::make(r, mask), b, lanes, t);
  }
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static unsigned sweep(const SweepProbe& s, const ColBlock& b, std::size_t lanes, LayerMask mask,
                        float (&t)[ColBlock::kLanes]) {
    return sweepBlock<kFlatX, kFlatY, kFlatZ>(SweepLanes::make(s, mask), b, lanes, t);
  }
  static unsigned overlap(const Aabb& q, const ColBlock& b, std::size_t lanes, LayerMask mask) {
    return overlapBlock(OverlapLanes::make(q, mask), b, lanes);
  }
  static unsigned first(const ColBlock& b, std::size_t lanes, float fx, float fz, bool firstX, bool firstZ) {
    return firstInRectBlock(b, lanes, fx, fz, firstX, firstZ);
  }
  static unsigned overlapFirst(const Aabb& q, const ColBlock& b, std::size_t lanes, LayerMask mask, float fx, float fz,
                               bool firstX, bool firstZ) {
    return overlapFirstBlock(OverlapLanes::make(q, mask), FirstLanes::make(fx, fz, firstX, firstZ), b, lanes);
  }
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static unsigned sweepFirst(const SweepProbe& s, const ColBlock& b, std::size_t lanes, LayerMask mask, float fx,
                             float fz, bool firstX, bool firstZ, float (&t)[ColBlock::kLanes]) {
    return sweepFirstBlock<kFlatX, kFlatY, kFlatZ>(SweepLanes::make(s, mask), FirstLanes::make(fx, fz, firstX, firstZ), b,
                                                   lanes, t);
  }
};

}  // namespace columns_plain

#if PHYSICS_COLUMNS_SSE2
namespace columns_sse2 {
using namespace columns_detail;

PHYSICS_INLINE __m128 load(const float* p) { return _mm_loadu_ps(p); }
PHYSICS_INLINE __m128 allSet() { return _mm_castsi128_ps(_mm_set1_epi32(-1)); }
// Lanes whose layer is in the mask.
PHYSICS_INLINE __m128 inMask(const std::uint32_t* layerBit, LayerMask mask) {
  const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layerBit));
  const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(bits, _mm_set1_epi32(static_cast<int>(mask))), _mm_setzero_si128());
  return _mm_andnot_ps(_mm_castsi128_ps(none), allSet());
}
PHYSICS_INLINE unsigned laneBits(std::size_t lanes) { return (1u << lanes) - 1u; }

// One axis of the ray over four lanes: the same (edge - origin) * inverse, and the same
// "t0 > enter ? t0 : enter" (which is exactly what MAXPS computes, likewise MINPS).
// Which face is the near one is not chosen at all: both faces' times are worked out, and the
// smaller is the entry. Each is (edge - origin) * inverse with the same rounding, which keeps
// their order (min <= max, and the inverse's sign flips both), so the smaller one is exactly
// the near face's time. Only when the two are equal could it be the other (a zero of the
// other sign), and then the box is flat along this axis and never entered anyway.
template <bool kFlat>
PHYSICS_INLINE void raySlab4(const float* mins, const float* maxs, __m128 o, __m128 inv, __m128& enter, __m128& exit,
                             __m128& inside) {
  const __m128 lo = load(mins), hi = load(maxs);
  if constexpr (kFlat) {
    inside = _mm_and_ps(inside, _mm_and_ps(_mm_cmpgt_ps(o, lo), _mm_cmplt_ps(o, hi)));
  } else {
    const __m128 ta = _mm_mul_ps(_mm_sub_ps(lo, o), inv), tb = _mm_mul_ps(_mm_sub_ps(hi, o), inv);
    enter = _mm_max_ps(_mm_min_ps(ta, tb), enter);
    exit = _mm_min_ps(_mm_max_ps(ta, tb), exit);
  }
}

// A ray as the kernels read it, made once per query: each value already in every lane, so a
// block costs only its own loads and arithmetic.
struct RayLanes {
  __m128 ox, oy, oz, ix, iy, iz, len;
  __m128i mask;
  static PHYSICS_INLINE RayLanes make(const RayProbe& r, LayerMask mask) {
    return {_mm_set1_ps(r.origin.x), _mm_set1_ps(r.origin.y), _mm_set1_ps(r.origin.z), _mm_set1_ps(r.axis[0].inv),
            _mm_set1_ps(r.axis[1].inv), _mm_set1_ps(r.axis[2].inv), _mm_set1_ps(r.length),
            _mm_set1_epi32(static_cast<int>(mask))};
  }
};
PHYSICS_INLINE __m128 inMask(const std::uint32_t* layerBit, __m128i mask) {
  const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(layerBit));
  const __m128i none = _mm_cmpeq_epi32(_mm_and_si128(bits, mask), _mm_setzero_si128());
  return _mm_andnot_ps(_mm_castsi128_ps(none), allSet());
}

template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE unsigned rayBlock(const RayLanes& r, const ColBlock& b, std::size_t lanes, float (&t)[ColBlock::kLanes]) {
  const __m128 zero = _mm_setzero_ps();
  __m128 enter = _mm_set1_ps(-kInf), exit = _mm_set1_ps(kInf), inside = allSet();
  raySlab4<kFlatX>(b.minX, b.maxX, r.ox, r.ix, enter, exit, inside);
  raySlab4<kFlatY>(b.minY, b.maxY, r.oy, r.iy, enter, exit, inside);
  raySlab4<kFlatZ>(b.minZ, b.maxZ, r.oz, r.iz, enter, exit, inside);
  __m128 hit = _mm_and_ps(inside, _mm_cmplt_ps(enter, exit));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmpge_ps(enter, zero), _mm_cmple_ps(enter, r.len)));
  hit = _mm_and_ps(hit, inMask(b.layerBit, r.mask));
  _mm_storeu_ps(t, _mm_add_ps(enter, zero));  // a face hit at the origin reads +0
  return static_cast<unsigned>(_mm_movemask_ps(hit)) & laneBits(lanes);
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE unsigned rayBlock(const RayProbe& r, const ColBlock& b, std::size_t lanes, LayerMask mask,
                                 float (&t)[ColBlock::kLanes]) {
  return rayBlock<kFlatX, kFlatY, kFlatZ>(RayLanes::make(r, mask), b, lanes, t);
}

// A sweep as the kernels read it, made once per query (see RayLanes). Per axis, the moving
// box's own extent and the inverse of the direction.
struct SweepLanes {
  struct Axis {
    __m128 lo, hi, inv;
  };
  Axis x, y, z;
  __m128 len;
  __m128i mask;
  // The same three values whichever way the box moves, and a flat axis leaves its inverse
  // unread (see sweepSlab4()).
  static PHYSICS_INLINE Axis axis(const SweepAxis& a, float qlo, float qhi) {
    return {_mm_set1_ps(qlo), _mm_set1_ps(qhi), _mm_set1_ps(a.inv)};
  }
  static PHYSICS_INLINE SweepLanes make(const SweepProbe& s, LayerMask mask) {
    const Aabb& q = s.start;
    return {axis(s.axis[0], q.min.x, q.max.x), axis(s.axis[1], q.min.y, q.max.y), axis(s.axis[2], q.min.z, q.max.z),
            _mm_set1_ps(s.length), _mm_set1_epi32(static_cast<int>(mask))};
  }
  // The same lanes for a probe whose flat axes are known (columns_detail::flatPattern): a
  // flat axis needs no inverse, which a cast of a cell or two notices.
  template <bool kFlat>
  static PHYSICS_INLINE Axis axis(const SweepAxis& a, float qlo, float qhi) {
    if constexpr (kFlat) return {_mm_set1_ps(qlo), _mm_set1_ps(qhi), _mm_setzero_ps()};
    else return axis(a, qlo, qhi);
  }
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static PHYSICS_INLINE SweepLanes make(const SweepProbe& s, LayerMask mask) {
    const Aabb& q = s.start;
    return {axis<kFlatX>(s.axis[0], q.min.x, q.max.x), axis<kFlatY>(s.axis[1], q.min.y, q.max.y),
            axis<kFlatZ>(s.axis[2], q.min.z, q.max.z), _mm_set1_ps(s.length), _mm_set1_epi32(static_cast<int>(mask))};
  }
};

// One axis of the sweep over four lanes, as sweepSlab() computes it for one box. As in
// raySlab4(), both candidate times are worked out and ordered rather than chosen by direction:
// (lo - qhi) <= (hi - qlo) holds after rounding too, so the smaller time times the inverse is
// exactly the one the direction picks, and when the two are equal the box is never met.
template <bool kFlat>
PHYSICS_INLINE void sweepSlab4(const float* mins, const float* maxs, const SweepLanes::Axis& a, __m128& enter,
                               __m128& exit, __m128& inside) {
  const __m128 lo = load(mins), hi = load(maxs);
  if constexpr (kFlat) {
    inside = _mm_and_ps(inside, _mm_and_ps(_mm_cmplt_ps(a.lo, hi), _mm_cmplt_ps(lo, a.hi)));
  } else {
    const __m128 ta = _mm_mul_ps(_mm_sub_ps(lo, a.hi), a.inv), tb = _mm_mul_ps(_mm_sub_ps(hi, a.lo), a.inv);
    enter = _mm_max_ps(_mm_min_ps(ta, tb), enter);
    exit = _mm_min_ps(_mm_max_ps(ta, tb), exit);
  }
}

// The lanes sweepBlock() reports, as a mask, before they are cut to the cell's own.
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE __m128 sweepHits4(const SweepLanes& s, const ColBlock& b, float (&t)[ColBlock::kLanes]) {
  const __m128 zero = _mm_setzero_ps();
  __m128 enter = _mm_set1_ps(-kInf), exit = _mm_set1_ps(kInf), inside = allSet();
  sweepSlab4<kFlatX>(b.minX, b.maxX, s.x, enter, exit, inside);
  sweepSlab4<kFlatY>(b.minY, b.maxY, s.y, enter, exit, inside);
  sweepSlab4<kFlatZ>(b.minZ, b.maxZ, s.z, enter, exit, inside);
  __m128 hit = _mm_and_ps(inside, _mm_cmplt_ps(enter, exit));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmpgt_ps(exit, zero), _mm_cmplt_ps(enter, s.len)));
  hit = _mm_and_ps(hit, inMask(b.layerBit, s.mask));
  _mm_storeu_ps(t, _mm_max_ps(enter, zero));  // "enter > 0 ? enter : 0"
  return hit;
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE unsigned sweepBlock(const SweepLanes& s, const ColBlock& b, std::size_t lanes,
                                   float (&t)[ColBlock::kLanes]) {
  return static_cast<unsigned>(_mm_movemask_ps(sweepHits4<kFlatX, kFlatY, kFlatZ>(s, b, t))) & laneBits(lanes);
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE unsigned sweepBlock(const SweepProbe& s, const ColBlock& b, std::size_t lanes, LayerMask mask,
                                   float (&t)[ColBlock::kLanes]) {
  return sweepBlock<kFlatX, kFlatY, kFlatZ>(SweepLanes::make<kFlatX, kFlatY, kFlatZ>(s, mask), b, lanes, t);
}

// A box query as the kernels read it, made once per query (see RayLanes).
struct OverlapLanes {
  __m128 qx0, qx1, qy0, qy1, qz0, qz1;
  __m128i mask;
  static PHYSICS_INLINE OverlapLanes make(const Aabb& q, LayerMask mask) {
    return {_mm_set1_ps(q.min.x), _mm_set1_ps(q.max.x), _mm_set1_ps(q.min.y), _mm_set1_ps(q.max.y),
            _mm_set1_ps(q.min.z), _mm_set1_ps(q.max.z), _mm_set1_epi32(static_cast<int>(mask))};
  }
};
PHYSICS_INLINE unsigned overlapBlock(const OverlapLanes& q, const ColBlock& b, std::size_t lanes) {
  __m128 hit = _mm_and_ps(_mm_cmplt_ps(q.qx0, load(b.maxX)), _mm_cmplt_ps(load(b.minX), q.qx1));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmplt_ps(q.qy0, load(b.maxY)), _mm_cmplt_ps(load(b.minY), q.qy1)));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmplt_ps(q.qz0, load(b.maxZ)), _mm_cmplt_ps(load(b.minZ), q.qz1)));
  hit = _mm_and_ps(hit, inMask(b.layerBit, q.mask));
  return static_cast<unsigned>(_mm_movemask_ps(hit)) & laneBits(lanes);
}

PHYSICS_INLINE unsigned overlapBlock(const Aabb& q, const ColBlock& b, std::size_t lanes, LayerMask mask) {
  return overlapBlock(OverlapLanes::make(q, mask), b, lanes);
}

PHYSICS_INLINE unsigned firstInRectBlock(const ColBlock& b, std::size_t lanes, float fx, float fz, bool firstX,
                                         bool firstZ) {
  const __m128 anyX = firstX ? allSet() : _mm_setzero_ps(), anyZ = firstZ ? allSet() : _mm_setzero_ps();
  const __m128 vx = _mm_set1_ps(fx), vz = _mm_set1_ps(fz);
  unsigned bits = 0;
  {
    const __m128 cx = _mm_or_ps(anyX, _mm_cmpge_ps(load(b.minX), vx));
    const __m128 cz = _mm_or_ps(anyZ, _mm_cmpge_ps(load(b.minZ), vz));
    bits |= static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(cx, cz)));
  }
  return bits & laneBits(lanes);
}

// firstInRectBlock() as two bounds, for the overlap kernel to fold in (see columns_plain).
struct FirstLanes {
  __m128 x, z;
  static PHYSICS_INLINE FirstLanes make(float fx, float fz, bool firstX, bool firstZ) {
    return {_mm_set1_ps(box_math_detail::pick(firstX, -kInf, fx)), _mm_set1_ps(box_math_detail::pick(firstZ, -kInf, fz))};
  }
};
// overlapBlock() & firstInRectBlock() in one pass: the two extra compares ride on loads the
// overlap test makes anyway, and one mask comes out instead of two.
PHYSICS_INLINE unsigned overlapFirstBlock(const OverlapLanes& q, const FirstLanes& f, const ColBlock& b,
                                          std::size_t lanes) {
  const __m128 minX = load(b.minX), minZ = load(b.minZ);
  __m128 hit = _mm_and_ps(_mm_cmpge_ps(minX, f.x), _mm_cmpge_ps(minZ, f.z));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmplt_ps(q.qx0, load(b.maxX)), _mm_cmplt_ps(minX, q.qx1)));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmplt_ps(q.qy0, load(b.maxY)), _mm_cmplt_ps(load(b.minY), q.qy1)));
  hit = _mm_and_ps(hit, _mm_and_ps(_mm_cmplt_ps(q.qz0, load(b.maxZ)), _mm_cmplt_ps(minZ, q.qz1)));
  hit = _mm_and_ps(hit, inMask(b.layerBit, q.mask));
  return static_cast<unsigned>(_mm_movemask_ps(hit)) & laneBits(lanes);
}
template <bool kFlatX, bool kFlatY, bool kFlatZ>
PHYSICS_INLINE unsigned sweepFirstBlock(const SweepLanes& s, const FirstLanes& f, const ColBlock& b, std::size_t lanes,
                                        float (&t)[ColBlock::kLanes]) {
  const __m128 first = _mm_and_ps(_mm_cmpge_ps(load(b.minX), f.x), _mm_cmpge_ps(load(b.minZ), f.z));
  const __m128 hit = _mm_and_ps(first, sweepHits4<kFlatX, kFlatY, kFlatZ>(s, b, t));
  return static_cast<unsigned>(_mm_movemask_ps(hit)) & laneBits(lanes);
}

// The kernels of this build under one name, for the tests to run both builds side by side.
struct ColumnsBuild {
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static unsigned ray(const RayProbe& r, const ColBlock& b, std::size_t lanes, LayerMask mask, float (&t)[ColBlock::kLanes]) {
    return rayBlock<kFlatX, kFlatY, kFlatZ>(RayLanes::make(r, mask), b, lanes, t);
  }
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static unsigned sweep(const SweepProbe& s, const ColBlock& b, std::size_t lanes, LayerMask mask,
                        float (&t)[ColBlock::kLanes]) {
    return sweepBlock<kFlatX, kFlatY, kFlatZ>(SweepLanes::make(s, mask), b, lanes, t);
  }
  static unsigned overlap(const Aabb& q, const ColBlock& b, std::size_t lanes, LayerMask mask) {
    return overlapBlock(OverlapLanes::make(q, mask), b, lanes);
  }
  static unsigned first(const ColBlock& b, std::size_t lanes, float fx, float fz, bool firstX, bool firstZ) {
    return firstInRectBlock(b, lanes, fx, fz, firstX, firstZ);
  }
  static unsigned overlapFirst(const Aabb& q, const ColBlock& b, std::size_t lanes, LayerMask mask, float fx, float fz,
                               bool firstX, bool firstZ) {
    return overlapFirstBlock(OverlapLanes::make(q, mask), FirstLanes::make(fx, fz, firstX, firstZ), b, lanes);
  }
  template <bool kFlatX, bool kFlatY, bool kFlatZ>
  static unsigned sweepFirst(const SweepProbe& s, const ColBlock& b, std::size_t lanes, LayerMask mask, float fx,
                             float fz, bool firstX, bool firstZ, float (&t)[ColBlock::kLanes]) {
    return sweepFirstBlock<kFlatX, kFlatY, kFlatZ>(SweepLanes::make(s, mask), FirstLanes::make(fx, fz, firstX, firstZ), b,
                                                   lanes, t);
  }
};

}  // namespace columns_sse2
#endif

#if PHYSICS_COLUMNS_SSE2
namespace columns = columns_sse2;
#else
namespace columns = columns_plain;
#endif

}  // namespace engine
