// The short cast of a tower or a unit: a box no wider than its column, cast a little way
// straight along the lane. The grid visits such a cast's few cells directly, so it is
// checked against a plain scan on a field built to trip it: units exactly filling their cells
// (faces touching the cast's), boxes reaching over from the next column, one cell piled high
// enough to be searched rather than scanned, a floor on the overflow list, and layers masked
// off, while the field churns.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/physics/scan_reference.h"

namespace engine {
namespace {

using physics_test::Scan;

// Four lanes of eight cells; the pile sits on lane 1, row 3.
struct ColumnField {
  std::mt19937 rng{51727u};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
  float quarter(float v) { return std::round(v * 4) / 4; }

  Vec3 cellCentre() { return {pick(0, 3) + 0.5f, 0.5f, pick(0, 7) + 0.5f}; }
  ColliderDesc collider() {
    ColliderDesc d;
    switch (pick(0, 5)) {
      case 0:  // a unit filling its cell, or nearly
        d.center = cellCentre();
        d.half = chance(0.5) ? Vec3{0.5f, 0.5f, 0.5f} : Vec3{0.45f, 0.5f, 0.45f};
        break;
      case 1:  // one of the pile
        d.center = {1.5f, 0.5f, 3.5f + quarter(uniform(-0.5f, 0.5f))};
        d.half = {0.3f, 0.5f, 0.3f};
        break;
      case 2:  // an enemy somewhere along its lane, often on a quarter
        d.center = cellCentre() + Vec3{0, 0, chance(0.5) ? quarter(uniform(-0.5f, 0.5f)) : uniform(-0.5f, 0.5f)};
        d.half = {0.3f, 0.5f, 0.3f};
        break;
      case 3:  // reaching over from the next column, or along several rows
        d.center = {static_cast<float>(pick(1, 3)), 0.5f, pick(0, 7) + 0.5f};
        d.half = chance(0.5) ? Vec3{0.75f, 0.5f, 0.25f} : Vec3{0.5f, 0.5f, 1.5f};
        break;
      default:  // a shot, high or low
        d.center = {uniform(0, 4), uniform(0.1f, 1.4f), uniform(0, 8)};
        d.half = {0.1f, 0.1f, 0.1f};
    }
    d.layer = pick(0, 3);
    d.trigger = chance(0.5);
    return d;
  }
};

TEST(PhysicsColumnCast, ShortCastsAlongALaneMatchScanWhileTheFieldChurns) {
  ColumnField rnd;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  ColliderDesc floor;
  floor.center = {2, -0.5f, 4};
  floor.half = {2, 0.5f, 4};
  floor.layer = 3;
  ids.push_back(w.add(floor));
  for (int i = 0; i < 160; ++i) ids.push_back(w.add(rnd.collider()));

  for (int round = 0; round < 8; ++round) {
    // Units step along their lanes (into the next cell now and then), come and go, and change
    // layer; in the middle rounds the pile thins out below a searched cell and fills again.
    for (int i = 0; i < 120; ++i) {
      const ColliderId id = ids[rnd.pick(1, static_cast<int>(ids.size()) - 1)];
      const ColliderDesc* d = w.get(id);
      switch (round == 3 ? 0 : round == 4 ? 1 : rnd.pick(0, 5)) {
        case 0: w.remove(id); break;
        case 1: ids.push_back(w.add(rnd.collider())); break;
        case 2: w.setLayer(id, rnd.pick(0, 3)); break;
        case 3: if (d) w.setEnabled(id, !d->enabled); break;
        default:
          if (d) w.setBox(id, d->center + Vec3{0, 0, rnd.quarter(rnd.uniform(-0.75f, 0.75f))}, d->half);
      }
    }
    const Scan scan(w, ids);
    for (int q = 0; q < 300; ++q) {
      // From a cell centre (the game's cast) or a quarter off it along the lane; as wide as
      // the column or narrower; from a few hundredths to a couple of cells long.
      Vec3 o = rnd.cellCentre();
      if (rnd.chance(0.3)) o.z += rnd.quarter(rnd.uniform(-0.5f, 0.5f));
      if (rnd.chance(0.3)) o.x += rnd.uniform(-0.2f, 0.2f);
      const float hx = o.x == std::floor(o.x) + 0.5f && rnd.chance(0.6) ? 0.5f : 0.25f;
      const Vec3 half{hx, 0.5f, rnd.chance(0.7) ? 0.5f : 0.25f};
      const Vec3 dir{0, 0, rnd.chance(0.5) ? 1.0f : -1.0f};
      static const float kLengths[] = {0.25f, 0.25f, 0.05f, 0.5f, 0.75f, 1.0f, 1.25f, 2.0f};
      const float len = kLengths[rnd.pick(0, 7)];
      const LayerMask mask = rnd.chance(0.5) ? kAllLayers : static_cast<LayerMask>(rnd.pick(1, 15));
      std::vector<RaycastHit> hits;
      w.boxCastAll(o, half, dir, len, mask, hits);
      const auto want = scan.boxCast(o, half, dir, len, mask);
      ASSERT_EQ(hits.size(), want.size()) << "round " << round << " cast " << q;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, want[i].first) << "round " << round << " cast " << q;
        EXPECT_EQ(hits[i].distance, want[i].second) << "round " << round << " cast " << q;
        EXPECT_EQ(hits[i].point, o + dir * hits[i].distance) << "round " << round << " cast " << q;
      }
    }
  }
}

// A cast of several rows takes the full walk, whose rows the slack of the swept extent may
// widen by one at the far end; that row is passed by only when nothing counted there can be met.
// Casts from cell centres and quarters ending exactly on a row boundary, a hair short of it or
// a hair past it, both ways, on the same kind of field (faces on those boundaries, the pile).
TEST(PhysicsColumnCast, CastsOfSeveralRowsEndingOnARowBoundaryMatchScan) {
  ColumnField rnd;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 200; ++i) ids.push_back(w.add(rnd.collider()));
  const Scan scan(w, ids);
  const float lengths[] = {3.0f, 4.0f, std::nextafter(4.0f, 5.0f), std::nextafter(4.0f, 0.0f), 3.75f, 2.5f};
  for (int q = 0; q < 400; ++q) {
    Vec3 o = rnd.cellCentre();
    if (rnd.chance(0.4)) o.z += rnd.quarter(rnd.uniform(-0.5f, 0.5f));
    const Vec3 half{rnd.chance(0.7) ? 0.5f : 0.25f, 0.5f, rnd.chance(0.7) ? 0.5f : 0.25f};
    const Vec3 dir{0, 0, rnd.chance(0.5) ? 1.0f : -1.0f};
    const LayerMask mask = rnd.chance(0.5) ? kAllLayers : static_cast<LayerMask>(rnd.pick(1, 15));
    for (const float len : lengths) {
      std::vector<RaycastHit> hits;
      w.boxCastAll(o, half, dir, len, mask, hits);
      const auto want = scan.boxCast(o, half, dir, len, mask);
      ASSERT_EQ(hits.size(), want.size()) << "cast " << q << " length " << len;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, want[i].first) << "cast " << q << " length " << len;
        EXPECT_EQ(hits[i].distance, want[i].second) << "cast " << q << " length " << len;
      }
    }
  }
}

}  // namespace
}  // namespace engine
