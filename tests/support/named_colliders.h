#pragma once
// A physics world whose colliders have names, so a test's expectations read like the level
// they describe: "zone+a zone+b" rather than a list of ids.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"

namespace testing_support {

inline constexpr engine::Vec3 kUnitHalf{0.5f, 0.5f, 0.5f};

inline engine::ColliderDesc boxDesc(engine::Vec3 center, engine::Vec3 half, int layer = 0, bool trigger = false) {
  engine::ColliderDesc d;
  d.center = center;
  d.half = half;
  d.layer = layer;
  d.trigger = trigger;
  return d;
}

struct NamedColliders {
  engine::PhysicsWorld world;
  std::map<std::string, engine::ColliderId> ids;

  engine::ColliderId add(const std::string& name, engine::Vec3 center, engine::Vec3 half = kUnitHalf, int layer = 0,
                         bool trigger = false) {
    return ids[name] = world.add(boxDesc(center, half, layer, trigger));
  }
  std::string nameOf(engine::ColliderId id) const {
    for (auto& [name, i] : ids)
      if (i == id) return name;
    return "?";
  }
  std::vector<std::string> overlap(engine::Vec3 c, engine::Vec3 h, engine::LayerMask mask = engine::kAllLayers) {
    std::vector<engine::ColliderId> out;
    world.overlapBox(c, h, mask, out);
    std::vector<std::string> names;
    for (engine::ColliderId id : out) names.push_back(nameOf(id));
    return names;
  }
  // The pairs the next contact pass reports, in its order, as "a+b c+d".
  std::string contacts() {
    std::vector<std::pair<engine::ColliderId, engine::ColliderId>> out;
    world.collectNewContacts(out);
    std::string s;
    for (auto& [a, b] : out) s += (s.empty() ? "" : " ") + nameOf(a) + "+" + nameOf(b);
    return s;
  }
};

}  // namespace testing_support
