#pragma once
// A scene file seen the way the game's lookups will see it once loaded: template instances
// merged with their templates (name, tag, layer and active flag as overridden, the template's
// components and children first), active flags resolved down the hierarchy, and the world's
// lookup rules (find by name or tag: the first active object in depth-first scene order).
// Read-only and built from the parsed file alone, so a check needs no world and runs no hook.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/template.h"

struct SceneNode {
  std::string name;
  std::string tag;
  std::string id;  // the scene file's own id ("" inside a template, whose ids are its own)
  int layer = 0;
  bool active = true;
  bool activeInHierarchy = true;
  std::vector<const engine::ComponentDesc*> components;  // the template's first
  std::vector<SceneNode> children;
  const SceneNode* parent = nullptr;  // null for a root

  // A component of that type or of a type derived from it ("Enemy" matches a SlimeEnemy).
  const engine::ComponentDesc* component(std::string_view type) const;
  bool has(std::string_view type) const { return component(type) != nullptr; }
  const SceneNode* child(std::string_view childName) const;  // first direct child so named
};

class SceneView {
 public:
  explicit SceneView(const engine::SceneFile& scene);
  SceneView(const SceneView&) = delete;
  SceneView& operator=(const SceneView&) = delete;

  const std::string& sceneName() const { return name_; }

  // What the world's lookups return: the first active object, in hierarchy order.
  const SceneNode* findActiveNamed(std::string_view name) const;
  const SceneNode* findActiveTagged(std::string_view tag) const;
  // Any object, active or not (to tell "missing" from "inactive").
  const SceneNode* findAnyNamed(std::string_view name) const;
  const SceneNode* findAnyTagged(std::string_view tag) const;
  int countTagged(std::string_view tag) const;
  const SceneNode* findById(std::string_view id) const;

  // Every object, depth first in scene order; stop by returning true.
  void visit(const std::function<bool(const SceneNode&)>& fn) const;

 private:
  const SceneNode* first(const std::function<bool(const SceneNode&)>& match) const;
  std::string name_;
  std::vector<SceneNode> roots_;
};

// True when `type` is `base` or derives from it, by the registered component types.
bool componentTypeIs(const engine::ComponentType* type, std::string_view base);
