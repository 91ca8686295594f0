// A remembered look-ahead answers "nothing there" without casting while its lane stays clear.
// Checked against the plain raycast on random lanes where walkers step along their rays and
// boxes keep appearing, moving, changing layer, switching on and off and going away, with
// faces and ray ends on quarter steps so that boundaries meet exactly.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/physics/queries.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

int g_owner;  // stands in for a collider's owning component

TEST(RayWatch, AnswersAsTheRaycastWouldWhileThingsChange) {
  std::mt19937 rng(11);
  auto quarter = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo * 4, hi * 4)(rng) / 4.0f; };
  auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
  const Vec3 directions[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {0, 0, -2}};
  for (int round = 0; round < 12; ++round) {
    testing_support::TestWorld tw;
    PhysicsWorld& p = tw.world().physics();
    std::vector<ColliderId> boxes;
    auto addBox = [&] {
      ColliderDesc d;
      d.center = {quarter(-3, 3), quarter(0, 1), quarter(-6, 14)};
      d.half = {quarter(0, 1), quarter(0, 1), quarter(0, 1)};
      d.layer = static_cast<int>(rng() % 3);
      d.user = &g_owner;
      boxes.push_back(p.add(d));
    };
    for (int i = 0; i < 40; ++i) addBox();
    struct Walker {
      RayWatch watch;
      Vec3 origin, dir;
      float length;
      LayerMask mask;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 30; ++i)
      walkers.push_back({{}, {quarter(-3, 3), quarter(0, 1), quarter(-6, 14)}, directions[i % 4], quarter(0, 2),
                         i % 5 == 0 ? kAllLayers : 1u << (i % 3)});
    for (int frame = 0; frame < 150; ++frame) {
      // Now and then the field changes: a box comes, goes, moves, changes layer, turns off or on.
      if (chance(20)) addBox();
      for (int change = 0; change < 3 && !boxes.empty(); ++change) {
        const ColliderId id = boxes[rng() % boxes.size()];
        // Moves land just ahead of some walker, where its remembered clear stretch lies.
        const Walker& near = walkers[rng() % walkers.size()];
        const Vec3 ahead = near.origin + near.dir * quarter(0, 2);
        switch (rng() % 4) {
          case 0: p.remove(id); break;
          case 1: p.setBox(id, ahead, {0.5f, 0.5f, 0.25f}); break;
          case 2: p.setLayer(id, static_cast<int>(rng() % 3)); break;
          default: p.setEnabled(id, !p.get(id) || !p.get(id)->enabled); break;
        }
      }
      for (Walker& w : walkers) {
        // Mostly a step along the ray, sometimes standing still, sometimes a jump off the line.
        if (chance(70)) w.origin = w.origin + w.dir * 0.25f;
        else if (chance(20)) w.origin.x = quarter(-3, 3);
        const bool found = raycastFinds(tw.world(), w.watch, w.origin, w.dir, w.length, w.mask, 1.0f);
        const auto hit = p.raycast(w.origin, w.dir, w.length, w.mask);
        ASSERT_EQ(found, hit && hit->user != nullptr) << "round " << round << " frame " << frame;
      }
    }
  }
}

}  // namespace
}  // namespace engine
