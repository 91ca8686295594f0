// Many looks at once answer, look by look, exactly what overlapBox answers for each of them
// (and so what the plain scan does): the same colliders in creation order, with the boxes the
// queries test them by. Checked on a churning world of lane units, loose boxes, flat and huge
// ones, with long thin looks down the lanes side by side (as the lane cache takes them) and
// looks of every other shape, on mixed layer masks.
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/physics/quarter_picks.h"
#include "tests/physics/scan_reference.h"

namespace engine {
namespace {

struct Field : QuarterPicks {
  Field() : QuarterPicks(7) {}

  ColliderDesc collider() {
    ColliderDesc d;
    d.half = fieldHalf([&] { return Vec3{quarter(0, 1), quarter(0, 1), quarter(0, 1)}; });
    d.center = {quarter(-4, 4), quarter(0, 1), quarter(-6, 14)};
    if (pick(0, 40) == 0) d.center.x = 1e5f;  // far off, where the grid keeps it in its overflow
    d.layer = pick(0, 3);
    d.enabled = pick(0, 9) != 0;
    return d;
  }
  PhysicsWorld::BoxLook look() {
    PhysicsWorld::BoxLook l;
    if (pick(0, 2) != 0) {  // down a lane, as the lane cache looks
      l.center = {static_cast<float>(pick(-3, 3)) + 0.5f * pick(0, 1), quarter(0, 1), quarter(0, 6)};
      l.half = {0.25f, 0.25f, quarter(2, 12)};
    } else {
      l.center = {quarter(-5, 5), quarter(-1, 2), quarter(-8, 16)};
      l.half = {quarter(0, 3), quarter(0, 2), quarter(0, 8)};
      if (pick(0, 10) == 0) l.half = {2e5f, 10, 2e5f};  // everything there is
      if (pick(0, 30) == 0) l.center.x = std::numeric_limits<float>::quiet_NaN();  // nothing at all
    }
    l.mask = pick(0, 4) == 0 ? kAllLayers : (1u << pick(0, 3)) | (pick(0, 1) ? 1u << pick(0, 3) : 0u);
    return l;
  }
};

TEST(PhysicsOverlapBoxes, AnswersAsOverlapBoxDoesForEachLook) {
  Field f;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 150; ++i) ids.push_back(w.add(f.collider()));
  std::vector<PhysicsWorld::BoxLook> looks;
  std::vector<PhysicsWorld::LookHit> hits;
  std::vector<ColliderId> expected;
  for (int round = 0; round < 300; ++round) {
    for (int c = 0; c < 8; ++c) f.churnOne(w, ids, 6, [&] { return f.collider(); });
    looks.clear();
    // Now and then far more looks than a field has lanes.
    for (int k = round % 25 == 0 ? 90 : f.pick(0, 12); k > 0; --k) looks.push_back(f.look());
    w.overlapBoxes(looks, hits);
    const physics_test::Scan scan(w, ids);
    std::size_t next = 0;
    for (std::size_t k = 0; k < looks.size(); ++k) {
      w.overlapBox(looks[k].center, looks[k].half, looks[k].mask, expected);
      ASSERT_EQ(expected, scan.overlap(looks[k].center, looks[k].half, looks[k].mask)) << "round " << round;
      for (const ColliderId id : expected) {
        ASSERT_LT(next, hits.size()) << "round " << round << " look " << k;
        const PhysicsWorld::LookHit& h = hits[next++];
        ASSERT_EQ(h.look, k) << "round " << round;
        ASSERT_EQ(h.collider, id) << "round " << round << " look " << k;
        const ColliderDesc* d = w.get(id);
        EXPECT_EQ(h.min, d->center - d->half);
        EXPECT_EQ(h.max, d->center + d->half);
      }
    }
    EXPECT_EQ(next, hits.size()) << "round " << round;
  }
}

}  // namespace
}  // namespace engine
