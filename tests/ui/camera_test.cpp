// Screen point <-> world ray through a perspective camera, and finding the main camera.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Distance from p to the line through the ray, and how far along the ray p lies.
void expectOnRay(const engine::Camera::Ray& r, Vec3 p) {
  // Projects p onto the ray and measures what is left over. That projection is a true distance
  // only for a unit direction, hence the length check at the end; a positive value puts p in front
  // of the origin.
  Vec3 toP = p - r.origin;
  float along = toP.dot(r.direction);
  EXPECT_GT(along, 0);
  EXPECT_NEAR((toP - r.direction * along).length(), 0, 1e-3f);
  EXPECT_NEAR(r.direction.length(), 1, 1e-5f);
}

TEST(RenderCamera, StraightAheadIsTheScreenCentreAndTheFieldOfViewReachesTheEdge) {
  ui_test::UiWorld ui;
  auto* cam = ui.world->createObject("Cam")->addComponent<engine::Camera>();
  // An unrotated camera at the origin looks along +z, so this point lands on the middle of the
  // 1080 x 1920 screen. The returned z is the depth in world units, not a normalised value.
  Vec3 centre = cam->worldToScreenPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 540, 1e-3f);
  EXPECT_NEAR(centre.y, 960, 1e-3f);
  EXPECT_NEAR(centre.z, 5, 1e-6f);
  // Vertical half angle 30 degrees: the top edge at depth 5 is 5 * tan(30) up.
  Vec3 top = cam->worldToScreenPoint({0, 5 * std::tan(3.14159265f / 6), 5});
  // Screen y grows upwards: 960 for the centre plus 960 for the half height gives 1920.
  EXPECT_NEAR(top.y, 1920, 1e-2f);
  auto ray = cam->screenPointToRay({540, 960});
  EXPECT_NEAR(ray.origin.z, 0.3f, 1e-6f);  // starts on the near plane
}

struct Pose {
  Vec3 position, eulerDegrees;
  float fov;
  Vec2 screen;
};

const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 60, {1080, 1920}},
    {{0, 12, -8}, {55, 0, 0}, 60, {1080, 1920}},
    {{3, 5, -2}, {30, -40, 10}, 35, {1920, 1080}},
    {{-1, 2, 20}, {10, 180, 0}, 90, {720, 1280}},
};
const Vec3 kPoints[] = {{0, 0, 6}, {2.5f, 0.5f, 12.5f}, {-3, 1, 4}, {0.1f, -2, 30}};

TEST(RenderCamera, WorldToScreenAndBackPassesThroughThePoint) {
  for (const auto& pose : kPoses) {
    // The screen size is fixed when the world is built, so each pose needs its own world.
    ui_test::UiWorld ui(pose.screen);
    auto* obj = ui.world->createObject("Cam");
    obj->transform().setLocalPosition(pose.position);
    obj->transform().setLocalRotation(engine::Quat::euler(pose.eulerDegrees.x, pose.eulerDegrees.y, pose.eulerDegrees.z));
    auto* cam = obj->addComponent<engine::Camera>();
    cam->setFieldOfView(pose.fov);
    for (Vec3 p : kPoints) {
      Vec3 s = cam->worldToScreenPoint(p);
      // The last pose looks towards -z from z = 20, so the point at z = 30 is behind it and is
      // skipped, while the one at z = 6 is checked.
      if (s.z <= cam->nearClip()) continue;  // behind this pose; nothing to tap
      SCOPED_TRACE(testing::Message() << "camera at " << pose.position.x << "," << pose.position.y << ","
                                      << pose.position.z << " point " << p.x << "," << p.y << "," << p.z);
      // The ray is built from x and y alone, so it can only be required to pass through p. The
      // conversion after it also gets the depth and must give back p itself.
      expectOnRay(cam->screenPointToRay({s.x, s.y}), p);
      Vec3 back = cam->screenToWorldPoint(s);
      EXPECT_NEAR((back - p).length(), 0, 1e-3f);
    }
  }
}

TEST(RenderCamera, MainIsTheFirstActiveTaggedCamera) {
  ui_test::UiWorld ui;
  EXPECT_EQ(engine::Camera::main(*ui.world), nullptr);
  auto* hidden = ui.world->createObject("Hidden");
  hidden->setTag("MainCamera");
  hidden->addComponent<engine::Camera>();
  // This camera is tagged and was created first, so only its inactive object keeps it from being
  // chosen.
  hidden->setActive(false);
  auto* shown = ui.world->createObject("Shown");
  shown->setTag("MainCamera");
  auto* cam = shown->addComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::main(*ui.world), cam);
}

}  // namespace
