#pragma once
// Box-only collision world: axis-aligned colliders on 32 layers, ray / box-cast / overlap
// queries and trigger-contact detection, over a uniform-grid broadphase.
//
// Overlap rule (decided on purpose): boxes overlap only when their interiors intersect.
// Touching faces, edges or corners do NOT count, so two units on neighbouring one-unit
// cells never touch, and a 0.5-wide probe at a cell centre never reports the next cell.
// Rays: a collider whose open interior contains the origin is never reported; a ray that
// starts on a face and points into the box hits it at distance 0; a hit exactly at the
// ray's length counts.
//
// Queries see triggers and disabled-contact pairs alike (contact settings affect contacts
// only), but never disabled colliders. Multi-hit results come in collider creation order.
//
// The rules in detail, as the implementation (platform/physics/box_math.h) applies them:
//  - "Overlap" is strict on every axis. A box flat along one axis still overlaps a box that
//    straddles its plane; a ray, having no thickness itself, never hits a flat box.
//  - Layers outside 0..31 are clamped; negative or NaN half extents count as 0.
//  - Queries reuse scratch space inside the world: call them from one thread at a time.
//  - Everything is deterministic: no clocks, no randomness, ties broken by creation order.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace engine {

using LayerMask = std::uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Layer 2 is the layer queries skip by default ("ignore raycast").
constexpr int kIgnoreRaycastLayer = 2;
constexpr LayerMask kDefaultQueryLayers = ~(1u << kIgnoreRaycastLayer);

// Handle to a collider in a PhysicsWorld. Reads as invalid after the collider is removed.
struct ColliderId {
  std::uint32_t index = 0xFFFFFFFFu;
  std::uint32_t generation = 0;
  constexpr bool operator==(const ColliderId&) const = default;
  constexpr bool valid() const { return index != 0xFFFFFFFFu; }
};

struct ColliderDesc {
  Vec3 center;          // world-space centre of the box
  Vec3 half{0.5f, 0.5f, 0.5f};  // half extents, each >= 0
  int layer = 0;        // 0..31
  bool trigger = false;
  bool enabled = true;
  void* user = nullptr;  // owner (the engine's BoxCollider component); may be null
};

struct RaycastHit {
  ColliderId collider;
  float distance = 0;   // along the (normalised) direction
  Vec3 point;           // origin + dir * distance
  void* user = nullptr;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  ColliderId add(const ColliderDesc& d);
  void remove(ColliderId id);  // no-op for an invalid or stale id
  bool alive(ColliderId id) const;

  void setBox(ColliderId id, Vec3 center, Vec3 half);
  // setBox() keeping the half extents the collider has: a unit or a shot moving on.
  void moveBox(ColliderId id, Vec3 center);
  struct BoxMove {
    ColliderId id;
    Vec3 center;
  };
  // moveBox() for each of `moves` in turn, leaving the world (and every stamp) exactly as
  // those calls would: the frame's collider sync hands over the whole field's moves in a few
  // calls rather than one each (see BoxMoves).
  void moveBoxes(const BoxMove* moves, std::size_t count);
  void setLayer(ColliderId id, int layer);
  void setEnabled(ColliderId id, bool enabled);
  void setTrigger(ColliderId id, bool trigger);
  const ColliderDesc* get(ColliderId id) const;  // null for a stale id
  std::uint64_t creationSerial(ColliderId id) const;  // increases with every add()

  // Nearest hit along dir (need not be normalised) within length (may be +inf).
  // Equally near hits go to the older collider. A zero or non-finite dir, a negative or NaN
  // length, or a non-finite origin hits nothing.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 dir, float length, LayerMask mask) const;
  // True when `id` is sure to make raycast(origin, dir, length, mask) report a hit with a
  // user: it is enabled, in the mask and on the ray within length, and every live collider
  // has a user (so whichever is nearest has one too). False says nothing; ask raycast. One
  // box test instead of a walk, for callers that only need to know that something is there
  // and can name what was there last time.
  bool rayStillHits(ColliderId id, Vec3 origin, Vec3 dir, float length, LayerMask mask) const;
  // A counter that moves on whenever a query could start finding something it did not find
  // before: a collider added, moved, resized, enabled or put on a layer. Removals, disabling
  // and trigger or contact settings never move it (they can only take answers away).
  // (Both inline: every walking enemy and every wizard asks once a frame.)
  std::uint64_t changeStamp() const { return *stamp_; }
  // Whether anything on the layers of `mask` changed that way after changeStamp() read
  // `stamp`. False means every query on those layers still finds no more than it did then.
  bool changedSince(LayerMask mask, std::uint64_t stamp) const {
    if (*stamp_ <= stamp) return false;  // nothing at all since
    for (; mask != 0; mask &= mask - 1)
      if (layerStamps_[std::countr_zero(mask)] > stamp) return true;
    return false;
  }
  // Whether something on the layers of `mask` may have come into the grid's cells x0..x1 by
  // z0..z1 (the cell (x, z) spans x to x + 1 and z to z + 1) after changeStamp() read `stamp`:
  // added, switched on or put on those layers there, or moved or resized into cells of those
  // it did not lie in (moves within a collider's own cells do not count, nor anything that
  // leaves). False means that whatever lies on those layers in those cells now lay in the very
  // same cells then. Nearby cells share stamps, so the answer may be true for no reason; it is
  // never false when something came in. (Inline: an empty lane's wizards ask every frame.)
  // Only layers named to keepEntriesOf() are followed; for any other the answer is true.
  bool enteredCellsSince(LayerMask mask, int x0, int x1, int z0, int z1, std::uint64_t stamp) const {
    if ((mask & ~*entryLayers_) != 0) return true;
    for (; mask != 0; mask &= mask - 1) {
      const int layer = std::countr_zero(mask);
      if (wideStamps_[layer] >= stamp) return true;
      for (int x = x0; x <= x1; ++x)
        for (int band = z0 >> kBandShift; band <= (z1 >> kBandShift); ++band)
          if (cellStamps_[cellSlot(layer, x, band)] >= stamp) return true;
    }
    return false;
  }
  // Has the world follow what comes into cells on these layers from now on, for
  // enteredCellsSince() (any stamp it is asked about later than this call is then answered
  // truly). Changes no answer of any query; the lanes' looks name their layers here, so that
  // the shots' crossings cost nothing extra.
  void keepEntriesOf(LayerMask mask) const;
  // The stamps behind enteredCellsSince(): per layer, columns and bands of kBandShift rows of
  // cells folded onto a few slots, a column's bands side by side.
  static constexpr int kBandShift = 2;
  static std::size_t cellSlot(int layer, int x, int band) {
    return static_cast<std::size_t>(layer) * 128u + (static_cast<std::uint32_t>(x) & 7u) * 16u +
           (static_cast<std::uint32_t>(band) & 15u);
  }
  // Every collider the box overlaps at its start (distance 0) or along the sweep of `length`
  // (may be 0 or +inf) in direction dir. Creation order.
  // Replaces the contents of `out`. A target the swept box only touches at the very end of
  // the sweep is not reported, so a zero-length cast answers exactly what overlapBox does;
  // a zero direction (or a negative length) likewise reports start overlaps only.
  void boxCastAll(Vec3 center, Vec3 half, Vec3 dir, float length, LayerMask mask,
                  std::vector<RaycastHit>& out) const;
  // Every collider whose interior intersects the box's interior. Creation order.
  // Replaces the contents of `out`.
  void overlapBox(Vec3 center, Vec3 half, LayerMask mask, std::vector<ColliderId>& out) const;
  // The first `most` colliders of what overlapBox() would answer (all of them when it has no
  // more), in the same order: the oldest ones the box overlaps. For a caller that stops after
  // the first few, such as the lightning's arc; it neither sorts nor hands over the rest.
  // Replaces the contents of `out`.
  void overlapBoxOldest(Vec3 center, Vec3 half, LayerMask mask, std::size_t most, std::vector<ColliderId>& out) const;

  // Contact settings (never affect queries).
  void ignoreLayerCollision(int a, int b, bool ignore = true);
  bool layersIgnored(int a, int b) const;
  void ignoreCollision(ColliderId a, ColliderId b, bool ignore = true);
  bool pairIgnored(ColliderId a, ColliderId b) const;

  // Pairs that began overlapping since the previous call: at least one of the two a trigger,
  // both enabled, layers not ignored, pair not ignored. A pair that stays overlapping is
  // reported once; after it separates (or one side is disabled/removed or becomes ignored)
  // it may be reported again. Order: by the creation serial of the first collider, then of
  // the second, where first is the older of the two.
  // Replaces the contents of `out`. Boxes are compared only when this is called, so a pair
  // that parts and meets again between two calls is not reported again. A pair that stops
  // qualifying (disabled, removed, an ignore setting, neither a trigger any more) loses its
  // contact at once, so qualifying again before the next call does report it again.
  void collectNewContacts(std::vector<std::pair<ColliderId, ColliderId>>& out);

  std::size_t size() const;  // live colliders

  // ---- Many looks at once ----
  // One box of overlapBoxes(), as overlapBox(center, half, mask, ...) takes it.
  struct BoxLook {
    Vec3 center;
    Vec3 half;
    LayerMask mask = 0;
  };
  // One collider overlapBoxes() found, with the box every query tests it by.
  struct LookHit {
    std::uint32_t look = 0;  // which of the looks found it
    ColliderId collider;
    Vec3 min, max;
  };
  // What overlapBox() answers for each of `looks`, all together: grouped by look in the looks'
  // order, each look's colliders in creation order. Replaces the contents of `out`.
  // Each look walks down its own cells, passing by those that hold nothing on its layers, and
  // hands over each find with its box, so the caller need not look the box up (see LaneCache).
  void overlapBoxes(const std::vector<BoxLook>& looks, std::vector<LookHit>& out) const;

 private:
  struct Impl;
  Impl* impl_;
  // The world's change stamp and each layer's last one, kept in Impl and read through these by
  // the inline changeStamp() and changedSince().
  const std::uint64_t* stamp_;
  const std::uint64_t* layerStamps_;
  // The stamps enteredCellsSince() reads, kept in Impl too.
  const std::uint64_t* cellStamps_;
  const std::uint64_t* wideStamps_;
  const LayerMask* entryLayers_;
};

// Gathers moveBox() calls and hands them to the world together, in order. Anything else done to
// the world goes through world(), which hands over what was gathered first, so the world sees
// every change in the order it was made. Lives only as long as one sync: nothing may query the
// world while moves are still held here.
class BoxMoves {
 public:
  explicit BoxMoves(PhysicsWorld& world) : world_(world) {}
  ~BoxMoves() { flush(); }
  BoxMoves(const BoxMoves&) = delete;
  BoxMoves& operator=(const BoxMoves&) = delete;

  void move(ColliderId id, Vec3 center) {
    if (count_ == kHeld) flush();
    moves_[count_++] = {id, center};
  }
  PhysicsWorld& world() {
    flush();
    return world_;
  }
  void flush() {
    if (count_ == 0) return;
    world_.moveBoxes(moves_, count_);
    count_ = 0;
  }

 private:
  // A frame moves a hundred or two colliders: a few hand-overs, and no heap.
  static constexpr std::size_t kHeld = 64;
  PhysicsWorld& world_;
  std::size_t count_ = 0;
  // Left unset until written (a union member is not initialised): filling a batch that most
  // syncs use a few places of would cost more than the moves it saves.
  union {
    PhysicsWorld::BoxMove moves_[kHeld];
  };
};

}  // namespace engine
