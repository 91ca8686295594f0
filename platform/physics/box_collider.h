#pragma once
// An axis-aligned box collider on its object. The box follows the object's world position
// and scale (rotation never turns it); bounds are synced in the frame's contact pass and
// when an object is instantiated, layer and enabled changes take effect at once.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

namespace engine {

class BoxCollider : public Component {
 public:
  BoxCollider() = default;
  ~BoxCollider() override;

  Vec3 center() const { return center_; }  // local offset
  Vec3 size() const { return size_; }      // local size
  void setCenter(Vec3 c);
  void setSize(Vec3 s);
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool t);

  ColliderId id() const { return id_; }
  // For instantiation, before the collider is attached: it takes no body in the physics world
  // until releaseBody(), once every field is set and the object stands where it belongs, so
  // that a new object enters the world once, with its final box, rather than being added
  // where the template was authored and then resized and moved. Nothing queries the world
  // in between.
  void holdBody() { held_ = true; }
  void releaseBody() {
    held_ = false;
    onStateChanged();
  }
  // World-space box from the transform.
  Vec3 worldCenter() const;
  Vec3 worldHalfExtents() const;
  // Cheap when the transform chain did not change since the last sync: most of the field
  // stands still, and every collider is asked each frame.
  void syncFromTransform();
  // The frame's sync, which holds the (registered) collider's transform and the physics world
  // already: the moves of the whole field then skip the walk to the world and on to physics.
  // Its moves are gathered in `moves`, to reach the physics world together with the others'.
  // A unit or a shot stepping on (a root that neither turned nor grew, with the size the
  // physics world has) is handled here, in the sync's own loop; anything else in resync().
  void syncFrom(const Transform& t, BoxMoves& moves) { syncFrom(t, t.chainVersion(), moves); }
  // The same for a caller that has the transform's chainVersion() already.
  void syncFrom(const Transform& t, std::uint64_t version, BoxMoves& moves) {
    if (version == syncedVersion_) return;
    // The shape is known good while the transform's rotation and scale were not written since
    // the last sync, which found it good (see stepReady_): then neither is read, nor the keys.
    if (!t.parent() && stepReady_ && Transform::sameShape(syncedVersion_, version)) {
      syncedVersion_ = version;
      moves.move(id_, shapeOffset_ + t.localPosition());
      return;
    }
    resync(t, version, moves);
  }

 protected:
  void onStateChanged() override;

 private:
  // The frame's sync steps a root on from its own copy of the fields it reads, and copies them
  // again after any other sync (see World::ListedCollider).
  friend class World;
  // Takes back the version that sync last stepped this collider on to, before it is synced or
  // reshaped here.
  void catchUp();
  // Adds the body if there is none; true when it did and the box is in sync already.
  bool ensureBody();
  // (Its shape keys are compared with sameBits(), math.h: bit for bit.)
  void resync(const Transform& t, std::uint64_t version, BoxMoves& moves);
  // resync() for a child object's collider
  void resyncUnderParent(const Transform& t, BoxMoves& moves);
  void reshape(const Transform& t);  // the root box's keys and shape for its rotation and scale
  // The world box, to the physics world if it changed.
  void moveTo(Vec3 center, Vec3 half, BoxMoves& moves);
  Vec3 halfAt(Vec3 worldScale) const;  // the world half extents under that scale
  void refreshStepReady() { stepReady_ = shaped_ && sameBits(shapeHalf_, syncedHalf_); }
  std::uint64_t listSerial_ = 0;  // the world's sync list
  // What a sync of a collider that stepped on reads, side by side: 29 bytes, so one cache line
  // but for one block in four. (The list serial before them, never read by a sync, puts them
  // 16-byte aligned in the block, where the component's fields end now.) The frame's sync
  // reads the world's copy of them instead (World::ListedCollider) and comes here only when
  // that cannot say. What comes after them is not read by it.
  std::uint64_t syncedVersion_ = 0;  // the transform chain's version at the last sync
  ColliderId id_;
  // A root object's box under its rotation and scale, less its position: units and shots
  // move without turning or growing, so a sync is then one addition. Valid while `shaped_`
  // and the rotation and scale have the same bits as the keys (shapeRotation_, shapeScale_).
  Vec3 shapeOffset_;
  // Whether a sync may just add the position to the shape: the last sync (or the body's
  // making) was of the root transform at syncedVersion_, found the keys to hold for it, and
  // the half extents have the same bits as those the physics world was given (where that
  // differs from comparing the values, a -0 or a NaN, resync() compares them as the physics
  // world would; a NaN that passes is one the world has already made 0, which leaves a move
  // the same). With Transform::sameShape() from that version, this is the keys' bit-for-bit
  // comparison with the transform, without reading either.
  bool stepReady_ = false;
  bool shaped_ = false;
  bool registered_ = false;
  bool held_ = false;  // see holdBody()
  bool trigger_ = false;
  Quat shapeRotation_;
  Vec3 shapeScale_;
  Vec3 shapeHalf_;
  Vec3 syncedHalf_;  // what the physics world was last given
  Vec3 center_;
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
