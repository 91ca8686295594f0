#include "platform/core/transform.h"

#include "platform/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

std::uint64_t Transform::chainVersion() const {
  // A sum with the depth mixed in: a parent change (touch()) or any ancestor's move changes it.
  std::uint64_t v = 0;
  for (const Transform* t = this; t; t = t->parent()) v = v * 31 + t->version_;
  return v;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

void Transform::setPosition(Vec3 world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(Quat world) {
  const Transform* p = parent();
  setLocalRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 v = localRotation_.rotate(local.scaled(localScale_)) + localPosition_;
  const Transform* p = parent();
  return p ? p->transformPoint(v) : v;
}

Vec3 Transform::transformDirection(Vec3 localDir) const { return rotation().rotate(localDir); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  Vec3 v = localRotation_.inverse().rotate(inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

}  // namespace engine
