// The oldest few overlaps are exactly the front of what overlapBox answers: the same colliders
// in the same order, however many are asked for (none, fewer than there are, more than there
// are, more than the short list holds). Checked on a churning world of lane units walking
// from cell to cell, loose and huge boxes, and stacks that crowd a cell, with boxes of every
// shape on mixed layer masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/physics/quarter_picks.h"
#include "tests/physics/scan_reference.h"

namespace engine {
namespace {

struct Field : QuarterPicks {
  Field() : QuarterPicks(11) {}

  ColliderDesc collider() {
    ColliderDesc d;
    d.half = fieldHalf([&] { return Vec3{0.4f, 0.4f, 0.4f}; });  // mostly a unit on its lane
    d.center = {static_cast<float>(pick(-3, 3)) + 0.5f, 0.5f, quarter(-6, 14)};
    if (pick(0, 3) == 0) d.center.x = quarter(-4, 4);
    d.layer = pick(0, 3);
    d.enabled = pick(0, 9) != 0;
    return d;
  }
};

TEST(PhysicsOverlapOldest, IsTheFrontOfOverlapBoxsAnswer) {
  Field f;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 120; ++i) ids.push_back(w.add(f.collider()));
  std::vector<ColliderId> all, oldest;
  for (int round = 0; round < 400; ++round) {
    for (int c = 0; c < 10; ++c) f.churnOne(w, ids, 7, [&] { return f.collider(); });
    // Now and then a stack on one cell, enough to crowd it, that leaves again later.
    if (round % 50 == 10)
      for (int k = 0; k < 30; ++k) {
        ColliderDesc d;
        d.center = {0.5f, 0.5f, 4.5f};
        d.half = {0.4f, 0.4f, 0.4f};
        d.layer = k % 2;
        ids.push_back(w.add(d));
      }
    if (round % 50 == 35)
      for (ColliderId id : ids)
        if (const ColliderDesc* d = w.get(id); d && d->center == Vec3{0.5f, 0.5f, 4.5f}) w.remove(id);
    for (int q = 0; q < 6; ++q) {
      const Vec3 center{f.quarter(-4, 4), f.quarter(0, 1), f.quarter(-6, 14)};
      const Vec3 half = f.pick(0, 2) == 0 ? Vec3{2.5f, 2.5f, 2.5f} : Vec3{f.quarter(0, 3), f.quarter(0, 2), f.quarter(0, 6)};
      const LayerMask mask = f.pick(0, 4) == 0 ? kAllLayers : (1u << f.pick(0, 3)) | (f.pick(0, 1) ? 1u << f.pick(0, 3) : 0u);
      w.overlapBox(center, half, mask, all);
      for (std::size_t most : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{8},
                               std::size_t{9}, all.size(), all.size() + 1}) {
        w.overlapBoxOldest(center, half, mask, most, oldest);
        const std::vector<ColliderId> front(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(most, all.size())));
        ASSERT_EQ(oldest, front) << "round " << round << " query " << q << " most " << most;
      }
    }
  }
}

// The same, against every collider tested one by one, when the oldest few are the first thing
// asked after the field changed: shots that fly off the far end of their lanes and new ones at
// the near end empty and fill the cells at the edge of the populated ones between any two
// queries, and the queries reach past that edge.
TEST(PhysicsOverlapOldest, IsTheSameAskedFirstAfterTheEdgeOfTheFieldMoved) {
  QuarterPicks f(29);
  PhysicsWorld w;
  auto shot = [&](float z) {
    ColliderDesc d;
    d.center = {static_cast<float>(f.pick(-3, 2)) + 0.5f, 0.5f, z};
    d.half = f.pick(0, 4) == 0 ? Vec3{f.quarter(0, 2), 0.25f, f.quarter(0, 2)} : Vec3{0.25f, 0.25f, 0.25f};
    d.layer = f.pick(0, 3);
    return d;
  };
  std::vector<ColliderId> ids;
  for (int i = 0; i < 60; ++i) ids.push_back(w.add(shot(f.quarter(0, 12))));
  std::vector<ColliderId> oldest;
  for (int round = 0; round < 300; ++round) {
    for (ColliderId& id : ids) {
      const ColliderDesc* d = w.get(id);
      if (d->center.z < 12) {
        w.moveBox(id, d->center + Vec3{0, 0, f.quarter(0, 1)});
      } else {  // off the far end: gone, and another starts at the near end
        w.remove(id);
        id = w.add(shot(f.quarter(0, 1)));
      }
    }
    const Vec3 center{f.quarter(-5, 5), 0.5f, f.quarter(-4, 16)};
    const Vec3 half = f.pick(0, 1) == 0 ? Vec3{2.5f, 2.5f, 2.5f} : Vec3{f.quarter(0, 4), 1, f.quarter(0, 4)};
    const LayerMask mask = f.pick(0, 2) == 0 ? kAllLayers : 1u << f.pick(0, 3);
    const std::size_t most = static_cast<std::size_t>(f.pick(1, 8));
    w.overlapBoxOldest(center, half, mask, most, oldest);
    const std::vector<ColliderId> all = physics_test::Scan(w, ids).overlap(center, half, mask);
    const std::vector<ColliderId> front(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(most, all.size())));
    ASSERT_EQ(oldest, front) << "round " << round;
  }
}

}  // namespace
}  // namespace engine
