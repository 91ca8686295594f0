// Units step and look along their own axes without the quaternion when they stand unrotated
// at the root; every position and direction must come out bit for bit as the transform's own
// translateLocal and transformDirection give them, signed zeros and non-finite values included.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/units/own_axes.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

namespace {

using engine::Quat;
using engine::Vec3;

using engine::sameBits;

// Two objects placed and turned alike, at the root or under `parent`: one is moved the short
// way, the other through the transform's own maths.
struct Twins {
  engine::SceneObject* fast;
  engine::SceneObject* slow;
};
Twins twins(testing_support::TestWorld& tw, engine::SceneObject* parent, const Quat& q, Vec3 start) {
  Twins t{tw->createObject("Fast", parent), tw->createObject("Slow", parent)};
  for (engine::SceneObject* o : {t.fast, t.slow}) {
    o->transform().setLocalRotation(q);
    o->transform().setLocalPosition(start);
  }
  return t;
}

TEST(OwnAxes, StepsAndDirectionsKeepTheTransformsBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec3 deltas[] = {{0, 0, 0.0083333f}, {0, 0, -0.0083333f}, {0, 0, 1}, {0.5f, -2, 3},  {-0.0f, 0, 1},
                         {0, -0.0f, -0.0f},  {0, 0, 0},           {0, 0, inf}, {nan, 0, 1}, {1e-45f, 0, -1e38f}};
  const Quat rotations[] = {Quat{}, Quat{-0.0f, 0, -0.0f, 1}, Quat::euler(0, 90, 0), Quat::euler(0, 180, 0),
                            Quat::euler(10, 20, 30)};
  const Vec3 starts[] = {{0.5f, 0.5f, 3.5f}, {-0.0f, 0, -0.0f}, {0, -0.0f, 0}};
  testing_support::TestWorld tw;
  engine::SceneObject* parent = tw->createObject("Parent");
  parent->transform().setPosition({1, 0, 2});
  for (const bool child : {false, true})
    for (const Quat& q : rotations)
      for (const Vec3& start : starts)
        for (const Vec3& d : deltas) {
          auto [fast, slow] = twins(tw, child ? parent : nullptr, q, start);
          stepOwnAxes(fast->transform(), d);
          slow->transform().translateLocal(d);
          EXPECT_TRUE(sameBits(fast->transform().localPosition(), slow->transform().localPosition()))
              << "child " << child << " delta " << d.x << " " << d.y << " " << d.z;
          EXPECT_TRUE(sameBits(ownDirection(fast->transform(), d), fast->transform().transformDirection(d)))
              << "child " << child << " delta " << d.x << " " << d.y << " " << d.z;
          fast->destroy();
          slow->destroy();
        }
}

// A shot's step is its direction times a scale (speed and frame time); the step must land
// where translateLocal(direction * scale) puts it, whatever the signs, zeros and sizes.
TEST(OwnAxes, ScaledStepsKeepTheTransformsBits) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec3 directions[] = {{0, 0, 1},  {0, 0, -1}, {-0.0f, 0, 1}, {0, -0.0f, 1}, {0, 0, -0.0f},
                             {0.5f, 0, 1}, {0, 0, inf}, {1e-45f, 0, 1}, {0, 0, 2}};
  const float scales[] = {0.16666667f, 0, -0.0f, -0.5f, inf, nan, 1e-45f, 3e38f};
  const Quat rotations[] = {Quat{}, Quat{-0.0f, 0, -0.0f, 1}, Quat::euler(0, 90, 0)};
  const Vec3 starts[] = {{0.5f, 0.5f, 3.5f}, {-0.0f, -0.0f, -0.0f}};
  testing_support::TestWorld tw;
  engine::SceneObject* parent = tw->createObject("Parent");
  parent->transform().setPosition({1, 0, 2});
  for (const bool child : {false, true})
    for (const Quat& q : rotations)
      for (const Vec3& start : starts)
        for (const Vec3& d : directions)
          for (const float s : scales) {
            auto [fast, slow] = twins(tw, child ? parent : nullptr, q, start);
            stepOwnAxes(fast->transform(), d, s);
            slow->transform().translateLocal(d * s);
            EXPECT_TRUE(sameBits(fast->transform().localPosition(), slow->transform().localPosition()))
                << "child " << child << " direction " << d.x << " " << d.y << " " << d.z << " scale " << s;
            fast->destroy();
            slow->destroy();
          }
}

}  // namespace
