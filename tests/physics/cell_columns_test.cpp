// The block kernels must say exactly what the per-box tests say, bit for bit, for every kind
// of probe: flat and moving axes in both directions, probes starting on faces, flat boxes,
// layer masks, and lanes past the end of a cell. Both builds of the kernels are checked: the
// vector one where the target has it, and the plain one every other target runs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/cell_columns.h"

namespace engine {
namespace {

// Random blocks of boxes go through the column kernels, and the same boxes go one at a time
// through rayEntry, sweepEntry and interiorsOverlap, which give the expected answers. makeBlock
// writes every box twice, into the columns a kernel reads and into a plain array for the expected
// side. A kernel answers with one bit per lane, and the ray and sweep kernels also write distances
// that count only where the bit is set. For those two, withPattern turns the probe's run-time flat
// pattern into template arguments. One generator runs through all the builds of a test, so the
// second build meets new cases, not a repeat of the first's.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The seed is fixed and each test makes its own Rnd, so the tests can run alone or in any order.
// The standard leaves the distributions' results to the library, so a query number from a failure
// names the same case only with the same standard library.
struct Rnd {
  std::mt19937 rng{4411u};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
  // Quarter units half the time, so probes start exactly on faces and boxes line up.
  float snap(float v) { return chance(0.5) ? std::round(v * 4) / 4 : v; }

  GridEntry entry(std::uint32_t slot) {
    GridEntry e;
    const Vec3 c{snap(uniform(0, 3)), snap(uniform(0, 1.5f)), snap(uniform(0, 3))};
    // Snapping makes flat boxes as well, on y too: a half size of 0.1 becomes round(0.4) / 4 = 0.
    Vec3 h{snap(uniform(0, 0.8f)), snap(uniform(0, 0.8f)), snap(uniform(0, 0.8f))};
    if (chance(0.1)) h.x = 0;  // flat boxes
    if (chance(0.1)) h.z = 0;
    e.box = aabbOf(c, h);
    e.index = slot;
    e.layer = static_cast<std::uint8_t>(pick(0, 31));
    e.trigger = chance(0.5);
    return e;
  }
  // A zero vector can come out: the loop stops at once one time in twenty, and a draw leaves all
  // three axes still with chance 0.5 * 0.6 * 0.3 = 0.09 and goes round again. That makes about
  // 5.5% zero directions in all.
  Vec3 direction() {
    Vec3 d{0, 0, 0};
    // Each axis moving (either way) or not, in every combination.
    while (d.x == 0 && d.y == 0 && d.z == 0 && !chance(0.05)) {
      d.x = chance(0.5) ? 0 : (chance(0.5) ? 1.0f : -1.0f) * (chance(0.5) ? 1.0f : uniform(0.01f, 2));
      d.y = chance(0.6) ? 0 : (chance(0.5) ? 1.0f : -1.0f) * (chance(0.5) ? 1.0f : uniform(0.01f, 2));
      d.z = chance(0.3) ? 0 : (chance(0.5) ? 1.0f : -1.0f) * (chance(0.5) ? 1.0f : uniform(0.01f, 2));
    }
    return d;
  }
  float length() {
    switch (pick(0, 3)) {
      case 0: return 0;
      case 1: return kInf;
      case 2: return 0.25f;
      default: return snap(uniform(0, 4));
    }
  }
};

// The same boxes in two forms. Lanes from `lanes` upward must never be reported, whatever they
// hold.
struct Block {
  ColBlock cols{};
  GridEntry e[ColBlock::kLanes];
  std::size_t lanes = 0;
};

Block makeBlock(Rnd& rnd) {
  Block b;
  // Both ends of pick are included, so a block has at least one lane that counts and may be full.
  b.lanes = static_cast<std::size_t>(rnd.pick(1, ColBlock::kLanes));
  for (int l = 0; l < ColBlock::kLanes; ++l) {  // the lanes past the end hold boxes too
    b.e[l] = rnd.entry(static_cast<std::uint32_t>(l));
    b.cols.put(l, b.e[l], 100 + l);
  }
  return b;
}

// Bit 0 of the pattern goes to the first argument, bit 1 to the second, bit 2 to the third: 5
// calls k(true, false, true). The values travel as types, so the callback can use them as template
// arguments.
template <int kPattern, class Kernel>
unsigned byPattern(Kernel&& k) {
  return k(std::integral_constant<bool, (kPattern & 1) != 0>{}, std::integral_constant<bool, (kPattern & 2) != 0>{},
           std::integral_constant<bool, (kPattern & 4) != 0>{});
}
// Each call site compiles its kernel for all eight patterns, and the switch picks one at run time.
template <class Kernel>
unsigned withPattern(int p, Kernel&& k) {
  switch (p) {
    case 0: return byPattern<0>(k);
    case 1: return byPattern<1>(k);
    case 2: return byPattern<2>(k);
    case 3: return byPattern<3>(k);
    case 4: return byPattern<4>(k);
    case 5: return byPattern<5>(k);
    case 6: return byPattern<6>(k);
    default: return byPattern<7>(k);
  }
}

// Runs `check` with each build of the kernels.
template <class Check>
void forEachBuild(Check&& check) {
  check(columns_plain::ColumnsBuild{});
#if PHYSICS_COLUMNS_SSE2
  check(columns_sse2::ColumnsBuild{});
#endif
}

TEST(PhysicsCellColumns, EntriesReadBackAsWritten) {
  Rnd rnd;
  const Block b = makeBlock(rnd);
  for (int l = 0; l < ColBlock::kLanes; ++l) {
    const GridEntry got = b.cols.entry(l);
    // Comparing bytes tells -0 from +0, which == on floats would let pass.
    EXPECT_EQ(std::memcmp(&got.box, &b.e[l].box, sizeof(Aabb)), 0);
    EXPECT_EQ(got.index, b.e[l].index);
    EXPECT_EQ(got.layer, b.e[l].layer);
    EXPECT_EQ(got.trigger, b.e[l].trigger);
  }
}

TEST(PhysicsCellColumns, RayKernelMatchesTheBoxTest) {
  Rnd rnd;
  forEachBuild([&](auto build) {
    for (int q = 0; q < 4000; ++q) {
      const Block b = makeBlock(rnd);
      // Half the rays start on a face of one of the boxes.
      const GridEntry& near = b.e[rnd.pick(0, ColBlock::kLanes - 1)];
      Vec3 o{rnd.snap(rnd.uniform(-0.5f, 3.5f)), rnd.snap(rnd.uniform(-0.2f, 1.7f)), rnd.snap(rnd.uniform(-0.5f, 3.5f))};
      // Only z is put on the face's plane; x and y stay random, so the ray may start beside the
      // box. The box may also sit in a lane past the end.
      if (rnd.chance(0.5)) o = {o.x, o.y, rnd.chance(0.5) ? near.box.min.z : near.box.max.z};
      const RayProbe ray = RayProbe::make(o, rnd.direction(), rnd.length());
      if (!ray.valid) continue;
      const LayerMask mask = rnd.chance(0.5) ? kAllLayers : static_cast<LayerMask>(rnd.rng());
      // Left unset on purpose: a distance is read only for a lane reported as hit.
      float t[ColBlock::kLanes];
      const unsigned bits = withPattern(columns_detail::flatPattern(ray.axis), [&](auto fx, auto fy, auto fz) {
        return decltype(build)::template ray<decltype(fx)::value, decltype(fy)::value, decltype(fz)::value>(ray, b.cols, b.lanes, mask, t);
      });
      for (std::size_t l = 0; l < ColBlock::kLanes; ++l) {
        float want = 0;
        const bool hit = l < b.lanes && b.e[l].inMask(mask) && rayEntry(ray, b.e[l].box, want);
        // This has to be fatal, since t[l] below may be read only once the kernel and the box test
        // agree on a hit. It leaves just the lambda, so the next build is still checked.
        ASSERT_EQ(((bits >> l) & 1u) != 0, hit) << "query " << q << " lane " << l;
        if (hit) {
          ASSERT_TRUE(sameBits(t[l], want)) << "query " << q << " lane " << l << ": " << t[l] << " vs " << want;
        }
      }
    }
  });
}

TEST(PhysicsCellColumns, SweepKernelMatchesTheBoxTest) {
  Rnd rnd;
  forEachBuild([&](auto build) {
    for (int q = 0; q < 4000; ++q) {
      const Block b = makeBlock(rnd);
      const GridEntry& near = b.e[rnd.pick(0, ColBlock::kLanes - 1)];
      Vec3 c{rnd.snap(rnd.uniform(-0.5f, 3.5f)), rnd.snap(rnd.uniform(-0.2f, 1.7f)), rnd.snap(rnd.uniform(-0.5f, 3.5f))};
      const Vec3 h{rnd.snap(rnd.uniform(0, 1)), rnd.snap(rnd.uniform(0, 1)), rnd.snap(rnd.uniform(0, 1))};
      // Backing off by h.z makes the two boxes' faces touch: with a face at z = 2 and h.z = 0.25
      // the centre starts at 1.75.
      if (rnd.chance(0.5)) c = {c.x, c.y, (rnd.chance(0.5) ? near.box.min.z - h.z : near.box.max.z + h.z)};
      const SweepProbe sweep = SweepProbe::make(c, h, rnd.direction(), rnd.length());
      const LayerMask mask = rnd.chance(0.5) ? kAllLayers : static_cast<LayerMask>(rnd.rng());
      float t[ColBlock::kLanes];
      const unsigned bits = withPattern(columns_detail::flatPattern(sweep.axis), [&](auto fx, auto fy, auto fz) {
        return decltype(build)::template sweep<decltype(fx)::value, decltype(fy)::value, decltype(fz)::value>(sweep, b.cols, b.lanes, mask, t);
      });
      // With the first-cell test folded in: the same lanes cut to those that count there, at
      // the same distances.
      const float cellX = static_cast<float>(rnd.pick(0, 3)), cellZ = static_cast<float>(rnd.pick(0, 3));
      const bool firstX = rnd.chance(0.3), firstZ = rnd.chance(0.3);
      float tFirst[ColBlock::kLanes];
      const unsigned folded = withPattern(columns_detail::flatPattern(sweep.axis), [&](auto fx, auto fy, auto fz) {
        return decltype(build)::template sweepFirst<decltype(fx)::value, decltype(fy)::value, decltype(fz)::value>(
            sweep, b.cols, b.lanes, mask, cellX, cellZ, firstX, firstZ, tFirst);
      });
      // Passing this also shows that folded holds no lane missing from bits, so every t[l]
      // compared below was a hit of the plain sweep.
      ASSERT_EQ(folded, bits & decltype(build)::first(b.cols, b.lanes, cellX, cellZ, firstX, firstZ)) << "query " << q;
      for (std::size_t l = 0; l < ColBlock::kLanes; ++l)
        if ((folded >> l) & 1u) {
          ASSERT_TRUE(sameBits(tFirst[l], t[l])) << "query " << q << " lane " << l;
        }
      for (std::size_t l = 0; l < ColBlock::kLanes; ++l) {
        float want = 0;
        const bool hit = l < b.lanes && b.e[l].inMask(mask) && sweepEntry(sweep, b.e[l].box, want);
        ASSERT_EQ(((bits >> l) & 1u) != 0, hit) << "query " << q << " lane " << l;
        if (hit) {
          ASSERT_TRUE(sameBits(t[l], want)) << "query " << q << " lane " << l << ": " << t[l] << " vs " << want;
        }
      }
    }
  });
}

TEST(PhysicsCellColumns, OverlapAndFirstCellKernelsMatchTheBoxTests) {
  Rnd rnd;
  forEachBuild([&](auto build) {
    for (int q = 0; q < 4000; ++q) {
      const Block b = makeBlock(rnd);
      const Aabb query = aabbOf({rnd.snap(rnd.uniform(-0.5f, 3.5f)), rnd.snap(rnd.uniform(-0.2f, 1.7f)),
                                 rnd.snap(rnd.uniform(-0.5f, 3.5f))},
                                {rnd.snap(rnd.uniform(0, 1.5f)), rnd.snap(rnd.uniform(0, 1)), rnd.snap(rnd.uniform(0, 1.5f))});
      const LayerMask mask = rnd.chance(0.5) ? kAllLayers : static_cast<LayerMask>(rnd.rng());
      const unsigned bits = decltype(build)::overlap(query, b.cols, b.lanes, mask);
      const float fx = static_cast<float>(rnd.pick(0, 3)), fz = static_cast<float>(rnd.pick(0, 3));
      const bool firstX = rnd.chance(0.3), firstZ = rnd.chance(0.3);
      // Neither the query nor the mask enters here; this answer depends on where each box starts
      // and on the two flags.
      const unsigned first = decltype(build)::first(b.cols, b.lanes, fx, fz, firstX, firstZ);
      // The two folded into one pass answer exactly what the two separately do.
      EXPECT_EQ(decltype(build)::overlapFirst(query, b.cols, b.lanes, mask, fx, fz, firstX, firstZ), bits & first)
          << "query " << q;
      for (std::size_t l = 0; l < ColBlock::kLanes; ++l) {
        const bool own = l < b.lanes;
        EXPECT_EQ(((bits >> l) & 1u) != 0, own && b.e[l].inMask(mask) && interiorsOverlap(query, b.e[l].box))
            << "query " << q << " lane " << l;
        // The bound is inclusive: with fx = 1 a box starting at x = 1 counts, while one starting
        // at 0.75 counts only if firstX is set. Both axes must pass.
        EXPECT_EQ(((first >> l) & 1u) != 0,
                  own && (firstX || b.e[l].box.min.x >= fx) && (firstZ || b.e[l].box.min.z >= fz))
            << "query " << q << " lane " << l;
      }
    }
  });
}

}  // namespace
}  // namespace engine
