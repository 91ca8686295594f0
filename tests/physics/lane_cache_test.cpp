// The shared look down a lane answers every ray along it exactly as that ray's own raycast
// would: the same collider at the same distance, or nothing. Checked on random lanes where
// boxes keep appearing, moving, changing layer, switching on and off and going away between
// and during the rays of a frame, with faces and ray ends on quarter steps so that boundaries
// meet exactly, stacks of identical boxes (ties go to the older), boxes thinner than a hair,
// and a few colliders without an owner (a ray whose nearest box has none finds nothing).
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/lane_cache.h"
#include "platform/physics/queries.h"
#include "tests/support/test_world.h"

namespace engine {
namespace {

int g_owner;  // stands in for a collider's owning component

struct Ray {
  Vec3 origin, dir;
  float length;
  LayerMask mask;
  LaneWatch watch;
};

class LaneCacheChurn : public ::testing::Test {
 protected:
  std::mt19937 rng{23};
  float quarter(int lo, int hi) { return std::uniform_int_distribution<int>(lo * 4, hi * 4)(rng) / 4.0f; }
  bool chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; }

  // A box somewhere on the few lanes the rays run down, now and then a stack twin of another,
  // a hair-thin one or one without an owner.
  ColliderDesc randomBox(PhysicsWorld& p, const std::vector<ColliderId>& boxes) {
    ColliderDesc d;
    d.center = {quarter(-2, 2), quarter(0, 1), quarter(-6, 14)};
    d.half = {quarter(0, 1), quarter(0, 1), quarter(0, 1)};
    if (chance(10) && !boxes.empty())
      if (const ColliderDesc* twin = p.get(boxes[rng() % boxes.size()])) {
        d.center = twin->center;
        d.half = twin->half;
      }
    if (chance(5)) d.half.z = 1e-6f;
    d.layer = static_cast<int>(rng() % 3);
    d.user = chance(3) ? nullptr : &g_owner;
    return d;
  }

  std::vector<ColliderId> fill(PhysicsWorld& p) {
    std::vector<ColliderId> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back(p.add(randomBox(p, boxes)));
    return boxes;
  }
  // A crowd far off the lanes, on the searched layers, that every look down a lane must pass
  // by.
  void crowd(PhysicsWorld& p, int count) {
    for (int i = 0; i < count; ++i)
      p.add({{quarter(20, 60), quarter(0, 1), quarter(-6, 14)}, {0.5f, 0.5f, 0.5f}, static_cast<int>(rng() % 3), false,
             true, &g_owner});
  }
  // A small world, and one crowded well beyond the lanes.
  static constexpr int kCrowds[] = {0, 5000};

  void churn(PhysicsWorld& p, std::vector<ColliderId>& boxes, int changes) {
    if (chance(25)) boxes.push_back(p.add(randomBox(p, boxes)));
    for (int i = 0; i < changes && !boxes.empty(); ++i) {
      const ColliderId id = boxes[rng() % boxes.size()];
      switch (rng() % 5) {
        case 0: p.remove(id); break;
        case 1: p.setBox(id, {quarter(-2, 2), quarter(0, 1), quarter(-6, 14)}, {0.5f, 0.5f, quarter(0, 1)}); break;
        case 2: p.setLayer(id, static_cast<int>(rng() % 3)); break;
        case 3: p.setEnabled(id, !p.get(id) || !p.get(id)->enabled); break;
        default: {  // a small step along the lane, as a walking unit takes
          if (const ColliderDesc* d = p.get(id)) p.setBox(id, d->center + Vec3{0, 0, -0.25f}, d->half);
        }
      }
    }
  }
};

TEST_F(LaneCacheChurn, AnswersAsTheRaycastWould) {
  // Mostly rays along the lanes (both ways, some not of unit length), a few that are not
  // lane rays at all and must be cast as they are.
  const Vec3 directions[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, 2}, {1, 0, 0}};
  for (int round = 0; round < 10; ++round) {
    testing_support::TestWorld tw;
    PhysicsWorld& p = tw.world().physics();
    LaneCache lanes;
    std::vector<ColliderId> boxes = fill(p);
    crowd(p, kCrowds[round % 2]);
    std::vector<Ray> rays;
    for (int i = 0; i < 30; ++i)
      rays.push_back({{static_cast<float>(static_cast<int>(rng() % 3) - 1), i % 2 ? 0.5f : 0.25f, quarter(-6, 10)},
                      directions[i % 5], quarter(0, 10),
                      i % 7 == 0 ? kAllLayers : 1u << (i % 3), {}});
    for (int frame = 0; frame < 150; ++frame) {
      churn(p, boxes, 3);
      for (Ray& r : rays) {
        if (chance(5)) churn(p, boxes, 1);  // something changes between two rays of a frame
        const auto hit = p.raycast(r.origin, r.dir, r.length, r.mask);
        // The wizards' inline shortcut may only ever claim a miss the raycast agrees with.
        if (lanes.emptyFor(p, r.origin, r.dir, r.length, r.mask, r.watch.lane)) {
          ASSERT_FALSE(hit.has_value()) << "round " << round << " frame " << frame;
        }
        LaneCache::Found found;
        int lane = r.watch.lane;
        const LaneCache::Answer answer = lanes.cast(p, r.origin, r.dir, r.length, r.mask, found, lane);
        const bool alongLane = r.dir.x == 0;
        ASSERT_EQ(answer == LaneCache::Answer::kNotALane, !alongLane) << "round " << round << " frame " << frame;
        if (answer == LaneCache::Answer::kHit) {
          ASSERT_TRUE(hit.has_value()) << "round " << round << " frame " << frame;
          EXPECT_EQ(found.collider, hit->collider);
          EXPECT_EQ(found.distance, hit->distance);
          EXPECT_EQ(found.user, hit->user);
        }
        if (answer == LaneCache::Answer::kMiss) {
          ASSERT_FALSE(hit.has_value()) << "round " << round << " frame " << frame;
        }
        // What a wizard calls: the same answer through the remembered blocker and the lane.
        const bool finds = raycastFinds(tw.world(), lanes, r.watch, r.origin, r.dir, r.length, r.mask);
        ASSERT_EQ(finds, hit && hit->user != nullptr) << "round " << round << " frame " << frame;
      }
    }
  }
}

// Walkers stepping down the lanes with a remembered look-ahead, answered through the lanes:
// their clear stretches outlast changes elsewhere on the layers but never a change in their
// own lane, and every answer is the raycast's.
TEST_F(LaneCacheChurn, LookAheadsThroughTheLanesAnswerAsTheRaycastWould) {
  const Vec3 directions[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}};
  for (int round = 0; round < 10; ++round) {
    testing_support::TestWorld tw;
    PhysicsWorld& p = tw.world().physics();
    LaneCache lanes;
    std::vector<ColliderId> boxes = fill(p);
    crowd(p, kCrowds[round % 2]);
    std::vector<Ray> walkers;
    std::vector<RayWatch> watches(30);  // a walker's look-ahead (the Ray's own watch is a wizard's)
    for (int i = 0; i < 30; ++i) {
      const Vec3 start{static_cast<float>(static_cast<int>(rng() % 3) - 1), 0.5f, quarter(-6, 14)};
      walkers.push_back({start, directions[i % 4], quarter(0, 2), i % 5 == 0 ? kAllLayers : 1u << (i % 3), {}});
    }
    for (int frame = 0; frame < 200; ++frame) {
      if (chance(30)) churn(p, boxes, 1 + static_cast<int>(rng() % 3));
      for (std::size_t i = 0; i < walkers.size(); ++i) {
        Ray& w = walkers[i];
        // Mostly a step along the ray, sometimes standing still, sometimes a jump to another lane.
        if (chance(70)) w.origin = w.origin + w.dir * 0.25f;
        else if (chance(10)) w.origin.x = static_cast<float>(static_cast<int>(rng() % 3) - 1);
        if (chance(3)) churn(p, boxes, 1);
        const bool found = raycastFinds(tw.world(), lanes, watches[i], w.origin, w.dir, w.length, w.mask, 1.0f);
        const auto hit = p.raycast(w.origin, w.dir, w.length, w.mask);
        ASSERT_EQ(found, hit && hit->user != nullptr) << "round " << round << " frame " << frame;
      }
    }
  }
}

// A row of wizards in one lane takes one look between them, and looks again only when
// something on the searched layers changed.
TEST(LaneCache, OneLookServesALaneUntilItsLayersChange) {
  testing_support::TestWorld tw;
  PhysicsWorld& p = tw.world().physics();
  LaneCache lanes;
  const ColliderId enemy = p.add({{0, 0.5f, 6}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner});
  const ColliderId wall = p.add({{3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 10, false, true, &g_owner});
  auto row = [&] {
    int hits = 0;
    for (float z : {-0.5f, -1.5f, -2.5f, -3.5f, -4.5f}) {
      LaneCache::Found found;
      int lane = -1;
      hits += lanes.cast(p, {0, 0.5f, z}, {0, 0, 1}, 7, 1u << 8, found, lane) == LaneCache::Answer::kHit;
    }
    return hits;
  };
  EXPECT_EQ(row(), 1);  // the enemy's face at 5.6 is in reach of the front wizard only
  // (The lane's stretch grows as each wizard further back asks for the first time.)
  const std::uint64_t looks = lanes.looks();
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(lanes.looks(), looks);
  p.setBox(wall, {3, 0.5f, 1}, {0.5f, 0.5f, 0.5f});  // another layer: no new look
  EXPECT_EQ(row(), 1);
  EXPECT_EQ(lanes.looks(), looks);
  p.setBox(enemy, {0, 0.5f, 3}, {0.4f, 0.5f, 0.4f});  // face at 2.6: all but the last wizard
  EXPECT_EQ(row(), 4);
  EXPECT_EQ(lanes.looks(), looks + 1);
  p.setEnabled(enemy, false);  // switching off moves no stamp, yet the rays no longer see it
  EXPECT_EQ(row(), 0);
  EXPECT_EQ(lanes.looks(), looks + 1);
}

// A box switched off when a walker's stretch was worked out from the lane, and switched on
// again with the very same box: the lane holds the same as before, yet the walker must see it.
TEST(LaneCache, AWalkerSeesABoxThatWasOffWhenItsStretchWasFound) {
  testing_support::TestWorld tw;
  PhysicsWorld& p = tw.world().physics();
  LaneCache lanes;
  const LayerMask mask = 1u << 1;
  const ColliderId box = p.add({{0, 0.5f, -1}, {0.5f, 0.5f, 0.25f}, 1, false, true, &g_owner});  // face at -0.75
  LaneCache::Found found;
  int lane = -1;
  ASSERT_EQ(lanes.cast(p, {0, 0.5f, 5}, {0, 0, -1}, 10, mask, found, lane), LaneCache::Answer::kHit);  // a look
  p.setEnabled(box, false);
  RayWatch walker;
  EXPECT_FALSE(raycastFinds(tw.world(), lanes, walker, {0, 0.5f, 0}, {0, 0, -1}, 0.25f, mask, 1.0f));
  p.setEnabled(box, true);
  // Half a unit on, the face is exactly at the end of the walker's ray.
  EXPECT_TRUE(raycastFinds(tw.world(), lanes, walker, {0, 0.5f, -0.5f}, {0, 0, -1}, 0.25f, mask, 1.0f));
  EXPECT_TRUE(p.raycast({0, 0.5f, -0.5f}, {0, 0, -1}, 0.25f, mask).has_value());
}

// A walker's clear stretch or blocker outlasts a change in its own lane only while what came
// misses its ray: something coming in behind it, or in front of its blocker, changes nothing;
// something coming onto its stretch, or between it and its blocker, is seen. Each case is
// asked both ways: with the walker the first of the lane to ask after the change (its call
// looks down the lane), and after another walker of the lane has asked.
TEST(LaneCache, AWalkersAnswerOutlastsOnlyWhatMissesItsRay) {
  const LayerMask mask = 1u << 10;
  struct Case {
    const char* name;
    float walkerZ, thenZ;  // the walker looks a quarter unit toward -z, a unit further when it casts
    ColliderDesc came;     // what comes into the lane once the walker has its answer
  };
  const Vec3 half{0.45f, 0.5f, 0.45f};
  const Case cases[] = {
      {"behind a clear walker", 3, 2.55f, {{0.5f, 0.5f, 4}, half, 10, false, true, &g_owner}},
      {"onto a clear walker's ray", 3, 2.55f, {{0.5f, 0.5f, 2.5f}, half, 10, false, true, &g_owner}},
      {"onto its stretch, further on", 3, 2.55f, {{0.5f, 0.5f, 1.9f}, half, 10, false, true, &g_owner}},
      {"off the lane", 3, 2.55f, {{1.5f, 0.5f, 2.5f}, half, 10, false, true, &g_owner}},
      {"beyond a held walker's blocker", 0.7f, 0.7f, {{0.5f, 0.5f, -2}, half, 10, false, true, nullptr}},
      {"between a held walker and its blocker, without an owner", 0.7f, 0.7f,
       {{0.5f, 0.5f, 0.55f}, {0.45f, 0.5f, 0.04f}, 10, false, true, nullptr}},
  };
  for (const Case& c : cases) {
    for (bool first : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (first ? ", asking first" : ", asking second"));
      testing_support::TestWorld tw;
      PhysicsWorld& p = tw.world().physics();
      LaneCache lanes;
      p.add({{0.5f, 0.5f, 0}, {0.45f, 0.5f, 0.5f}, 10, false, true, &g_owner});  // a blocker, its face at 0.5
      const Vec3 ahead{0, 0, -1};
      // A look down the whole lane first, as the field's rays have always taken one by then.
      LaneCache::Found found;
      int lane = -1;
      ASSERT_EQ(lanes.cast(p, {0.5f, 0.5f, 12}, ahead, 14, mask, found, lane), LaneCache::Answer::kHit);
      RayWatch walker, other;
      const Vec3 otherAt{0.5f, 0.5f, 10};
      auto ask = [&](RayWatch& w, Vec3 origin) {
        const auto hit = p.raycast(origin, ahead, 0.25f, mask);
        EXPECT_EQ(raycastFinds(p, lanes, w, origin, ahead, 0.25f, mask, 1.0f), hit && hit->user) << origin.z;
      };
      ask(walker, {0.5f, 0.5f, c.walkerZ});
      ask(other, otherAt);
      p.add(c.came);
      if (!first) ask(other, otherAt);
      ask(walker, {0.5f, 0.5f, c.walkerZ});
      ask(walker, {0.5f, 0.5f, c.thenZ});
    }
  }
}

// A lane found empty is taken as still empty while nothing came into its cells, though things
// on its layers keep moving elsewhere (in the same column too). Every way of coming in must be
// seen: walking in down the column, a step across from the next lane, a box growing into it,
// one that lay in its cells off the line (above it, or beside it in the same cell) sliding
// onto it, one added, switched on or put on the layer there, and a huge one laid over it.
TEST(LaneCache, AnEmptyLaneSeesWhateverComesIntoIt) {
  const LayerMask mask = 1u << 8;
  const ColliderDesc walker{{0.5f, 0.5f, 12}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner};
  struct Case {
    const char* name;
    ColliderDesc start;       // where the newcomer is while the lane is looked at
    Vec3 center, half;        // and where it goes, in small steps
    int how;                  // 0: moved there, 1: added there, 2: switched on, 3: put on the layer
  };
  const Case cases[] = {
      {"walks in down the column", walker, {0.5f, 0.5f, 4}, walker.half, 0},
      {"steps across from the next lane", {{1.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner},
       {0.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 0},
      {"grows into it", {{1.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner},
       {1.5f, 0.5f, 3}, {1.2f, 0.5f, 0.4f}, 0},
      {"slides down from above", {{0.5f, 5.5f, 3}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner},
       {0.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 0},
      {"slides across within its cell", {{0.85f, 0.5f, 3}, {0.1f, 0.5f, 0.4f}, 8, false, true, &g_owner},
       {0.5f, 0.5f, 3}, {0.1f, 0.5f, 0.4f}, 0},
      {"is added", walker, {0.5f, 0.5f, 3}, walker.half, 1},
      {"is switched on", {{0.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 8, false, false, &g_owner},
       {0.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 2},
      {"is put on the layer", {{0.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 1, false, true, &g_owner},
       {0.5f, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, 3},
      {"is laid over it", {{40, 0.5f, 3}, {30, 0.5f, 2}, 8, false, true, &g_owner}, {5, 0.5f, 3}, {30, 0.5f, 2},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld tw;
    PhysicsWorld& p = tw.world().physics();
    LaneCache lanes;
    // Someone else on the layer walking down the same column far off, and one in the next lane.
    const ColliderId far = p.add({{0.5f, 0.5f, 13}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner});
    const ColliderId next = p.add({{2.5f, 0.5f, 6}, {0.4f, 0.5f, 0.4f}, 8, false, true, &g_owner});
    ColliderId newcomer;
    if (c.how != 1) newcomer = p.add(c.start);
    std::vector<Ray> rays;
    for (float z : {-0.5f, -1.5f, -2.5f}) rays.push_back({{0.5f, 0.5f, z}, {0, 0, 1}, 7, mask, {}});
    auto check = [&](const char* when) {
      SCOPED_TRACE(when);
      for (Ray& r : rays) {
        const auto h = p.raycast(r.origin, r.dir, r.length, mask);
        EXPECT_EQ(raycastFinds(p, lanes, r.watch, r.origin, r.dir, r.length, mask), h && h->user);
      }
    };
    check("at first");
    for (int step = 1; step <= 8; ++step) {
      p.moveBox(far, {0.5f, 0.5f, 13 - 0.05f * static_cast<float>(step)});
      p.moveBox(next, {2.5f, 0.5f, 6 - 0.05f * static_cast<float>(step)});
      check("while the others walk");
    }
    switch (c.how) {
      case 0:
        for (int step = 1; step <= 40; ++step) {
          const float f = static_cast<float>(step) / 40;
          p.setBox(newcomer, c.start.center + (c.center - c.start.center) * f, c.start.half + (c.half - c.start.half) * f);
          p.moveBox(far, {0.5f, 0.5f, 12.5f - 0.05f * static_cast<float>(step)});
          check("while it comes");
        }
        break;
      case 1:
        newcomer = p.add({c.center, c.half, 8, false, true, &g_owner});
        break;
      case 2:
        p.setEnabled(newcomer, true);
        break;
      case 3:
        p.setLayer(newcomer, 8);
        break;
    }
    check("once it is there");
    EXPECT_TRUE(raycastFinds(p, lanes, rays[0].watch, rays[0].origin, rays[0].dir, rays[0].length, mask));
  }
}

// Rays off in the distance or with a broken length are cast, never answered from a lane.
TEST(LaneCache, LeavesRaysItCannotVouchForToTheRaycast) {
  testing_support::TestWorld tw;
  PhysicsWorld& p = tw.world().physics();
  LaneCache lanes;
  struct Case {
    Vec3 origin;
    float length;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {{{0, 0.5f, 2e7f}, 5}, {{0, 0.5f, 0}, inf}, {{0, 0.5f, 0}, -1}, {{inf, 0.5f, 0}, 5}};
  for (const Case& c : cases) {
    LaneCache::Found found;
    int lane = -1;
    EXPECT_EQ(lanes.cast(p, c.origin, {0, 0, 1}, c.length, kAllLayers, found, lane), LaneCache::Answer::kNotALane);
  }
}

}  // namespace
}  // namespace engine
