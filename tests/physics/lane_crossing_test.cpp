// Colliders going along their lanes from cell to cell, as shots and walking units do every
// few frames: into the next row while straddling two, out of the one behind, a row at a time
// or further in one step, both ways along the lane, in cells that others keep joining and
// leaving (so that where a collider's entry sits in a cell keeps shifting), cells emptying out
// and filling again. Whatever way the grid takes for each crossing, every query must answer
// exactly as a plain scan of the colliders does, in creation order.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/scan_reference.h"

namespace engine {
namespace {

using physics_test::Scan;

constexpr int kLanes = 4;
constexpr int kRows = 10;

struct LaneTraffic {
  std::mt19937 rng{90211u};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }

  ColliderDesc collider() {
    ColliderDesc d;
    const float lane = static_cast<float>(pick(0, kLanes - 1)) + 0.5f;
    const int kind = pick(0, 9);
    if (kind < 4) d.half = {0.15f, 0.15f, 0.15f};                // a shot
    else if (kind < 8) d.half = {0.4f, 0.5f, 0.4f};              // a unit
    else if (kind < 9) d.half = {0.3f, 0.5f, 0.75f};             // longer than a row
    else d.half = {0.6f, 0.5f, 0.3f};                             // wider than its lane
    d.center = {lane, 0.5f, uniform(0.0f, static_cast<float>(kRows))};
    d.layer = pick(0, 3);
    d.trigger = chance(0.5);
    return d;
  }
  // A step along the lane: mostly a little way (often onto a row's edge exactly), now and then
  // a row or more at once, either way.
  float step(float z, float half) {
    const int kind = pick(0, 9);
    const float dir = chance(0.7) ? 1.0f : -1.0f;
    if (kind < 6) return dir * uniform(0.02f, 0.35f);
    if (kind < 8) {  // the front or back edge onto the next row boundary
      const float edge = dir > 0 ? std::floor(z + half) + 1.0f : std::ceil(z - half) - 1.0f;
      return dir > 0 ? edge - (z + half) : edge - (z - half);
    }
    return dir * uniform(0.9f, 2.2f);
  }
};

void expectQueriesMatch(const PhysicsWorld& w, const std::vector<ColliderId>& ids, int frame) {
  const Scan scan(w, ids);
  std::vector<ColliderId> over;
  for (int lane = 0; lane < kLanes; ++lane) {
    const float x = static_cast<float>(lane) + 0.5f;
    for (int row = -2; row < kRows + 2; ++row) {  // each cell, and a probe straddling two rows
      for (const Vec3& half : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{0.2f, 1.0f, 0.5f}}) {
        const Vec3 c{x, 0.5f, static_cast<float>(row) + (half.x == 0.5f ? 0.5f : 1.0f)};
        w.overlapBox(c, half * 2.0f, kAllLayers, over);
        ASSERT_EQ(over, scan.overlap(c, half * 2.0f, kAllLayers)) << "frame " << frame << " lane " << lane << " row " << row;
      }
    }
    for (const float dir : {1.0f, -1.0f}) {  // along the lane from either end, and a box swept down it
      const Vec3 from{x, 0.5f, dir > 0 ? -3.0f : kRows + 3.0f}, d{0, 0, dir};
      for (LayerMask mask : {kAllLayers, LayerMask{1u << 2}}) {
        const auto got = w.raycast(from, d, 20.0f, mask);
        const auto want = scan.raycast(from, d, 20.0f, mask);
        ASSERT_EQ(got.has_value(), want.has_value()) << "frame " << frame << " lane " << lane;
        if (got) {
          EXPECT_EQ(got->collider, want->first) << "frame " << frame << " lane " << lane;
          EXPECT_EQ(got->distance, want->second) << "frame " << frame << " lane " << lane;
        }
      }
      std::vector<RaycastHit> hits;
      w.boxCastAll(from, {0.1f, 0.1f, 0.1f}, d, 20.0f, kAllLayers, hits);
      const auto want = scan.boxCast(from, {0.1f, 0.1f, 0.1f}, d, 20.0f, kAllLayers);
      ASSERT_EQ(hits.size(), want.size()) << "frame " << frame << " lane " << lane;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, want[i].first) << "frame " << frame << " lane " << lane;
        EXPECT_EQ(hits[i].distance, want[i].second) << "frame " << frame << " lane " << lane;
      }
    }
  }
}

TEST(PhysicsLaneCrossing, QueriesMatchScanAsCollidersCrossFromCellToCell) {
  LaneTraffic rnd;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 60; ++i) ids.push_back(w.add(rnd.collider()));
  for (int frame = 0; frame < 120; ++frame) {
    for (ColliderId id : ids) {
      const ColliderDesc* d = w.get(id);
      if (!d || !rnd.chance(0.6)) continue;
      const float z = d->center.z + rnd.step(d->center.z, d->half.z);
      // Now and then back onto the field from either end, as the battle sends new ones in.
      const float wrapped = z > kRows + 1.0f ? -1.0f : z < -1.0f ? kRows + 1.0f : z;
      if (rnd.chance(0.03)) w.setBox(id, {d->center.x, d->center.y, wrapped}, d->half * (rnd.chance(0.5) ? 1.5f : 0.75f));
      else w.moveBox(id, {d->center.x, d->center.y, wrapped});
    }
    // Others join and leave the same cells, shifting the entries behind them.
    for (int i = 0; i < 4; ++i) {
      ColliderId& id = ids[static_cast<std::size_t>(rnd.pick(0, static_cast<int>(ids.size()) - 1))];
      if (rnd.chance(0.5)) w.remove(id);
      if (!w.get(id)) id = w.add(rnd.collider());
    }
    if (rnd.chance(0.1)) {
      const ColliderId id = ids[static_cast<std::size_t>(rnd.pick(0, static_cast<int>(ids.size()) - 1))];
      if (const ColliderDesc* d = w.get(id)) w.setEnabled(id, !d->enabled);
    }
    expectQueriesMatch(w, ids, frame);
    if (testing::Test::HasFatalFailure()) return;
  }
}

// A shot that flies on for thousands of rows leaves an empty cell behind at every one, until
// the grid drops them all at once (which renumbers the cells it keeps) in the middle of one of
// its crossings. It then turns back over cells it emptied, a row at a time. The colliders standing still must
// be found where they are all the same, and the shot by a ray from either end of its long lane
// (which hops over the stretches the grid counts as empty).
TEST(PhysicsLaneCrossing, ALongFlightThatEmptiesThousandsOfCellsLeavesTheRestInPlace) {
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int row = 0; row < 3; ++row) {
    ColliderDesc d;
    d.center = {0.5f, 0.5f, static_cast<float>(row) + 0.5f};
    d.half = {0.4f, 0.5f, 0.4f};
    ids.push_back(w.add(d));
  }
  ColliderDesc shot;
  shot.center = {0.5f, 0.5f, 0.5f};
  shot.half = {0.15f, 0.15f, 0.15f};
  shot.trigger = true;
  shot.layer = 3;
  const ColliderId flying = w.add(shot);
  ids.push_back(flying);
  for (int i = 1; i <= 5500 * 4; ++i) w.moveBox(flying, {0.5f, 0.5f, 0.5f + 0.25f * static_cast<float>(i)});
  // A row a step, so that it ends in the last row of a block of cells, just come in from the
  // next one: nothing but the block's own count says that anything is there.
  for (int row = 5499; row >= 5391; --row) w.moveBox(flying, {0.5f, 0.5f, static_cast<float>(row) + 0.5f});
  expectQueriesMatch(w, ids, 0);
  const Vec3 at = w.get(flying)->center;
  std::vector<ColliderId> over;
  w.overlapBox(at, {0.1f, 0.1f, 0.1f}, kAllLayers, over);
  EXPECT_EQ(over, std::vector<ColliderId>{flying});
  const Scan scan(w, ids);
  for (const float from : {-1.0f, at.z + 500.0f}) {
    const Vec3 o{0.5f, 0.5f, from}, d{0, 0, at.z > from ? 1.0f : -1.0f};
    const auto hit = w.raycast(o, d, 1e5f, LayerMask{1u << 3});
    const auto want = scan.raycast(o, d, 1e5f, LayerMask{1u << 3});
    ASSERT_TRUE(hit.has_value() && want.has_value()) << "from " << from;
    EXPECT_EQ(hit->collider, flying) << "from " << from;
    EXPECT_EQ(hit->distance, want->second) << "from " << from;
  }
}

}  // namespace
}  // namespace engine
