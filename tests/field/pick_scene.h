#pragma once
// A bare picking scene: a main camera with ScreenInput looking down at 45 degrees over a
// 10 x 10 floor on layer 9 whose top is at y 0.2, optional blockers standing on it, and
// (when asked) a field manager with nothing selected and no level controller.
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace field_test {

inline constexpr float kFloorTop = 0.2f;

struct Blocker {
  const char* name;
  int layer;
  engine::Vec3 position;
};

inline std::string pickScene(std::initializer_list<Blocker> blockers = {}, bool fieldManager = false) {
  using nlohmann::json;
  json objects = {
      {{"name", "Main Camera"},
       {"tag", "MainCamera"},
       {"position", {0, 10, -10}},
       {"rotation", {45, 0, 0}},
       {"components", {{{"type", "Camera"}, {"fieldOfView", 60}}, {{"type", "ScreenInput"}}}}},
      {{"name", "Floor"},
       {"layer", 9},
       {"position", {0, kFloorTop - 0.5f, 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {10, 1, 10}}}}}},
  };
  for (const Blocker& b : blockers)
    objects.push_back({{"name", b.name},
                       {"layer", b.layer},
                       {"position", {b.position.x, b.position.y, b.position.z}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {1, 2, 1}}}}}});
  if (fieldManager) objects.push_back({{"name", "Field"}, {"tag", "Field"}, {"components", {{{"type", "FieldManager"}}}}});
  return json{{"name", "picking"}, {"objects", objects}}.dump();
}

}  // namespace field_test
