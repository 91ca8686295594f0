// rayStillHits vouches for a raycast's hit without casting it: whenever it says yes, the ray
// must find something, and whatever the ray finds it must recognise. Checked against the
// real raycast on crowded random lanes, where boxes straddle cells, touch faces, contain the
// origin or sit exactly at the ray's end, and then on the cases where it must decline.
#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine {
namespace {

int g_owner;  // stands in for a collider's owning component

ColliderId addBox(PhysicsWorld& w, Vec3 center, Vec3 half, int layer, void* user = &g_owner) {
  ColliderDesc d;
  d.center = center;
  d.half = half;
  d.layer = layer;
  d.user = user;
  return w.add(d);
}

TEST(RayStillHits, AgreesWithRaycastOnRandomLanes) {
  std::mt19937 rng(7);
  // Quarter steps put faces, origins and ray ends on cell boundaries and on each other.
  auto quarter = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo * 4, hi * 4)(rng) / 4.0f; };
  const Vec3 directions[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0.6f, 0, 0.8f}, {0, 1, 0}};
  for (int round = 0; round < 40; ++round) {
    PhysicsWorld w;
    std::vector<ColliderId> ids;
    for (int i = 0; i < 60; ++i)
      ids.push_back(addBox(w, {quarter(-3, 3), quarter(0, 1), quarter(-6, 14)},
                           {quarter(0, 1), quarter(0, 1), quarter(0, 1)}, i % 3));
    for (int r = 0; r < 200; ++r) {
      const Vec3 origin{quarter(-3, 3), quarter(0, 1), quarter(-6, 14)};
      const Vec3 dir = directions[r % 5];
      const float length = quarter(0, 8);
      const LayerMask mask = (1u << (r % 3)) | (r % 7 == 0 ? 2u : 0u);
      const auto hit = w.raycast(origin, dir, length, mask);
      if (hit) {
        EXPECT_TRUE(w.rayStillHits(hit->collider, origin, dir, length, mask)) << "round " << round;
      }
      for (ColliderId id : ids)
        if (w.rayStillHits(id, origin, dir, length, mask)) {
          EXPECT_TRUE(hit.has_value()) << "round " << round << " ray " << r;
          break;
        }
    }
  }
}

TEST(RayStillHits, DeclinesWhatTheRayWouldNotReport) {
  const Vec3 origin{0.5f, 0.5f, 0.5f}, ahead{0, 0, 1};
  struct Case {
    const char* what;
    void (*change)(PhysicsWorld&, ColliderId);
    LayerMask mask;
  };
  const Case cases[] = {
      {"in sight", [](PhysicsWorld&, ColliderId) {}, 1u},
      {"other layers only", [](PhysicsWorld&, ColliderId) {}, 2u},
      {"disabled", [](PhysicsWorld& w, ColliderId id) { w.setEnabled(id, false); }, 1u},
      {"moved out of the lane", [](PhysicsWorld& w, ColliderId id) { w.setBox(id, {3.5f, 0.5f, 2.5f}, {0.4f, 0.5f, 0.4f}); }, 1u},
      {"moved beyond the ray's end", [](PhysicsWorld& w, ColliderId id) { w.setBox(id, {0.5f, 0.5f, 9.5f}, {0.4f, 0.5f, 0.4f}); }, 1u},
      {"removed", [](PhysicsWorld& w, ColliderId id) { w.remove(id); }, 1u},
      // The nearest hit of a raycast through the engine's queries needs an owner.
      {"an ownerless collider nearer", [](PhysicsWorld& w, ColliderId) { addBox(w, {0.5f, 0.5f, 1.5f}, {0.4f, 0.5f, 0.4f}, 0, nullptr); }, 1u},
  };
  for (const Case& c : cases) {
    PhysicsWorld w;
    const ColliderId seen = addBox(w, {0.5f, 0.5f, 2.5f}, {0.4f, 0.5f, 0.4f}, 0);
    c.change(w, seen);
    const bool vouched = w.rayStillHits(seen, origin, ahead, 5, c.mask);
    EXPECT_EQ(vouched, std::string_view(c.what) == "in sight") << c.what;
  }
}

}  // namespace
}  // namespace engine
