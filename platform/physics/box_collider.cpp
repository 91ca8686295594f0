#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/assets/registry.h"
#include "platform/core/world.h"

namespace engine {

namespace {
const auto reg = registerType<BoxCollider>("BoxCollider")
                     .field<Vec3>("center", [](BoxCollider& c, Vec3 v) { c.setCenter(v); })
                     .field<Vec3>("size", [](BoxCollider& c, Vec3 v) { c.setSize(v); })
                     .field<bool>("isTrigger", [](BoxCollider& c, bool v) { c.setTrigger(v); });
}

BoxCollider::~BoxCollider() {
  if (registered_) {
    world().physics().remove(id_);
    world().unregisterCollider(listSerial_);
  }
}

Vec3 BoxCollider::worldCenter() const { return transform().transformPoint(center_); }

Vec3 BoxCollider::worldHalfExtents() const { return halfAt(transform().lossyScale()); }

Vec3 BoxCollider::halfAt(Vec3 s) const {
  return {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
}

bool BoxCollider::ensureBody() {
  if (registered_) return false;
  ColliderDesc d;
  const Transform& t = transform();
  if (!t.parent()) [[likely]] {  // units and shots
    // A root's box is its shape plus its position, the same arithmetic as transformPoint and
    // lossyScale for a root and the one its syncs use (see resync()): shaped here, the sync
    // that first moves it takes the short way instead of shaping it then.
    reshape(t);
    d.center = shapeOffset_ + t.localPosition();
    d.half = shapeHalf_;
  } else {
    d.center = worldCenter();
    d.half = worldHalfExtents();
  }
  d.layer = object().layer();
  d.trigger = trigger_;
  d.enabled = isActiveAndEnabled();
  d.user = this;
  id_ = world().physics().add(d);
  syncedHalf_ = d.half;
  registered_ = true;
  listSerial_ = world().registerCollider(this);
  // The box just given is what a sync would work out now, bit for bit (the same arithmetic on
  // the same transform), so the sync is done at this version. A NaN is the exception: it never
  // equals itself, so a sync would hand such a box over again, and it still gets that sync.
  if (!(d.center == d.center && d.half == d.half)) [[unlikely]]
    return false;
  syncedVersion_ = t.chainVersion();
  refreshStepReady();  // shaped above for a root; a child's is not
  return true;
}

void BoxCollider::onStateChanged() {
  if (held_) return;  // the body comes with releaseBody(), in the state of that moment
  // A body made just now has this moment's layer, activity and box already: every new
  // collider comes this way, and the three calls below would each find nothing to change.
  if (ensureBody()) return;
  PhysicsWorld& p = world().physics();
  p.setLayer(id_, object().layer());
  p.setEnabled(id_, isActiveAndEnabled());
  syncFromTransform();
}

void BoxCollider::catchUp() {
  if (registered_) world().takeColliderStep(listSerial_, syncedVersion_);
}

void BoxCollider::syncFromTransform() {
  if (!registered_) return;
  catchUp();
  BoxMoves moves(world().physics());
  syncFrom(transform(), moves);
}

void BoxCollider::resync(const Transform& t, std::uint64_t version, BoxMoves& moves) {
  syncedVersion_ = version;
  if (t.parent()) {
    resyncUnderParent(t, moves);
    stepReady_ = false;  // this version is the chain's, not the root's of a later sync
    return;
  }
  // Most colliders sit on root objects (units, shots): their world box is the local one
  // through the object's own rotation and scale, the same arithmetic transformPoint and
  // lossyScale do for a root, without the calls. Those rarely change, so the rotated and
  // scaled part is kept and only the position is added; the keys are compared bit for bit,
  // so the sum is exactly what the full arithmetic gives.
  if (shaped_ && sameBits(t.localRotation(), shapeRotation_) && sameBits(t.localScale(), shapeScale_)) {
    // The keys still hold (the rotation or the scale was written again with the same bits,
    // say, or the last sync was under a parent).
    if (sameBits(shapeHalf_, syncedHalf_)) {  // what syncFrom() would have done with the keys
      stepReady_ = true;
      moves.move(id_, shapeOffset_ + t.localPosition());
      return;
    }
  } else {
    reshape(t);
  }
  moveTo(shapeOffset_ + t.localPosition(), shapeHalf_, moves);
  refreshStepReady();
}

// Kept apart from resync(), so the root's path (nearly every call) carries none of this one's
// setup.
void BoxCollider::resyncUnderParent(const Transform& t, BoxMoves& moves) {
  moveTo(t.transformPoint(center_), halfAt(t.lossyScale()), moves);
}

void BoxCollider::reshape(const Transform& t) {
  const Quat rotation = t.localRotation();
  const Vec3 scale = t.localScale();
  shapeRotation_ = rotation;
  shapeScale_ = scale;
  shapeOffset_ = rotation.rotate(center_.scaled(scale));
  shapeHalf_ = halfAt(scale);
  shaped_ = true;
}

void BoxCollider::moveTo(Vec3 c, Vec3 h, BoxMoves& moves) {
  // The physics world holds what it was last given for the half extents (sanitised), so a
  // box of the same size only moves. Whether the centre moved at all is left to moveBox() and
  // setBox(): they hold it, and compare it anyway.
  if (h == syncedHalf_) {
    moves.move(id_, c);
    return;
  }
  syncedHalf_ = h;
  moves.world().setBox(id_, c, h);
}

void BoxCollider::setCenter(Vec3 c) {
  catchUp();
  center_ = c;
  syncedVersion_ = 0;
  shaped_ = false;
  stepReady_ = false;
  syncFromTransform();
}
void BoxCollider::setSize(Vec3 s) {
  catchUp();
  size_ = s;
  syncedVersion_ = 0;
  shaped_ = false;
  stepReady_ = false;
  syncFromTransform();
}
void BoxCollider::setTrigger(bool t) {
  trigger_ = t;
  if (registered_) world().physics().setTrigger(id_, t);
}

}  // namespace engine
