#include "platform/physics/queries.h"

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
