// Crowded cells: a lane packed with stacked units, walking enemies, long zones and shots,
// where the grid searches each cell's sorted entries instead of scanning them. Everything is
// checked against a plain scan while colliders walk along the lane (within and across
// cells), stacks of identical boxes fill up and thin out, slots are reused, and boxes change
// between shorter and longer than a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/scan_reference.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

using physics_test::Scan;
// Nothing in these worlds ignores a layer or a pair, so a trigger in an overlap makes a contact.
bool qualifies(const PhysicsWorld& w, ColliderId a, ColliderId b) { return Scan::qualifies(w, a, b); }
constexpr physics_test::ByHandles byHandles{};

// Three lanes of four cells, far more colliders than cells. Positions are often snapped to
// quarter units, so boxes start exactly where rays start and stacks come out identical.
struct CrowdedLane {
  std::mt19937 rng{77013u};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
  float snap(float v) { return chance(0.5) ? std::round(v * 4) / 4 : v; }

  ColliderDesc collider() {
    ColliderDesc d;
    const int kind = pick(0, 99);
    const float lane = static_cast<float>(pick(0, 2)) + 0.5f;
    if (kind < 40) {  // a unit on its cell: a few sizes, so each cell holds stacks of identical boxes
      d.center = {lane, 0.5f, pick(0, 3) + 0.5f};
      d.half = chance(0.7) ? Vec3{0.45f, 0.5f, 0.45f} : Vec3{0.5f, 0.5f, 0.5f};
    } else if (kind < 75) {  // an enemy somewhere along its lane
      d.center = {lane + snap(uniform(-0.2f, 0.2f)), 0.5f, snap(uniform(-0.5f, 4.5f))};
      d.half = {0.3f, 0.5f, chance(0.5) ? 0.25f : 0.3f};
    } else if (kind < 85) {  // a shot
      d.center = {snap(uniform(0, 3)), snap(uniform(0.1f, 1.4f)), snap(uniform(-0.5f, 4.5f))};
      d.half = {0.1f, 0.1f, 0.1f};
    } else if (kind < 95) {  // a zone longer than a cell
      d.center = {lane, 0.5f, snap(uniform(0, 4))};
      d.half = {0.5f, 0.5f, snap(uniform(0.6f, 2.0f))};
    } else {  // flat along z, or along y
      d.center = {lane, 0.5f, snap(uniform(0, 4))};
      d.half = chance(0.5) ? Vec3{0.4f, 0.5f, 0} : Vec3{0.4f, 0, 0.4f};
    }
    d.layer = pick(0, 3);
    d.trigger = chance(0.4);
    return d;
  }
  Vec3 origin() { return {snap(uniform(-0.5f, 3.5f)), snap(uniform(-0.2f, 1.6f)), snap(uniform(-1.5f, 5.5f))}; }
  Vec3 direction() {
    static const Vec3 axes[] = {{0, 0, 1}, {0, 0, -1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0},
                                {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}, {1, 0, 1}, {-1, 0, -1}};
    if (chance(0.6)) return axes[pick(0, 9)];
    if (chance(0.5)) return {uniform(-0.3f, 0.3f), 0, chance(0.5) ? 1.0f : -1.0f};
    return {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
  }
  float length() {
    switch (pick(0, 3)) {
      case 0: return 0.25f;
      case 1: return kInf;
      case 2: return std::round(uniform(0, 4));
      default: return uniform(0, 6);
    }
  }
};

void expectQueriesMatch(const PhysicsWorld& w, const std::vector<ColliderId>& ids, CrowdedLane& rnd, int round) {
  const Scan scan(w, ids);
  for (int q = 0; q < 400; ++q) {
    Vec3 o = rnd.origin(), dir = rnd.direction();
    float len = rnd.length();
    // Every other query starts just outside a collider's face along the lane and heads into
    // it, or probes around its centre: the boxes that just moved are the ones a stale order
    // would hide.
    const ColliderDesc* near = w.get(ids[rnd.pick(0, static_cast<int>(ids.size()) - 1)]);
    if (near && q % 2 == 0) {
      const bool up = rnd.chance(0.5);
      const float face = up ? near->center.z - near->half.z : near->center.z + near->half.z;
      o = {near->center.x, near->center.y, face + (up ? -1.0f : 1.0f) * rnd.uniform(0, 0.05f)};
      dir = {0, 0, up ? 1.0f : -1.0f};
      if (rnd.chance(0.3)) o = near->center;
      len = rnd.chance(0.5) ? 0.25f : kInf;
    }
    const LayerMask mask = rnd.chance(0.6) ? kAllLayers : static_cast<LayerMask>(rnd.pick(1, 15));
    auto got = w.raycast(o, dir, len, mask);
    auto want = scan.raycast(o, dir, len, mask);
    ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round << " ray " << q;
    if (got) {
      EXPECT_EQ(got->collider, want->first) << "round " << round << " ray " << q;
      EXPECT_EQ(got->distance, want->second) << "round " << round << " ray " << q;
    }
    const Vec3 half = rnd.chance(0.5) ? Vec3{0.5f, 0.5f, 0.5f} : Vec3{rnd.snap(rnd.uniform(0.05f, 1.5f)), 0.5f, rnd.snap(rnd.uniform(0, 1.5f))};
    std::vector<RaycastHit> hits;
    w.boxCastAll(o, half, dir, len, mask, hits);
    auto wantHits = scan.boxCast(o, half, dir, len, mask);
    ASSERT_EQ(hits.size(), wantHits.size()) << "round " << round << " cast " << q;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].collider, wantHits[i].first) << "round " << round << " cast " << q;
      EXPECT_EQ(hits[i].distance, wantHits[i].second) << "round " << round << " cast " << q;
    }
    std::vector<ColliderId> over;
    w.overlapBox(o, half, mask, over);
    EXPECT_EQ(over, scan.overlap(o, half, mask)) << "round " << round << " overlap " << q;
  }
}

TEST(PhysicsCrowdedCells, MatchScanWhileTheLaneChurns) {
  CrowdedLane rnd;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 700; ++i) ids.push_back(w.add(rnd.collider()));
  std::vector<std::pair<ColliderId, ColliderId>> previous;  // contacts reported and unbroken, by handles
  auto breakContacts = [&](ColliderId id) {
    std::erase_if(previous, [&](const auto& p) {
      return (p.first == id || p.second == id) && !qualifies(w, p.first, p.second);
    });
  };

  for (int round = 0; round < 10; ++round) {
    // Rounds 4 and 5 thin the lane out until most cells are ordinary, then it fills up again;
    // the last rounds only walk, as a frame of the battle does.
    const bool thinning = round == 4, refilling = round == 5, walking = round >= 7;
    for (int i = 0; i < 900; ++i) {
      ColliderId id = ids[rnd.pick(0, static_cast<int>(ids.size()) - 1)];
      while (walking && !w.get(id)) id = ids[rnd.pick(0, static_cast<int>(ids.size()) - 1)];
      const ColliderDesc* d = w.get(id);
      const int what = thinning ? 0 : refilling ? 1 : walking ? 9 : rnd.pick(0, 9);
      switch (what) {
        case 0: w.remove(id); break;
        case 1: ids.push_back(w.add(rnd.collider())); break;
        case 2: if (d) w.setEnabled(id, !d->enabled); break;
        case 3: if (d) w.setLayer(id, rnd.pick(0, 3)); break;
        case 4:  // grows past a cell or shrinks back
          if (d) w.setBox(id, d->center, {d->half.x, d->half.y, rnd.chance(0.5) ? 0.3f : 1.25f});
          break;
        case 5: if (d) w.setTrigger(id, !d->trigger); break;
        default:  // walks along the lane: small steps, sometimes into the next cell
          if (walking) {  // without leaving its cells, so only the order within them changes
            const float step = rnd.uniform(-0.1f, 0.1f), lo = d->center.z - d->half.z, hi = d->center.z + d->half.z;
            if (std::floor(lo) == std::floor(lo + step) && std::ceil(hi) == std::ceil(hi + step))
              w.setBox(id, d->center + Vec3{0, 0, step}, d->half);
          } else if (d) w.setBox(id, d->center + Vec3{0, 0, rnd.snap(rnd.uniform(-0.6f, 0.6f)) * (rnd.chance(0.8) ? 0.1f : 1.0f)}, d->half);
      }
      breakContacts(id);
    }
    expectQueriesMatch(w, ids, rnd, round);

    std::vector<std::pair<ColliderId, ColliderId>> pairs;
    w.collectNewContacts(pairs);
    const auto now = Scan(w, ids).contacts();
    std::vector<std::pair<ColliderId, ColliderId>> expected;
    for (auto& p : now)
      if (!std::binary_search(previous.begin(), previous.end(), p, byHandles)) expected.push_back(p);
    EXPECT_EQ(pairs, expected) << "round " << round;
    previous = now;
    std::sort(previous.begin(), previous.end(), byHandles);
  }
}

// A stack of identical boxes is hit at one distance: the oldest collider the mask lets
// through wins, also after older slots were freed and reused by newer colliders.
TEST(PhysicsCrowdedCells, StackOfIdenticalBoxesGoesToTheOldestInTheMask) {
  PhysicsWorld w;
  std::vector<ColliderId> stack;
  for (int i = 0; i < 40; ++i) {
    ColliderDesc d;
    d.center = {0.5f, 0.5f, 2.5f};
    d.half = {0.45f, 0.5f, 0.45f};
    d.layer = i % 4;
    stack.push_back(w.add(d));
  }
  for (int i = 0; i < 40; i += 3) w.remove(stack[i]);  // newer colliders take these slots
  for (int i = 0; i < 40; i += 3) {
    ColliderDesc d;
    d.center = {0.5f, 0.5f, 2.5f};
    d.half = {0.45f, 0.5f, 0.45f};
    d.layer = 1;
    stack[i] = w.add(d);
  }
  const Scan scan(w, stack);
  for (LayerMask mask : {kAllLayers, 1u << 0, 1u << 1, 1u << 2, 1u << 3, (1u << 1) | (1u << 3), 1u << 7})
    for (const Vec3& dir : {Vec3{0, 0, 1}, Vec3{0, 0, -1}, Vec3{1, 0, 0.2f}, Vec3{0.2f, 0, -1}}) {
      const Vec3 from{0.5f, 0.5f, dir.z > 0 ? 0.5f : 4.5f};
      auto got = w.raycast(from, dir, kInf, mask);
      auto want = scan.raycast(from, dir, kInf, mask);
      ASSERT_EQ(got.has_value(), want.has_value()) << "mask " << mask;
      if (got) {
        EXPECT_EQ(got->collider, want->first) << "mask " << mask;
      }
    }
}

}  // namespace
}  // namespace engine
