#pragma once
// The random picks the physics churn tests draw their fields from: places and sizes on a
// quarter-unit grid, so that faces meet exactly as the one-unit cells' edges do, and now and
// then one of the odd shapes a field holds beside its units (a floor or a wall, a flat box).
#include <cstddef>
#include <random>
#include <vector>

#include "platform/physics/physics_world.h"

namespace engine {

struct QuarterPicks {
  explicit QuarterPicks(unsigned seed) : rng(seed) {}

  std::mt19937 rng;
  float quarter(int lo, int hi) { return std::uniform_int_distribution<int>(lo * 4, hi * 4)(rng) / 4.0f; }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // One time in ten a floor or a wall, one in ten a flat box, otherwise what `usual()` makes.
  template <class Usual>
  Vec3 fieldHalf(Usual&& usual) {
    switch (pick(0, 9)) {
      case 0: return {quarter(1, 12), quarter(0, 1), quarter(1, 12)};
      case 1: return {quarter(0, 1), quarter(0, 1), 0};
      default: return usual();
    }
  }

  // One change to one of `ids`, picked at random: gone and another from `make()` in its place
  // (slots are reused, serials are not), put on another layer, switched over, given a new box,
  // or, in the rest of the `kinds` draws beyond those four, a step down the lane (now and then
  // into the next cell).
  template <class Make>
  void churnOne(PhysicsWorld& w, std::vector<ColliderId>& ids, int kinds, Make&& make) {
    const ColliderId id = ids[static_cast<std::size_t>(pick(0, static_cast<int>(ids.size()) - 1))];
    const ColliderDesc* d = w.get(id);
    switch (pick(0, kinds - 1)) {
      case 0:
        w.remove(id);
        ids.push_back(w.add(make()));
        break;
      case 1: w.setLayer(id, pick(0, 3)); break;
      case 2: w.setEnabled(id, !d || !d->enabled); break;
      case 3: w.setBox(id, make().center, make().half); break;
      default:
        if (d) w.moveBox(id, d->center + Vec3{0, 0, -0.25f});
    }
  }
};

}  // namespace engine
