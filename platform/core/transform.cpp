/*
 * Turns world-space values into local ones by undoing the parent chain, storing through the local
 * setters so the version moves on.
 */
#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace engine {

// Needs a parent; setPosition() checks for one.
void Transform::setPositionUnderParent(Vec3 world) { setLocalPosition(parent_->inverseTransformPoint(world)); }

void Transform::setRotation(Quat world) {
  const Transform* p = parent_;
  setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* p = parent_;
  // The root's transform is undone first, this one's last.
  Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.inverse().rotate(inParent - localPosition_);
  // A zero scale axis yields 0: (4, 3, 5) under scale (2, 0, 1) gives (2, 0, 5).
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

}  // namespace engine
