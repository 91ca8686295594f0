#pragma once
// Physics queries in terms of scene objects: what game code calls. Collider bounds are those
// of the last sync (contact pass or instantiation), as in any fixed-step engine.
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/lane_cache.h"

namespace engine {

class World;

struct Hit {
  BoxCollider* collider = nullptr;
  float distance = 0;
  Vec3 point;
  SceneObject& object() const { return collider->object(); }
};

std::optional<Hit> raycast(World& w, Vec3 origin, Vec3 dir, float length, LayerMask mask = kDefaultQueryLayers);
// Whether raycast(w, origin, dir, length, mask) would return a hit, when `seen` (what it returned
// before, may be empty) still lies on the ray. Answers with one box test if so, with the ray
// itself otherwise; `seen` is updated to what the ray found when it had to be cast.
bool raycastFinds(World& w, ColliderId& seen, Vec3 origin, Vec3 dir, float length, LayerMask mask);

// What one unit's look-ahead ray found last, for a ray that keeps its line and direction
// from frame to frame (a unit standing still, or walking along its ray). Besides the blocker
// it saw, it remembers how far along the line the way was clear and whether anything on the
// searched layers has changed since: while nothing has, a ray that stays within that clear
// stretch is known to find nothing without being cast.
// While it holds a blocker, origin, dir, mask and stamp describe the ray that last found it
// (of length seenLength): the same ray again, with nothing changed on its layers, finds it
// again without a box test.
struct RayWatch {
  ColliderId seen;
  Vec3 origin;
  Vec3 dir;
  float clearTo = -1;  // nothing is entered along the line before this distance from origin
  LayerMask mask = 0;
  std::uint64_t stamp = 0;
  float seenLength = -1;
  int lane = -1;                   // the lane the ray was last answered from (see LaneCache)
  // The lane contents that gave the answer held (the clear stretch or the blocker; 0: none):
  // while the lane holds just those, the answer stands though its layers changed elsewhere.
  std::uint64_t laneVersion = 0;
};
// raycastFinds with a look further ahead: when the ray has to be cast it reaches `lookAhead`
// beyond `length`, so that the next frames' rays, moved along their line by up to about that
// much, can be answered from what it found.
bool raycastFinds(World& w, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask, float lookAhead);
inline bool raycastFinds(PhysicsWorld& p, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                         float lookAhead);
// The same for rays along a lane, with the world's shared look down the lane: a clear stretch
// also holds while its lane holds what it held, even though something elsewhere on the same
// layers changed; and when many such stretches lost their footing at once, one look at the
// lane answers them all.
bool raycastFinds(World& w, LaneCache& lanes, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                  float lookAhead);
inline bool raycastFinds(PhysicsWorld& p, LaneCache& lanes, RayWatch& watch, Vec3 origin, Vec3 dir, float length,
                         LayerMask mask, float lookAhead);
// What one unit's ray along its lane found last (see LaneCache): the blocker it saw, checked
// with one box test while it stays in sight, and the lane its answers come from.
struct LaneWatch {
  ColliderId seen;
  int lane = -1;
};
// raycastFinds for a ray that stands still along its lane (a wizard's): answered from the
// world's shared look down the lane when the blocker it saw last is gone.
bool raycastFinds(World& w, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask);
inline bool raycastFinds(PhysicsWorld& p, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length,
                         LayerMask mask);
std::vector<Hit> boxCastAll(World& w, Vec3 center, Vec3 half, Vec3 dir, float length,
                            LayerMask mask = kDefaultQueryLayers);
std::vector<BoxCollider*> overlapBox(World& w, Vec3 center, Vec3 half, LayerMask mask = kDefaultQueryLayers);
// Contacts between these two colliders never happen (queries still see both).
void ignoreCollision(World& w, BoxCollider& a, BoxCollider& b, bool ignore = true);
void ignoreLayerCollision(World& w, int layerA, int layerB, bool ignore = true);

// ---- The frame's usual answers, inline ----------------------------------------------------
// Every walker and every wizard asks once a frame, and most frames the answer is one that a
// few comparisons give: a walker's stretch is still clear and nothing on its layers changed, or
// a wizard's lane was looked at since the last change and holds nothing. Those are answered
// here without a call; everything else takes the full way, which answers them the same.
namespace ray_watch_detail {

// Float slack on the remembered stretch: distances along the line are computed from a new
// origin each frame, so they may differ from the remembered ones by a few rounding steps.
constexpr float kClearSlack = 1e-3f;

// Coordinates are compared with sameBits() (math.h): a couple of integer steps where a float
// comparison is a pair of branches. A 0 of the other sign only sends the ray the full way. The
// one match == would refuse is a NaN against the same NaN, and that only happens in a
// remembered direction (remembered origins are finite): a ray along it hits nothing, then and
// now, which is just what the clear stretch answers.

// How far along the remembered line (in the remembered direction) the new origin lies, or a
// negative value when the new ray is not on that line going the same way.
// (Only asked while a stretch is remembered, and one is only remembered for a ray along an
// axis: exactly one component of the direction is non-zero.)
inline float advanceAlong(const RayWatch& w, Vec3 origin, Vec3 dir) {
  if (!sameBits(dir, w.dir)) return -1;
  const Vec3& r = w.origin;
  if (dir.x != 0)
    return sameBits(origin.y, r.y) & sameBits(origin.z, r.z) ? (dir.x > 0 ? origin.x - r.x : r.x - origin.x) : -1;
  if (dir.y != 0)
    return sameBits(origin.x, r.x) & sameBits(origin.z, r.z) ? (dir.y > 0 ? origin.y - r.y : r.y - origin.y) : -1;
  return sameBits(origin.x, r.x) & sameBits(origin.y, r.y) ? (dir.z > 0 ? origin.z - r.z : r.z - origin.z) : -1;
}

// Whether a ray moved on along the remembered line, ending short of the remembered clear
// stretch, is known to find nothing (the watch holds no blocker).
inline bool withinClearStretch(const RayWatch& watch, Vec3 origin, Vec3 dir, float length) {
  const float moved = advanceAlong(watch, origin, dir);
  return moved >= 0 && moved + length < watch.clearTo - kClearSlack * (1 + watch.clearTo);
}

// What the physics world says of a watch, the part of the usual answers that calls out to it:
// whether anything on the ray's layers was added, moved or switched on since the watch was
// answered (kChanged), and if not, whether the watch holds a clear stretch (kClearStands) or a
// blocker that is still there, enabled and on those layers (kBlockerStands). A caller that
// works the ray's origin out after asking has next to nothing to keep across the call.
// With the lanes (may be null), a change elsewhere on the layers does not count while the
// watch's lane has been looked at since and holds what gave its answer, or took in only boxes
// that miss the watch's ray (lanesVouch()): each defender that comes would otherwise send every
// enemy of every lane the full way once. `lanes` is anything that reads as a pointer to them
// (a plain or a shared one), and is only read once something has changed: the usual frame
// reads no line of its holder for it.
enum class Since : std::uint8_t { kChanged, kClearStands, kBlockerStands };
bool laneMovedOn(const PhysicsWorld& p, const LaneCache& lanes, RayWatch& watch);
// Whether the lanes vouch for the watch's answer though its layers changed (see
// LaneCache::vouchFor() and laneMovedOn()); the watch then takes the present stamp, as the full
// way does, so the next frames need not ask the lane again. Out of line: it is asked once a
// change, and the usual frame's code stays short.
bool lanesVouch(const PhysicsWorld& p, const LaneCache& lanes, RayWatch& watch);
template <class Lanes>
inline Since sinceAnswered(const PhysicsWorld& p, const Lanes& lanes, RayWatch& watch, LayerMask mask) {
  if (mask != watch.mask) return Since::kChanged;
  if (p.changedSince(mask, watch.stamp) && !(lanes && lanesVouch(p, *lanes, watch))) return Since::kChanged;
  if (!watch.seen.valid()) return Since::kClearStands;
  const ColliderDesc* d = p.get(watch.seen);
  return d && d->enabled && ((mask >> d->layer) & 1u) ? Since::kBlockerStands : Since::kChanged;
}

// What the watch alone then tells of the ray: kFound for a blocker that stands, seen by the
// very same ray (an enemy held by a wizard); kClear for a ray moved on within a clear stretch
// that stands (a walker's usual frame); kAsk otherwise. The full way gives those answers too.
//  - The same ray with nothing changed on its layers: everything it can hit now it could hit
//    then, and back then the nearest of those had an owner; the blocker, still there, was among
//    them, so the nearest is one of those still, with an owner. The same holds while the lane
//    holds the very contents it held when the blocker was found on this ray (RayWatch's
//    laneVersion): the same boxes lie on the ray, the blocker among them, and each one of them
//    as near as the blocker had an owner then (the lane's answer was the blocker itself, with
//    none passed over as gone; the box test is only taken while every collider has one).
//  - A ray further along a line that was clear: see withinClearStretch().
enum class Known : std::uint8_t { kAsk, kClear, kFound };
inline Known knownAnswer(Since since, const RayWatch& watch, Vec3 origin, Vec3 dir, float length) {
  switch (since) {
    case Since::kBlockerStands:
      return length == watch.seenLength && sameBits(origin, watch.origin) && sameBits(dir, watch.dir) ? Known::kFound
                                                                                                      : Known::kAsk;
    case Since::kClearStands:
      return watch.clearTo > 0 && length >= 0 && withinClearStretch(watch, origin, dir, length) ? Known::kClear
                                                                                                 : Known::kAsk;
    case Since::kChanged:
      break;
  }
  return Known::kAsk;
}

// The full way, for when knownAnswer() could not tell (it does not ask the same again). The
// ray comes by reference: the full way hands it on to several calls, and passed by value it
// would first be taken apart from its registers and laid out again on every call.
bool watchedFinds(PhysicsWorld& p, LaneCache* lanes, RayWatch& watch, const Vec3& origin, const Vec3& dir,
                  float length, LayerMask mask, float lookAhead);
bool laneFinds(PhysicsWorld& p, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length,
               LayerMask mask);

// The usual answers inline, then the full way.
inline bool answer(PhysicsWorld& p, LaneCache* lanes, RayWatch& watch, Vec3 origin, Vec3 dir, float length,
                   LayerMask mask, float lookAhead) {
  const Known known = knownAnswer(sinceAnswered(p, lanes, watch, mask), watch, origin, dir, length);
  if (known != Known::kAsk) return known == Known::kFound;
  return watchedFinds(p, lanes, watch, origin, dir, length, mask, lookAhead);
}

}  // namespace ray_watch_detail

inline bool raycastFinds(PhysicsWorld& p, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                         float lookAhead) {
  return ray_watch_detail::answer(p, nullptr, watch, origin, dir, length, mask, lookAhead);
}

inline bool raycastFinds(PhysicsWorld& p, LaneCache& lanes, RayWatch& watch, Vec3 origin, Vec3 dir, float length,
                         LayerMask mask, float lookAhead) {
  return ray_watch_detail::answer(p, &lanes, watch, origin, dir, length, mask, lookAhead);
}

inline bool raycastFinds(PhysicsWorld& p, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length,
                         LayerMask mask) {
  // No blocker to check and an empty lane of this frame: the full way would say kMiss and
  // clear the (already clear) blocker.
  if (!watch.seen.valid() && lanes.emptyFor(p, origin, dir, length, mask, watch.lane)) return false;
  return ray_watch_detail::laneFinds(p, lanes, watch, origin, dir, length, mask);
}

}  // namespace engine
