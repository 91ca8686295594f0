#pragma once
// Physics queries in terms of scene objects: what game code calls. Collider bounds are those
// of the last sync (contact pass or instantiation), as in any fixed-step engine.
#include <optional>
#include <vector>

#include "platform/physics/box_collider.h"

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
std::vector<Hit> boxCastAll(World& w, Vec3 center, Vec3 half, Vec3 dir, float length,
                            LayerMask mask = kDefaultQueryLayers);
std::vector<BoxCollider*> overlapBox(World& w, Vec3 center, Vec3 half, LayerMask mask = kDefaultQueryLayers);
// Contacts between these two colliders never happen (queries still see both).
void ignoreCollision(World& w, BoxCollider& a, BoxCollider& b, bool ignore = true);
void ignoreLayerCollision(World& w, int layerA, int layerB, bool ignore = true);

}  // namespace engine
