// Screen picking: which input is read, what the ray may hit, and the sentinel for "not over
// the floor".
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "game/field/screen_input.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "tests/field/pick_scene.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using field_test::kFloorTop;
using field_test::pickScene;
using testing_support::TestWorld;

ScreenInput* pickerOf(TestWorld& tw) {
  engine::Camera* cam = engine::Camera::main(tw.world());
  return cam ? cam->getComponent<ScreenInput>() : nullptr;
}

Vec2 screenOver(TestWorld& tw, Vec3 p) {
  Vec3 s = engine::Camera::main(tw.world())->worldToScreenPoint(p);
  return {s.x, s.y};
}

void expectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST(ScreenPicking, TheSentinelIsTheMostNegative32BitIntegerOnEveryAxis) {
  TestWorld tw;
  tw.loadSceneJson(pickScene());
  const Vec3 off = pickerOf(tw)->getOffBoundsVector();
  const float most = static_cast<float>(std::numeric_limits<std::int32_t>::min());
  for (float v : {off.x, off.y, off.z}) {
    EXPECT_EQ(v, -2147483648.0f);
    EXPECT_EQ(v, most);
  }
}

// The same pointer state (the pointer over a floor point) on devices with and without touch.
TEST(ScreenPicking, ReadsTheMouseWithoutTouchAndTheFirstTouchWithIt) {
  struct Case {
    const char* what;
    bool touchDevice;
    bool pressAsTouch;
    bool hits;
  };
  const Case cases[] = {
      {"mouse on a device without touch", false, false, true},
      {"touch on a touch device", true, true, true},
      {"mouse click on a touch device: no touch to pick with", true, false, false},
  };
  const Vec3 floorPoint{1.3f, kFloorTop, 2.6f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    tw.backend().setTouchSupported(c.touchDevice);
    tw.loadSceneJson(pickScene());
    tw.step();  // the picker learns whether the device has touch at its first tick
    ScreenInput* picker = pickerOf(tw);
    tw->input().press(screenOver(tw, floorPoint), c.pressAsTouch);
    tw.clearLog();
    const Vec3 got = picker->findPosClicked();
    if (c.hits) {
      expectNear(got, floorPoint);
      EXPECT_TRUE(tw.logged("Did Hit"));
    } else {
      EXPECT_EQ(got, picker->getOffBoundsVector());
      EXPECT_FALSE(tw.logged("Did Hit"));
    }
  }
}

TEST(ScreenPicking, SeesOnlyTheFloorThroughWhateverStandsOnIt) {
  // A plain box, an enemy and a defender each standing on the point that is tapped.
  const Vec3 points[] = {{1.5f, kFloorTop, 1.5f}, {-1.5f, kFloorTop, 1.5f}, {0.5f, kFloorTop, -2.5f}};
  TestWorld tw;
  tw.loadSceneJson(pickScene({{"Crate", 0, {1.5f, kFloorTop + 1, 1.5f}},
                              {"Enemy", 8, {-1.5f, kFloorTop + 1, 1.5f}},
                              {"Defender", 10, {0.5f, kFloorTop + 1, -2.5f}}}));
  tw.step();
  for (Vec3 p : points) {
    tw.tapScreen(screenOver(tw, p));
    expectNear(pickerOf(tw)->findPosClicked(), p);
  }
}

TEST(ScreenPicking, ATapOverTheSkyIsOffBounds) {
  TestWorld tw;
  tw.loadSceneJson(pickScene({}, /*fieldManager=*/true));
  tw.step();
  tw.clearLog();
  tw.tapScreen({540, 1900});
  ScreenInput* picker = pickerOf(tw);
  EXPECT_EQ(picker->findPosClicked(), picker->getOffBoundsVector());
  // The field manager's own pick in that frame ignored the tap: no hit, no cell, no verdict.
  EXPECT_TRUE(tw.lines().empty()) << tw.lines().front();
}

}  // namespace
