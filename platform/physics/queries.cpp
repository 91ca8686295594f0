#include "platform/physics/queries.h"

#include <cmath>

#include "platform/core/world.h"

namespace engine {

std::optional<Hit> raycast(World& w, Vec3 origin, Vec3 dir, float length, LayerMask mask) {
  auto h = w.physics().raycast(origin, dir, length, mask);
  if (!h || !h->user) return std::nullopt;
  return Hit{static_cast<BoxCollider*>(h->user), h->distance, h->point};
}

bool raycastFinds(World& w, ColliderId& seen, Vec3 origin, Vec3 dir, float length, LayerMask mask) {
  if (seen.valid() && w.physics().rayStillHits(seen, origin, dir, length, mask)) return true;
  auto h = raycast(w, origin, dir, length, mask);
  seen = h ? h->collider->id() : ColliderId{};
  return h.has_value();
}

namespace {

// raycastFinds(w, seen, ...) on the physics world itself. The collider a hit names is the one
// whose owner the hit reports, so its id is taken from the hit.
bool seenFinds(PhysicsWorld& p, ColliderId& seen, Vec3 origin, Vec3 dir, float length, LayerMask mask) {
  if (seen.valid() && p.rayStillHits(seen, origin, dir, length, mask)) return true;
  auto h = p.raycast(origin, dir, length, mask);
  const bool found = h && h->user;
  seen = found ? h->collider : ColliderId{};
  return found;
}

// The axis a ray runs along, or -1 when it runs along none (such rays are not remembered).
int axisOf(Vec3 d) {
  if (d.y == 0 && d.z == 0 && d.x != 0) return 0;
  if (d.x == 0 && d.z == 0 && d.y != 0) return 1;
  if (d.x == 0 && d.y == 0 && d.z != 0) return 2;
  return -1;
}

// Remembers the ray that just found `watch.seen`.
void rememberFinding(const PhysicsWorld& p, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask) {
  watch.origin = origin;
  watch.dir = dir;
  watch.mask = mask;
  watch.seenLength = length;
  watch.stamp = p.changeStamp();
}

}  // namespace

namespace ray_watch_detail {

bool laneFinds(PhysicsWorld& p, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length,
               LayerMask mask) {
  if (watch.seen.valid() && p.rayStillHits(watch.seen, origin, dir, length, mask)) return true;
  LaneCache::Found found;
  switch (lanes.cast(p, origin, dir, length, mask, found, watch.lane)) {
    case LaneCache::Answer::kHit:
      watch.seen = found.user ? found.collider : ColliderId{};
      return found.user != nullptr;
    case LaneCache::Answer::kMiss:
      watch.seen = {};
      return false;
    case LaneCache::Answer::kNotALane:
      break;
  }
  return seenFinds(p, watch.seen, origin, dir, length, mask);
}

// The ray whose answer the watch holds: the one that found its blocker, or its clear stretch.
bool laneMovedOn(const PhysicsWorld& p, const LaneCache& lanes, RayWatch& watch) {
  return lanes.movedOnFrom(p, watch.lane, watch.laneVersion, watch.origin, watch.dir,
                           watch.seen.valid() ? watch.seenLength : watch.clearTo);
}

bool lanesVouch(const PhysicsWorld& p, const LaneCache& lanes, RayWatch& watch) {
  const LaneCache::Vouch vouch = lanes.vouchFor(p, watch.lane, watch.laneVersion);
  if (vouch == LaneCache::Vouch::kNo || (vouch == LaneCache::Vouch::kIfMissed && !laneMovedOn(p, lanes, watch)))
    return false;
  watch.stamp = p.changeStamp();
  return true;
}

// Both look-ahead flavours; `lanes` may be null (every ray is cast).
bool watchedFinds(PhysicsWorld& p, LaneCache* lanes, RayWatch& watch, const Vec3& origin, const Vec3& dir,
                  float length, LayerMask mask, float lookAhead) {
  if (watch.seen.valid()) {
    // The same ray at the same blocker with nothing changed was answered before the call; a
    // blocker still on this ray is found with one box test. That test is only taken while
    // every collider has an owner, so whatever the lane holds nearer along the ray has one too:
    // while the lane holds just that, the ray finds something with an owner.
    if (p.rayStillHits(watch.seen, origin, dir, length, mask)) {
      rememberFinding(p, watch, origin, dir, length, mask);
      watch.laneVersion = lanes ? lanes->versionNow(p, origin, dir, length, mask, watch.lane) : 0;
      return true;
    }
  }
  // Nothing was entered before clearTo from the remembered origin, and nothing on these
  // layers has moved in since (or the lane still holds just what it held, or took in only boxes
  // off the stretch): a ray from further along the line that ends short of clearTo can enter
  // nothing either. (A box the old origin sat inside is passed through from inside or left
  // behind, so it is never reported by the new ray.)
  bool overtaken = false;  // the stretch would still do, had nothing changed
  if (watch.clearTo > 0 && mask == watch.mask && length >= 0) {
    const bool unchanged = !p.changedSince(mask, watch.stamp);
    if (unchanged || lanes) {
      if (withinClearStretch(watch, origin, dir, length)) {
        // What came into the lane is worth asking about only if it was not asked before the
        // call already, which it was unless the lane was due a look (holdsSince() takes it).
        auto holds = [&] {
          const bool asked = lanes->vouchFor(p, watch.lane, watch.laneVersion) == LaneCache::Vouch::kIfMissed;
          return lanes->holdsSince(p, watch.lane, watch.laneVersion) || (!asked && laneMovedOn(p, *lanes, watch));
        };
        if (unchanged || (lanes && holds())) {
          if (!unchanged) watch.stamp = p.changeStamp();  // the cheap check does again until the next change
          watch.seen = {};
          return false;
        }
        overtaken = true;
      }
    }
  }
  const float reach = length + lookAhead;
  // The nearest hit within reach: from the lane when it can tell (taking a look at it when a
  // change overtook this stretch, as it did the lane's other walkers'), else from the ray
  // itself.
  std::optional<RaycastHit> h;
  std::uint64_t version = 0;
  LaneCache::Answer answer = LaneCache::Answer::kNotALane;
  if (lanes) {
    LaneCache::Found found;
    answer = lanes->cast(p, origin, dir, reach, mask, found, watch.lane, &version, overtaken);
    if (answer == LaneCache::Answer::kHit) h = RaycastHit{found.collider, found.distance, {}, found.user};
  }
  if (answer == LaneCache::Answer::kNotALane) h = p.raycast(origin, dir, reach, mask);
  watch.clearTo = -1;
  if (h && h->distance <= length) {  // the nearest within `length` is the nearest overall
    watch.seen = h->user ? h->collider : ColliderId{};
    if (h->user) {
      rememberFinding(p, watch, origin, dir, length, mask);
      watch.laneVersion = version;  // the lane contents that found it nearest, if they can say
    }
    return h->user != nullptr;
  }
  watch.seen = {};
  if (axisOf(dir) >= 0 && std::isfinite(reach) && std::isfinite(origin.x) && std::isfinite(origin.y) &&
      std::isfinite(origin.z)) {
    watch.origin = origin;
    watch.dir = dir;
    watch.mask = mask;
    watch.stamp = p.changeStamp();
    watch.clearTo = h ? h->distance : reach;
    watch.laneVersion = version;
  }
  return false;
}

}  // namespace ray_watch_detail

bool raycastFinds(World& w, LaneCache& lanes, LaneWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask) {
  return raycastFinds(w.physics(), lanes, watch, origin, dir, length, mask);
}

bool raycastFinds(World& w, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask, float lookAhead) {
  return raycastFinds(w.physics(), watch, origin, dir, length, mask, lookAhead);
}

bool raycastFinds(World& w, LaneCache& lanes, RayWatch& watch, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                  float lookAhead) {
  return raycastFinds(w.physics(), lanes, watch, origin, dir, length, mask, lookAhead);
}

std::vector<Hit> boxCastAll(World& w, Vec3 center, Vec3 half, Vec3 dir, float length, LayerMask mask) {
  thread_local std::vector<RaycastHit> scratch;
  scratch.clear();
  w.physics().boxCastAll(center, half, dir, length, mask, scratch);
  std::vector<Hit> out;
  out.reserve(scratch.size());
  for (auto& h : scratch)
    if (h.user) out.push_back({static_cast<BoxCollider*>(h.user), h.distance, h.point});
  return out;
}

std::vector<BoxCollider*> overlapBox(World& w, Vec3 center, Vec3 half, LayerMask mask) {
  thread_local std::vector<ColliderId> scratch;
  scratch.clear();
  w.physics().overlapBox(center, half, mask, scratch);
  std::vector<BoxCollider*> out;
  out.reserve(scratch.size());
  for (auto id : scratch)
    if (const ColliderDesc* d = w.physics().get(id); d && d->user) out.push_back(static_cast<BoxCollider*>(d->user));
  return out;
}

void ignoreCollision(World& w, BoxCollider& a, BoxCollider& b, bool ignore) {
  w.physics().ignoreCollision(a.id(), b.id(), ignore);
}
void ignoreLayerCollision(World& w, int layerA, int layerB, bool ignore) {
  w.physics().ignoreLayerCollision(layerA, layerB, ignore);
}

}  // namespace engine
