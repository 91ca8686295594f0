// The physics world's rules, case by case, and the grid checked against a plain scan.
#include "platform/physics/physics_world.h"
#include "tests/support/named_colliders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/physics/box_math.h"
#include "tests/physics/scan_reference.h"

namespace engine {

// Readable failure messages (file-local, so other tests may print these types their own way).
static void PrintTo(const ColliderId& id, std::ostream* os) { *os << "#" << id.index << "g" << id.generation; }
static void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }

namespace {

using physics_test::ByHandles;
using physics_test::Scan;

constexpr float kInf = std::numeric_limits<float>::infinity();

Vec3 cell(int x, int z, float y = 0.5f) { return {x + 0.5f, y, z + 0.5f}; }
using testing_support::kUnitHalf;

using NamedWorld = testing_support::NamedColliders;

using Names = std::vector<std::string>;

// ---- the overlap rule on one-unit cells ----------------------------------------------

TEST(PhysicsOverlap, StrictOnEveryAxis) {
  struct Case {
    const char* what;
    Vec3 center, half;
    bool overlaps;
  };
  // Against a unit box on cell (0,0), i.e. [0,1]^3 around y = 0.5.
  const Case cases[] = {
      {"neighbour cell sharing a face", cell(1, 0), kUnitHalf, false},
      {"diagonal cell sharing an edge", cell(1, 1), kUnitHalf, false},
      {"box above sharing a face", cell(0, 0, 1.5f), kUnitHalf, false},
      {"corner-only contact", {1.5f, 1.5f, 1.5f}, kUnitHalf, false},
      {"probe touching the face from outside", {1.25f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}, false},
      {"probe a hair inside the face", {1.2499f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.25f}, true},
      {"same cell", cell(0, 0), kUnitHalf, true},
      {"small probe at the centre", cell(0, 0), {0.25f, 0.25f, 0.25f}, true},
      {"flat box through the middle", cell(0, 0), {0.5f, 0, 0.5f}, true},
      {"flat box on the top face", cell(0, 0, 1), {0.5f, 0, 0.5f}, false},
      {"huge box enclosing it", {0, 0, 0}, {100, 100, 100}, true},
  };
  for (const Case& c : cases) {
    NamedWorld w;
    w.add("unit", cell(0, 0));
    EXPECT_EQ(w.overlap(c.center, c.half).size(), c.overlaps ? 1u : 0u) << c.what;
    NamedWorld flipped;  // the rule is symmetric
    flipped.add("other", c.center, c.half);
    EXPECT_EQ(flipped.overlap(cell(0, 0), kUnitHalf).size(), c.overlaps ? 1u : 0u) << c.what;
  }
}

TEST(PhysicsOverlap, CellProbesSeeOnlyTheirCell) {
  NamedWorld w;
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 2; ++z) w.add(std::to_string(x) + "," + std::to_string(z), cell(x, z));
  for (int x = -2; x <= 2; ++x)
    for (int z = -2; z <= 2; ++z) {
      const Names only{std::to_string(x) + "," + std::to_string(z)};
      EXPECT_EQ(w.overlap(cell(x, z), {0.25f, 0.25f, 0.25f}), only);
      EXPECT_EQ(w.overlap(cell(x, z), kUnitHalf), only);
    }
}

TEST(PhysicsOverlap, ResultsComeInCreationOrder) {
  NamedWorld w;
  w.add("a", cell(3, 0));
  w.add("b", cell(0, 0));
  w.add("c", cell(2, 0));
  w.world.remove(w.ids["b"]);
  w.add("d", cell(1, 0));  // reuses b's slot, yet is the newest
  w.add("floor", {0, -0.5f, 0}, {10, 0.5f, 15});
  w.add("e", cell(0, 0, 0.25f), {0.5f, 0.25f, 0.5f});
  EXPECT_EQ(w.overlap({2, 0.75f, 0.5f}, {1.9f, 0.15f, 0.4f}), (Names{"a", "c", "d"}));
  EXPECT_EQ(w.overlap({2, 0.25f, 0.5f}, {3, 0.5f, 0.4f}), (Names{"a", "c", "d", "floor", "e"}));
}

// ---- raycast ---------------------------------------------------------------------------

TEST(PhysicsRaycast, Cases) {
  struct Case {
    const char* what;
    Vec3 origin, dir;
    float length;
    LayerMask mask;
    const char* hit;  // nullptr: no hit
    float distance;
  };
  // A lane along +z at x = 0: near (cell z=2), far (z=5), a trigger at z=8, a box on the
  // ignore-raycast layer at z=-3, a disabled box at z=1, and a box on layer 5 at z=-6.
  NamedWorld w;
  w.add("near", cell(0, 2));
  w.add("far", cell(0, 5));
  w.add("trigger", cell(0, 8), kUnitHalf, 0, true);
  w.add("ignored", cell(0, -3), kUnitHalf, kIgnoreRaycastLayer);
  w.add("disabled", cell(0, 1));
  w.add("layer5", cell(0, -6), kUnitHalf, 5);
  w.add("floor", {0, -0.5f, 0}, {10, 0.5f, 15});
  w.world.setEnabled(w.ids["disabled"], false);
  const Vec3 fwd{0, 0, 1}, back{0, 0, -1};
  const Case cases[] = {
      {"nearest of several", cell(0, 0), fwd, kInf, kAllLayers, "near", 1.5f},
      {"disabled box is invisible", cell(0, 0), fwd, 10, kAllLayers, "near", 1.5f},
      {"not normalised", cell(0, 0), {0, 0, 7}, kInf, kAllLayers, "near", 1.5f},
      {"origin inside is skipped", cell(0, 2), fwd, kInf, kAllLayers, "far", 2.5f},
      {"origin on the near face", {0.5f, 0.5f, 2}, fwd, kInf, kAllLayers, "near", 0},
      {"origin on the far face, leaving", {0.5f, 0.5f, 3}, fwd, 0.75f, kAllLayers, nullptr, 0},
      {"hit exactly at length", cell(0, 0), fwd, 1.5f, kAllLayers, "near", 1.5f},
      {"just short of it", cell(0, 0), fwd, 1.4999f, kAllLayers, nullptr, 0},
      {"zero length on the face", {0.5f, 0.5f, 2}, fwd, 0, kAllLayers, "near", 0},
      {"mask skips layer 0", cell(0, 0), back, kInf, 1u << 5, "layer5", 5.5f},
      {"default mask skips ignore-raycast", cell(0, 0), back, kInf, kDefaultQueryLayers, "layer5", 5.5f},
      {"all layers sees ignore-raycast", cell(0, 0), back, kInf, kAllLayers, "ignored", 2.5f},
      {"triggers are hit", cell(0, 6), fwd, kInf, kAllLayers, "trigger", 1.5f},
      {"infinite ray off the field", cell(0, 9), fwd, kInf, kAllLayers, nullptr, 0},
      {"grazing a face", {1, 0.5f, 0}, fwd, kInf, kAllLayers, nullptr, 0},
      {"grazing the floor's top", {0.5f, 0, -9}, fwd, kInf, kAllLayers, nullptr, 0},
      {"straight down", cell(0, 0, 3), {0, -1, 0}, kInf, kAllLayers, "floor", 3},
      {"diagonal across cells", {-2.5f, 0.5f, -0.5f}, {1, 0, 1}, kInf, kAllLayers, "near", 2.5f * std::sqrt(2.0f)},
      {"zero direction", cell(0, 0), {0, 0, 0}, kInf, kAllLayers, nullptr, 0},
      // Cell boundaries along z are crossed so late that their times overflow to infinity.
      {"all but vertical, infinite", {0.5f, 0.5f, -9.5f}, {0, 1, 2e-38f}, kInf, kAllLayers, nullptr, 0},
      {"negative length", cell(0, 0), fwd, -1, kAllLayers, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = w.world.raycast(c.origin, c.dir, c.length, c.mask);
    if (!c.hit) {
      EXPECT_FALSE(hit) << c.what << " hit " << w.nameOf(hit->collider);
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(w.nameOf(hit->collider), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f) << c.what;
    EXPECT_FALSE(std::signbit(hit->distance)) << c.what;
    const Vec3 expected = c.origin + c.dir.normalized() * hit->distance;
    EXPECT_NEAR((hit->point - expected).length(), 0, 1e-5f) << c.what;
  }
}

TEST(PhysicsRaycast, EqualDistancesGoToTheOlderCollider) {
  // Two boxes whose near faces coincide, so a ray down the lane enters both at 1.5.
  NamedWorld w;
  w.add("short", cell(0, 2));
  w.add("long", {0.5f, 0.5f, 3}, {0.5f, 0.5f, 1});
  auto first = [&] { return w.nameOf(w.world.raycast(cell(0, 0), {0, 0, 1}, kInf, kAllLayers)->collider); };
  EXPECT_EQ(first(), "short");
  w.world.remove(w.ids["short"]);
  w.add("short", cell(0, 2));  // same slot, but now the newer of the two
  EXPECT_EQ(first(), "long");
}

// ---- box cast ------------------------------------------------------------------------

TEST(PhysicsBoxCast, Cases) {
  struct Hit {
    std::string name;
    float distance;
    bool operator==(const Hit&) const = default;
  };
  struct Case {
    const char* what;
    Vec3 center, half, dir;
    float length;
    std::vector<Hit> hits;
  };
  // Created far-to-near so that creation order differs from distance order.
  NamedWorld w;
  w.add("far", cell(0, 6));
  w.add("near", cell(0, 3));
  w.add("here", cell(0, 0), {0.25f, 0.25f, 0.25f});
  w.add("beside", cell(1, 0));
  w.add("trigger", cell(0, 4), kUnitHalf, 0, true);
  const Vec3 probe = kUnitHalf, fwd{0, 0, 1};
  const Case cases[] = {
      {"start overlap plus sweep", cell(0, 0), probe, fwd, 10, {{"far", 5}, {"near", 2}, {"here", 0}, {"trigger", 3}}},
      {"infinite", cell(0, 0), probe, fwd, kInf, {{"far", 5}, {"near", 2}, {"here", 0}, {"trigger", 3}}},
      {"zero length is an overlap", cell(0, 0), probe, fwd, 0, {{"here", 0}}},
      {"zero direction is an overlap", cell(0, 0), probe, {0, 0, 0}, kInf, {{"here", 0}}},
      {"ending exactly in contact", cell(0, 0), probe, fwd, 2, {{"here", 0}}},
      {"ending a hair inside", cell(0, 0), probe, fwd, 2.001f, {{"near", 2}, {"here", 0}}},
      {"not normalised", cell(0, 0), probe, {0, 0, 0.1f}, 3.5f, {{"near", 2}, {"here", 0}, {"trigger", 3}}},
      {"sliding along a face", cell(1, -3), probe, fwd, kInf, {{"beside", 2}}},
      {"backwards", cell(0, 8), probe, {0, 0, -1}, kInf, {{"far", 1}, {"near", 4}, {"here", 7.25f}, {"trigger", 3}}},
      {"sideways from inside", cell(0, 3), {0.25f, 0.25f, 0.25f}, {1, 0, 0}, kInf, {{"near", 0}}},
      {"a start that is not a box", {std::nanf(""), 0.5f, 0.5f}, probe, fwd, 10, {}},
      {"infinite again", cell(0, 0), probe, fwd, kInf, {{"far", 5}, {"near", 2}, {"here", 0}, {"trigger", 3}}},
      {"nothing there", cell(3, 0), probe, fwd, 1, {}},
  };
  // One answer list for every case, as a caller that casts again and again keeps it: each
  // cast replaces whatever the last one left there.
  std::vector<RaycastHit> out;
  for (const Case& c : cases) {
    w.world.boxCastAll(c.center, c.half, c.dir, c.length, kAllLayers, out);
    std::vector<Hit> got;
    for (const RaycastHit& h : out) {
      got.push_back({w.nameOf(h.collider), h.distance});
      const Vec3 expected = c.center + c.dir.normalized() * h.distance;
      EXPECT_NEAR((h.point - expected).length(), 0, 1e-5f) << c.what;
    }
    EXPECT_EQ(got, c.hits) << c.what;
  }
}

// ---- contacts ------------------------------------------------------------------------

TEST(PhysicsContacts, EnterOnceAndAgainAfterSeparating) {
  NamedWorld w;
  w.add("zone", cell(0, 0), kUnitHalf, 0, true);
  w.add("unit", cell(0, 3));
  EXPECT_EQ(w.contacts(), "");
  struct Step {
    Vec3 unitAt;
    const char* expect;
  };
  const Step steps[] = {
      {cell(0, 1), ""},                 // neighbouring cell: touching only
      {{0.5f, 0.5f, 1.4f}, "zone+unit"},  // entered
      {{0.5f, 0.5f, 1.2f}, ""},         // still inside: once per overlap
      {cell(0, 0), ""},
      {cell(0, 2), ""},                 // left
      {{0.5f, 0.5f, 1.3f}, "zone+unit"},  // came back
  };
  for (const Step& s : steps) {
    w.world.setBox(w.ids["unit"], s.unitAt, kUnitHalf);
    EXPECT_EQ(w.contacts(), s.expect) << s.unitAt.z;
  }
}

TEST(PhysicsContacts, BlockedPairsAreReportedOnceUnblocked) {
  struct Case {
    const char* what;
    void (*block)(NamedWorld&);
    void (*unblock)(NamedWorld&);  // nullptr: can never be reported
  };
  const Case cases[] = {
      {"neither is a trigger", [](NamedWorld& w) { w.world.setTrigger(w.ids["zone"], false); },
       [](NamedWorld& w) { w.world.setTrigger(w.ids["unit"], true); }},
      {"layers ignored", [](NamedWorld& w) { w.world.ignoreLayerCollision(3, 4); },
       [](NamedWorld& w) { w.world.ignoreLayerCollision(4, 3, false); }},
      {"pair ignored", [](NamedWorld& w) { w.world.ignoreCollision(w.ids["unit"], w.ids["zone"]); },
       [](NamedWorld& w) { w.world.ignoreCollision(w.ids["zone"], w.ids["unit"], false); }},
      {"one disabled", [](NamedWorld& w) { w.world.setEnabled(w.ids["unit"], false); },
       [](NamedWorld& w) { w.world.setEnabled(w.ids["unit"], true); }},
      {"only touching", [](NamedWorld& w) { w.world.setBox(w.ids["unit"], cell(1, 0), kUnitHalf); },
       [](NamedWorld& w) { w.world.setBox(w.ids["unit"], {1.4f, 0.5f, 0.5f}, kUnitHalf); }},
      {"moved onto another layer", [](NamedWorld& w) { w.world.setLayer(w.ids["unit"], 3); },
       nullptr},
  };
  for (const Case& c : cases) {
    for (bool blockFirst : {true, false}) {  // blocked from the start, or blocked while touching
      NamedWorld w;
      w.world.ignoreLayerCollision(3, 3);
      w.add("zone", cell(0, 0), kUnitHalf, 3, true);
      w.add("unit", cell(0, 0), kUnitHalf, 4);
      if (blockFirst) c.block(w);
      else EXPECT_EQ(w.contacts(), "zone+unit") << c.what;
      if (!blockFirst) c.block(w);
      EXPECT_EQ(w.contacts(), "") << c.what;
      EXPECT_EQ(w.contacts(), "") << c.what;
      if (!c.unblock) continue;
      c.unblock(w);
      EXPECT_EQ(w.contacts(), "zone+unit") << c.what << (blockFirst ? " (from start)" : " (while touching)");
      EXPECT_EQ(w.contacts(), "") << c.what;
    }
  }
}

TEST(PhysicsContacts, OrderedByOlderThenNewer) {
  NamedWorld w;
  w.add("b", cell(0, 0));
  w.add("zone", cell(0, 0), {2, 1, 2}, 0, true);
  w.add("a", {1.4f, 0.5f, 0.5f}, kUnitHalf, 0, true);
  w.add("far", cell(9, 9), kUnitHalf, 0, true);
  EXPECT_EQ(w.contacts(), "b+zone b+a zone+a");
  w.world.setBox(w.ids["far"], cell(0, 1), kUnitHalf);
  w.world.remove(w.ids["b"]);
  w.add("c", cell(-1, 0));  // takes b's slot but is newer than everything
  EXPECT_EQ(w.contacts(), "zone+far zone+c");
}

TEST(PhysicsContacts, RemovingEndsTheContact) {
  NamedWorld w;
  w.add("zone", cell(0, 0), kUnitHalf, 0, true);
  w.add("unit", cell(0, 0));
  EXPECT_EQ(w.contacts(), "zone+unit");
  w.world.remove(w.ids["unit"]);
  w.add("unit", cell(0, 0));
  EXPECT_EQ(w.contacts(), "zone+unit");
}

// ---- handles -------------------------------------------------------------------------

TEST(PhysicsHandles, StaleAfterRemove) {
  PhysicsWorld w;
  ColliderDesc d;
  d.center = cell(0, 0);
  d.trigger = true;
  const ColliderId old = w.add(d);
  const ColliderId other = w.add(d);
  const std::uint64_t oldSerial = w.creationSerial(old);
  w.remove(old);
  EXPECT_FALSE(w.alive(old));
  EXPECT_EQ(w.get(old), nullptr);
  EXPECT_EQ(w.creationSerial(old), 0u);
  EXPECT_EQ(w.size(), 1u);

  const ColliderId fresh = w.add(d);
  EXPECT_EQ(fresh.index, old.index);
  EXPECT_NE(fresh.generation, old.generation);
  EXPECT_GT(w.creationSerial(fresh), oldSerial);
  // Nothing done through the stale handle reaches the new collider.
  w.remove(old);
  w.setEnabled(old, false);
  w.setBox(old, cell(5, 5), kUnitHalf);
  w.ignoreCollision(old, other);
  EXPECT_TRUE(w.alive(fresh));
  EXPECT_TRUE(w.get(fresh)->enabled);
  EXPECT_EQ(w.get(fresh)->center, cell(0, 0));
  EXPECT_FALSE(w.pairIgnored(fresh, other));
  EXPECT_FALSE(w.alive(ColliderId{}));
  EXPECT_FALSE(w.alive(ColliderId{0, 0}));
  EXPECT_EQ(w.size(), 2u);
}

// ---- the grid against a plain scan ---------------------------------------------------


// Random colliders: lane units on (or near) cell centres, loose enemies, projectiles, a floor,
// long walls, a few far-away and flat boxes; positions often snapped to quarter units so
// boxes land exactly on cell edges.
struct RandomField {
  std::mt19937 rng{20240611u};
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
  float maybeSnap(float v) { return chance(0.5) ? std::round(v * 4) / 4 : v; }

  Vec3 point() { return {maybeSnap(uniform(-11, 11)), maybeSnap(uniform(-0.5f, 2.5f)), maybeSnap(uniform(-11, 21))}; }
  Vec3 direction() {
    // Axis-aligned and exact diagonals cross cell corners, where x and z boundaries tie.
    static const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0},
                                {0, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    if (chance(0.4)) return axes[pick(0, 9)];
    if (chance(0.1)) {  // all but axis-aligned: boundary times along the drift overflow
      Vec3 d = axes[pick(0, 5)];
      const float drift = std::ldexp(1.0f, -pick(30, 125)) * (chance(0.5) ? 1.0f : -1.0f);
      (d.x != 0 ? d.z : d.x) = drift;
      return d;
    }
    if (chance(0.3)) return {uniform(-1, 1), 0, uniform(-1, 1)};
    return {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
  }
  float length() {
    switch (pick(0, 3)) {
      case 0: return 0.25f;
      case 1: return kInf;
      case 2: return std::round(uniform(0, 8));
      default: return uniform(0, 30);
    }
  }
  ColliderDesc collider() {
    ColliderDesc d;
    const int kind = pick(0, 99);
    if (kind < 40) {
      d.center = cell(pick(-10, 9), pick(-10, 19), 0.5f);
      d.half = chance(0.5) ? kUnitHalf : Vec3{0.4f, 0.5f, 0.4f};
    } else if (kind < 80) {
      d.center = point();
      d.half = {maybeSnap(uniform(0.05f, 0.6f)), maybeSnap(uniform(0.05f, 0.6f)), maybeSnap(uniform(0.05f, 0.6f))};
    } else if (kind < 90) {
      d.center = point();
      d.half = {maybeSnap(uniform(0.5f, 4)), maybeSnap(uniform(0.1f, 1)), maybeSnap(uniform(0.5f, 16))};
    } else if (kind < 91) {
      d.center = {0, -0.5f, 5};
      d.half = {10, 0.5f, 15};
    } else if (kind < 95) {
      d.center = {uniform(-1e5f, 1e5f), 0.5f, uniform(-1e5f, 1e5f)};
    } else {
      d.center = point();
      d.half = {0.5f, 0, 0.5f};
    }
    d.layer = pick(0, 5);
    d.trigger = chance(0.3);
    d.enabled = chance(0.9);
    return d;
  }
};

TEST(PhysicsGrid, MatchesScan) {
  RandomField rnd;
  PhysicsWorld w;
  std::vector<ColliderId> ids;
  for (int i = 0; i < 3000; ++i) ids.push_back(w.add(rnd.collider()));
  // Contacts reported earlier and unbroken since. Geometry only counts when contacts are
  // collected; a pair that stops qualifying in between is broken there and then.
  std::vector<std::pair<ColliderId, ColliderId>> previous;  // sorted by handles

  for (int round = 0; round < 6; ++round) {
    // Churn: moves (mostly small), removals, re-adds, toggles and contact settings.
    for (int i = 0; i < 600; ++i) {
      ColliderId id = ids[rnd.pick(0, static_cast<int>(ids.size()) - 1)];
      ColliderId other = ids[rnd.pick(0, static_cast<int>(ids.size()) - 1)];
      const ColliderDesc* d = w.get(id);
      switch (rnd.pick(0, 7)) {
        case 0: w.remove(id); break;
        case 1: ids.push_back(w.add(rnd.collider())); break;
        case 2: if (d) w.setEnabled(id, !d->enabled); break;
        case 3: if (d) w.setTrigger(id, !d->trigger); break;
        case 4: w.setLayer(id, rnd.pick(0, 5)); break;
        case 5: w.ignoreCollision(id, other, rnd.chance(0.7)); break;
        default:
          if (d) w.setBox(id, d->center + Vec3{rnd.maybeSnap(rnd.uniform(-1, 1)), 0, rnd.maybeSnap(rnd.uniform(-1, 1))}, d->half);
      }
      // Each change may break contacts on its own, so the model is brought up to date after each.
      auto breakContacts = [&](bool everyone) {
        std::erase_if(previous, [&](const auto& p) {
          const bool involved = everyone || p.first == id || p.second == id || p.first == other || p.second == other;
          return involved && !Scan::qualifies(w, p.first, p.second);
        });
      };
      breakContacts(false);
      if (i % 200 == 0) {
        w.ignoreLayerCollision(rnd.pick(0, 5), rnd.pick(0, 5), rnd.chance(0.5));
        breakContacts(true);
      }
    }

    const Scan scan(w, ids);
    for (int q = 0; q < 400; ++q) {
      Vec3 o = rnd.point(), dir = rnd.direction();
      if (rnd.chance(0.1)) {  // from far outside, aimed back at the field
        o = {rnd.uniform(-500, 500), rnd.uniform(-1, 3), rnd.uniform(-500, 500)};
        dir = Vec3{rnd.uniform(-10, 10), 0.5f, rnd.uniform(-10, 20)} - o;
      }
      const float len = rnd.length();
      const LayerMask mask = rnd.chance(0.5) ? kAllLayers : static_cast<LayerMask>(rnd.pick(1, 63));
      auto got = w.raycast(o, dir, len, mask);
      auto want = scan.raycast(o, dir, len, mask);
      ASSERT_EQ(got.has_value(), want.has_value()) << "ray " << q;
      if (got) {
        EXPECT_EQ(got->collider, want->first) << "ray " << q;
        EXPECT_EQ(got->distance, want->second) << "ray " << q;
      }

      const Vec3 half{rnd.maybeSnap(rnd.uniform(0.05f, 1.5f)), rnd.maybeSnap(rnd.uniform(0.05f, 1.5f)),
                      rnd.maybeSnap(rnd.uniform(0.05f, 1.5f))};
      std::vector<RaycastHit> hits;
      w.boxCastAll(o, half, dir, len, mask, hits);
      auto wantHits = scan.boxCast(o, half, dir, len, mask);
      ASSERT_EQ(hits.size(), wantHits.size()) << "cast " << q;
      for (std::size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, wantHits[i].first) << "cast " << q;
        EXPECT_EQ(hits[i].distance, wantHits[i].second) << "cast " << q;
      }
      // A box that goes nowhere (no length, or no direction) takes a walk of its own.
      for (const auto& [probeDir, probeLen] : {std::pair{dir, 0.0f}, std::pair{Vec3{}, len}}) {
        w.boxCastAll(o, half, probeDir, probeLen, mask, hits);
        const auto wantProbe = scan.boxCast(o, half, probeDir, probeLen, mask);
        ASSERT_EQ(hits.size(), wantProbe.size()) << "probe " << q;
        for (std::size_t i = 0; i < hits.size(); ++i) {
          EXPECT_EQ(hits[i].collider, wantProbe[i].first) << "probe " << q;
          EXPECT_EQ(hits[i].distance, 0.0f) << "probe " << q;
          EXPECT_EQ(hits[i].point, o) << "probe " << q;
        }
      }

      std::vector<ColliderId> over;
      w.overlapBox(o, half * 2.0f, mask, over);
      EXPECT_EQ(over, scan.overlap(o, half * 2.0f, mask)) << "overlap " << q;
    }

    // New contacts are exactly the pairs touching now that were not touching last time.
    std::vector<std::pair<ColliderId, ColliderId>> pairs;
    w.collectNewContacts(pairs);
    const auto now = scan.contacts();
    std::vector<std::pair<ColliderId, ColliderId>> expected;
    for (auto& p : now)
      if (!std::binary_search(previous.begin(), previous.end(), p, ByHandles{})) expected.push_back(p);
    EXPECT_EQ(pairs, expected) << "round " << round;
    previous = now;
    std::sort(previous.begin(), previous.end(), ByHandles{});
  }
}


// ---- moving a collider without touching its size --------------------------------------

// moveBox() is setBox() with the half extents the world holds (already cleaned of negative
// sizes): the box, the cells, a disabled collider's later listing and the contact pass all
// follow the move as they would a setBox().
TEST(PhysicsMoveBox, MovesAsSetBoxWithTheHeldHalfExtents) {
  NamedWorld w;
  const ColliderId shot = w.add("shot", cell(0, 0, 0.0f), {0.25f, -1.0f, 0.25f}, 0, true);
  w.add("enemy", cell(0, 3, 0.0f));
  EXPECT_EQ(w.contacts(), "");
  w.world.moveBox(shot, cell(0, 3, 0.0f));
  ASSERT_NE(w.world.get(shot), nullptr);
  EXPECT_EQ(w.world.get(shot)->center, cell(0, 3, 0.0f));
  EXPECT_EQ(w.world.get(shot)->half, (Vec3{0.25f, 0.0f, 0.25f}));
  EXPECT_EQ(w.overlap(cell(0, 0, 0.0f), kUnitHalf), Names{});
  EXPECT_EQ(w.overlap(cell(0, 3, 0.0f), kUnitHalf), (Names{"shot", "enemy"}));
  EXPECT_EQ(w.contacts(), "shot+enemy");

  w.world.setEnabled(shot, false);
  w.world.moveBox(shot, cell(2, 5, 0.0f));
  EXPECT_EQ(w.overlap(cell(2, 5, 0.0f), kUnitHalf), Names{});
  w.world.setEnabled(shot, true);
  EXPECT_EQ(w.overlap(cell(2, 5, 0.0f), kUnitHalf), Names{"shot"});
  EXPECT_EQ(w.overlap(cell(0, 3, 0.0f), kUnitHalf), Names{"enemy"});

  w.world.remove(shot);
  w.world.moveBox(shot, cell(0, 3, 0.0f));  // a stale id: nothing happens
  EXPECT_EQ(w.overlap(cell(0, 3, 0.0f), kUnitHalf), Names{"enemy"});
}

// A move within its cells goes straight to the collider's entry there, found from where it
// was last time or a place either side. Older colliders leaving or joining the cell shift that
// entry by as many places, and the move must still rewrite its own entry, never a neighbour's:
// every box is then found where it stands now, and nowhere it stood before.
TEST(PhysicsMoveBox, AMoveWithinItsCellsRewritesItsOwnEntryAfterOthersLeaveOrJoin) {
  constexpr Vec3 kThin{0.05f, 0.5f, 0.05f};
  constexpr Vec3 kProbe{0.01f, 0.01f, 0.01f};
  struct Case {
    int leave, join;  // older colliders leaving the cell, and walking into it
  };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{2, 0}, Case{0, 2}, Case{1, 1}, Case{2, 2}}) {
    SCOPED_TRACE("leave " + std::to_string(c.leave) + ", join " + std::to_string(c.join));
    NamedWorld w;
    std::map<std::string, Vec3> at;  // where each box stands now
    auto add = [&](const std::string& name, Vec3 p) {
      at[name] = p;
      return w.add(name, p, kThin);
    };
    const ColliderId leavers[] = {add("leaver0", {0.15f, 0.5f, 0.15f}), add("leaver1", {0.35f, 0.5f, 0.15f})};
    const ColliderId joiners[] = {add("joiner0", {0.15f, 0.5f, 5.15f}), add("joiner1", {0.35f, 0.5f, 5.15f})};
    const ColliderId mover = add("mover", {0.5f, 0.5f, 0.5f});
    const ColliderId straddler = add("straddler", {0.85f, 0.5f, 1.0f});  // in rows 0 and 1
    w.world.moveBox(mover, at["mover"] = {0.5f, 0.5f, 0.55f});  // a move that sets its hints
    w.world.moveBox(straddler, at["straddler"] = {0.8f, 0.5f, 1.0f});

    for (int i = 0; i < c.leave; ++i) {
      w.world.remove(leavers[i]);
      at.erase("leaver" + std::to_string(i));
    }
    for (int i = 0; i < c.join; ++i) {
      const std::string name = "joiner" + std::to_string(i);
      w.world.moveBox(joiners[i], at[name] = {at[name].x, 0.5f, 0.35f});
    }
    const Vec3 moverWas = at["mover"], straddlerWas = at["straddler"];
    w.world.moveBox(mover, at["mover"] = {0.7f, 0.5f, 0.7f});
    w.world.moveBox(straddler, at["straddler"] = {0.6f, 0.5f, 1.0f});

    for (const auto& [name, p] : at) EXPECT_EQ(w.overlap(p, kProbe), Names{name}) << name;
    EXPECT_EQ(w.overlap(moverWas, kProbe), Names{});
    EXPECT_EQ(w.overlap(straddlerWas, kProbe), Names{});
    EXPECT_EQ(w.overlap(straddlerWas + Vec3{0, 0, 0.04f}, kProbe), Names{});  // its half in row 1
  }
}

}  // namespace
}  // namespace engine
