#pragma once
// The reference the grid is checked against: every enabled collider of a snapshot tested for
// every query with the same exact box tests, no broadphase at all.
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/physics_world.h"

namespace engine::physics_test {

// Answers every query by testing every collider in a snapshot of the world, with the same
// exact box tests.
struct Scan {
  struct Item {
    ColliderId id;
    Aabb box;
    LayerMask bit;
  };
  const PhysicsWorld& w;
  std::vector<Item> items;  // enabled colliders in creation order

  Scan(const PhysicsWorld& world, const std::vector<ColliderId>& ids) : w(world) {
    for (ColliderId id : ids)
      if (const ColliderDesc* d = w.get(id); d && d->enabled)
        items.push_back({id, aabbOf(d->center, d->half), 1u << d->layer});
    std::sort(items.begin(), items.end(),
              [&](const Item& a, const Item& b) { return w.creationSerial(a.id) < w.creationSerial(b.id); });
  }
  std::optional<std::pair<ColliderId, float>> raycast(Vec3 o, Vec3 d, float len, LayerMask mask) const {
    const RayProbe ray = RayProbe::make(o, d, len);
    std::optional<std::pair<ColliderId, float>> best;
    float t;
    for (const Item& it : items)
      if (ray.valid && (it.bit & mask) && rayEntry(ray, it.box, t) && (!best || t < best->second)) best = {{it.id, t}};
    return best;
  }
  std::vector<std::pair<ColliderId, float>> boxCast(Vec3 c, Vec3 h, Vec3 d, float len, LayerMask mask) const {
    const SweepProbe sweep = SweepProbe::make(c, h, d, len);
    std::vector<std::pair<ColliderId, float>> out;
    float t;
    for (const Item& it : items)
      if ((it.bit & mask) && sweepEntry(sweep, it.box, t)) out.push_back({it.id, t});
    return out;
  }
  std::vector<ColliderId> overlap(Vec3 c, Vec3 h, LayerMask mask) const {
    std::vector<ColliderId> out;
    for (const Item& it : items)
      if ((it.bit & mask) && interiorsOverlap(aabbOf(c, h), it.box)) out.push_back(it.id);
    return out;
  }
  // Whether a pair may be in contact at all, whatever its boxes (read live, not snapshotted).
  static bool qualifies(const PhysicsWorld& w, ColliderId a, ColliderId b) {
    const ColliderDesc *da = w.get(a), *db = w.get(b);
    return da && db && da->enabled && db->enabled && (da->trigger || db->trigger) &&
           !w.layersIgnored(da->layer, db->layer) && !w.pairIgnored(a, b);
  }
  // Pairs in contact right now, older first, in creation order.
  std::vector<std::pair<ColliderId, ColliderId>> contacts() const {
    std::vector<std::pair<ColliderId, ColliderId>> out;
    for (std::size_t i = 0; i < items.size(); ++i)
      for (std::size_t j = i + 1; j < items.size(); ++j)
        if (interiorsOverlap(items[i].box, items[j].box) && qualifies(w, items[i].id, items[j].id))
          out.push_back({items[i].id, items[j].id});
    return out;
  }
};

struct ByHandles {
  bool operator()(const std::pair<ColliderId, ColliderId>& a, const std::pair<ColliderId, ColliderId>& b) const {
    return std::tie(a.first.index, a.first.generation, a.second.index, a.second.generation) <
           std::tie(b.first.index, b.first.generation, b.second.index, b.second.generation);
  }
};

}  // namespace engine::physics_test
