/*
 * Converts between screen pixels and world space for a perspective camera, and finds the main one.
 * viewDirection() turns a pixel into a camera-space direction, which screenPointToRay() and
 * screenToWorldPoint() rotate and scale; worldToScreenPoint() runs the same maths backwards. The
 * screen size is asked for on each call, so a resized window needs no notification.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/backend.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

namespace {
const auto reg = registerType<Camera>("Camera")
                     .field<float>("fieldOfView", &Camera::setFieldOfView)
                     .field<float>("nearClip", &Camera::setNearClip)
                     .field<float>("farClip", &Camera::setFarClip);

constexpr Vec2 kFallbackScreen{1080, 1920};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Depth below which a point is treated as on the camera plane (no division by zero).
constexpr float kMinDepth = 1e-6f;
}  // namespace

Camera* Camera::main(World& world) {
  for (SceneObject* o : world.findAllWithTag("MainCamera"))
    if (auto* cam = o->getComponent<Camera>(); cam && cam->enabled()) return cam;
  return nullptr;
}

Vec2 Camera::screenSizeOf(const World& world) {
  if (const Backend* b = world.backend()) {
    Vec2 s = b->screenSize();
    // Both sides must be positive because the conversions divide by them.
    if (s.x > 0 && s.y > 0) return s;
  }
  return kFallbackScreen;
}

float Camera::aspect() const {
  Vec2 s = screenSize();
  return s.x / s.y;
}

Vec3 Camera::viewDirection(Vec2 p) const {
  Vec2 s = screenSize();
  float tanHalf = std::tan(fieldOfView_ * 0.5f * kDegToRad);
  // Pixels map to -1..1 across each axis. On 1080 x 1920 at 60 degrees, (1080, 960) gives ndcX 1,
  // ndcY 0 and a direction of about (0.325, 0, 1).
  float ndcX = 2 * p.x / s.x - 1, ndcY = 2 * p.y / s.y - 1;
  return {ndcX * tanHalf * aspect(), ndcY * tanHalf, 1};
}

Camera::Ray Camera::screenPointToRay(Vec2 screenPoint) const {
  Vec3 v = viewDirection(screenPoint);
  Vec3 dir = transform().rotation().rotate(v);
  // The unnormalised dir has a forward part of 1, so scaling by nearClip_ lands on the near plane
  // even off centre.
  return {transform().position() + dir * nearClip_, dir.normalized()};
}

Vec3 Camera::worldToScreenPoint(Vec3 worldPoint) const {
  Vec3 local = transform().rotation().inverse().rotate(worldPoint - transform().position());
  float depth = local.z;
  // Only the divisor is clamped, keeping its sign; the caller gets the true depth.
  float z = std::fabs(depth) < kMinDepth ? std::copysign(kMinDepth, depth) : depth;
  Vec2 s = screenSize();
  float tanHalf = std::tan(fieldOfView_ * 0.5f * kDegToRad);
  float ndcX = local.x / (z * tanHalf * aspect()), ndcY = local.y / (z * tanHalf);
  return {(ndcX + 1) * 0.5f * s.x, (ndcY + 1) * 0.5f * s.y, depth};
}

Vec3 Camera::screenToWorldPoint(Vec3 screenPoint) const {
  Vec3 v = viewDirection({screenPoint.x, screenPoint.y});
  return transform().position() + transform().rotation().rotate(v) * screenPoint.z;
}

}  // namespace engine
