/*
 * Turns a parsed scene into a tree of SceneNode and searches it. The constructor first has build()
 * merge template instances into plain nodes, then link() fills in parents and active flags from
 * the roots down. The finders and countTagged() all run through visit(), which takes a node before
 * its children. The nodes keep pointers to component descriptions in the parsed scene, which
 * therefore has to outlive the view.
 */
#include "game/levels/scene_view.h"

#include "platform/assets/registry.h"

namespace {

// `sceneOwned`: the description comes from the scene file itself, not from inside a template,
// so its id is one the scene's references can name.
SceneNode build(const engine::ObjectDesc& d, bool sceneOwned) {
  SceneNode n;
  if (d.instanceOf) {
    // The template's tree is built first and the instance then overrides only what it sets;
    // passing false leaves the ids of the template's nodes empty.
    n = build(d.instanceOf->root(), false);
    if (d.hasName) n.name = d.name;
    if (d.hasTag) n.tag = d.tag;
    if (d.hasLayer) n.layer = d.layer;
    if (d.hasActive) n.active = d.active;
  } else {
    n.name = d.name;
    n.tag = d.tag;
    n.layer = d.layer;
    n.active = d.active;
  }
  n.id = sceneOwned ? d.id : std::string();
  // Appended after the template's own, so component() and child() meet the template's entries
  // first.
  for (const auto& c : d.components) n.components.push_back(&c);
  for (const auto& c : d.children) n.children.push_back(build(c, sceneOwned));
  return n;
}

// Parents and active-in-hierarchy once the tree stops moving in memory.
void link(SceneNode& n, const SceneNode* parent) {
  n.parent = parent;
  // Reads the parent's resolved flag, so a parent must be linked before its children.
  n.activeInHierarchy = n.active && (!parent || parent->activeInHierarchy);
  for (auto& c : n.children) link(c, &n);
}

// Returns true once fn has asked to stop, which lets each level of the recursion quit without
// visiting further siblings.
bool visitNode(const SceneNode& n, const std::function<bool(const SceneNode&)>& fn) {
  if (fn(n)) return true;
  for (const auto& c : n.children)
    if (visitNode(c, fn)) return true;
  return false;
}

}  // namespace

bool componentTypeIs(const engine::ComponentType* type, std::string_view base) {
  for (const engine::ComponentType* t = type; t; t = t->base())
    if (t->name == base) return true;
  return false;
}

const engine::ComponentDesc* SceneNode::component(std::string_view type) const {
  for (const engine::ComponentDesc* c : components)
    if (componentTypeIs(c->type, type)) return c;
  return nullptr;
}

const SceneNode* SceneNode::child(std::string_view childName) const {
  for (const auto& c : children)
    if (c.name == childName) return &c;
  return nullptr;
}

SceneView::SceneView(const engine::SceneFile& scene) : name_(scene.name) {
  for (const auto& r : scene.roots) roots_.push_back(build(r, true));
  // A separate pass, since growing roots_ moves nodes and would leave parent pointers dangling.
  for (auto& r : roots_) link(r, nullptr);
}

void SceneView::visit(const std::function<bool(const SceneNode&)>& fn) const {
  for (const auto& r : roots_)
    if (visitNode(r, fn)) return;
}

const SceneNode* SceneView::first(const std::function<bool(const SceneNode&)>& match) const {
  const SceneNode* found = nullptr;
  visit([&](const SceneNode& n) {
    if (match(n)) found = &n;
    return found != nullptr;
  });
  return found;
}

const SceneNode* SceneView::findActiveNamed(std::string_view name) const {
  return first([&](const SceneNode& n) { return n.activeInHierarchy && n.name == name; });
}
const SceneNode* SceneView::findActiveTagged(std::string_view tag) const {
  return first([&](const SceneNode& n) { return n.activeInHierarchy && n.tag == tag; });
}
const SceneNode* SceneView::findAnyNamed(std::string_view name) const {
  return first([&](const SceneNode& n) { return n.name == name; });
}
const SceneNode* SceneView::findAnyTagged(std::string_view tag) const {
  return first([&](const SceneNode& n) { return n.tag == tag; });
}
const SceneNode* SceneView::findById(std::string_view id) const {
  // Nodes from inside templates have an empty id; without the first test, an empty argument would
  // match them.
  return first([&](const SceneNode& n) { return !n.id.empty() && n.id == id; });
}

int SceneView::countTagged(std::string_view tag) const {
  int count = 0;
  visit([&](const SceneNode& n) {
    if (n.tag == tag) ++count;
    return false;
  });
  return count;
}
