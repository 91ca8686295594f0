#pragma once
// Position, rotation and scale of a scene object, local to its parent, with world-space
// accessors. Rotation is a unit quaternion.
#include <cstdint>

#include "platform/core/math.h"

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& object() const { return owner_; }
  // The parent object's transform; null for a root. Kept here by SceneObject whenever the
  // parent changes, so the world-space accessors need not go through the object.
  Transform* parent() const { return parent_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
  }
  void setLocalRotation(Quat q) {
    localRotation_ = q;
    newShape();
  }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    newShape();
  }
  // Changes whenever this transform or one of its ancestors changes (or the parent does):
  // lets colliders skip the world-space math for objects that did not move.
  std::uint64_t chainVersion() const {
    // A sum with the depth mixed in: a parent change (touch()) or any ancestor's move changes it.
    std::uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v = v * 31 + t->version_;
    return v;
  }
  void touch() { ++version_; }  // the parent changed
  // Whether the local rotation and scale were not written between two versions of this
  // transform (the earlier first): a box shaped under them is still right, whatever the
  // position did. The version's high half moves on with every such write (see newShape()),
  // and only then, but for a carry out of the low half after some four billion other
  // changes, which says "written" where nothing was and so is safe.
  static bool sameShape(std::uint64_t earlier, std::uint64_t later) { return ((earlier ^ later) >> 32) == 0; }

  // Most objects on the field are roots: those answers are their local values, inline.
  Vec3 position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }  // world
  Quat rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }    // world
  Vec3 lossyScale() const { return parent_ ? parent_->lossyScale().scaled(localScale_) : localScale_; }
  void setPosition(Vec3 world) {
    if (parent_) setPositionUnderParent(world);
    else setLocalPosition(world);
  }
  void setRotation(Quat world);

  // Local point / direction to world space.
  Vec3 transformPoint(Vec3 local) const {
    Vec3 v = localRotation_.rotate(local.scaled(localScale_)) + localPosition_;
    return parent_ ? parent_->transformPoint(v) : v;
  }
  Vec3 transformDirection(Vec3 localDir) const { return rotation().rotate(localDir); }  // rotation only
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 forward() const { return transformDirection({0, 0, 1}); }
  Vec3 up() const { return transformDirection({0, 1, 0}); }
  Vec3 right() const { return transformDirection({1, 0, 0}); }

  // Move by `delta` expressed in this object's own axes (rotation, not scale).
  void translateLocal(Vec3 delta) { setPosition(position() + transformDirection(delta)); }
  void translateWorld(Vec3 delta) { setPosition(position() + delta); }

 private:
  void setPositionUnderParent(Vec3 world);
  // A rotation or scale write: the version moves on to the start of the next high half, so
  // the collider sync tells it from a step by the version alone, without keeping a second
  // count beside it or reading the rotation and the scale.
  void newShape() { version_ = (version_ | 0xFFFFFFFFu) + 1; }
  friend class SceneObject;
  friend class World;
  SceneObject& owner_;
  // The parent and the version first, then the position: the frame's collider sync reads
  // these of a collider's transform (the parent and the version alone of one standing still),
  // and nothing after them when a unit or a shot only stepped on.
  Transform* parent_ = nullptr;
  std::uint64_t version_ = 1;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
