#pragma once
// Physics queries in terms of scene objects: what game code calls. Collider bounds are those
// of the last sync (contact pass or instantiation), as in any fixed-step engine.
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
  std::uint64_t laneVersion = 0;  // the lane contents that found the stretch clear (0: none)
};
// raycastFinds with a look further ahead: when the ray has to be cast it reaches `lookAhead`
// beyond `length`, so that the next frames' rays, moved along their line by up to about that
// much, can be answered from what it found.
bool raycastFinds(World& w, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask, float lookAhead);
// The same for rays along a lane, with the world's shared look down the lane: a clear stretch
// also holds while its lane holds what it held, even though something elsewhere on the same
// layers changed; and when many such stretches lost their footing at once, one look at the
// lane answers them all.
bool raycastFinds(World& w, LaneCache& lanes, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                  float lookAhead);
// What one unit's ray along its lane found last (see LaneCache): the blocker it saw, checked
// with one box test while it stays in sight, and the lane its answers come from.
struct LaneWatch {
  ColliderId seen;
  int lane = -1;
};
// raycastFinds for a ray that stands still along its lane (a wizard's): answered from the
// world's shared look down the lane when the blocker it saw last is gone.
bool raycastFinds(World& w, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask);
std::vector<Hit> boxCastAll(World& w, Vec3 center, Vec3 half, Vec3 dir, float length,
                            LayerMask mask = kDefaultQueryLayers);
std::vector<BoxCollider*> overlapBox(World& w, Vec3 center, Vec3 half, LayerMask mask = kDefaultQueryLayers);
// Contacts between these two colliders never happen (queries still see both).
void ignoreCollision(World& w, BoxCollider& a, BoxCollider& b, bool ignore = true);
void ignoreLayerCollision(World& w, int layerA, int layerB, bool ignore = true);

}  // namespace engine
