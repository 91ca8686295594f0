#include "platform/core/scene_object.h"

#include <algorithm>
#include <set>

#include "platform/core/object_table.h"
#include "platform/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string&& name)
    : transform_(*this), world_(world), ownName_(std::move(name)) {
  instanceId_ = world.nextInstanceId();
  ObjectTable::add(this);
}

SceneObject::SceneObject(World& world, const std::string* lastingName)
    : transform_(*this), world_(world), name_(lastingName) {
  instanceId_ = world.nextInstanceId();
  ObjectTable::add(this);
}

SceneObject::~SceneObject() {
  // The world takes every object it deletes out of the table first (and marks it removed).
  if (!removed_) ObjectTable::remove(this);
  // Components go first, while the object they belong to is still whole (its name included):
  // the member order puts the list before the names.
  components_.clear();
}

void SceneObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  for (auto& c : components_) c->onStateChanged();
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  if (activeInHierarchy_) runLoadHooks();
}

void SceneObject::setActiveWithoutHooks(bool active) {
  activeSelf_ = active;
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed)
    for (auto& c : components_) {
      c->objectActive_ = now;
      c->refreshTicking();
      c->onStateChanged();
    }
  for (auto* ch : children_) ch->refreshActiveInHierarchy(now);
}

void SceneObject::runLoadHooks() {
  if (!activeInHierarchy_) return;
  // Index loop: a load hook may add components or children.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->loaded_) {
      c->loaded_ = true;
      c->onLoad();
      if (removed_) return;
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->runLoadHooks();
}

SceneObject* SceneObject::findChild(std::string_view name) const {
  for (auto* ch : children_)
    if (*ch->name_ == name) return ch;
  return nullptr;
}

void SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else {
    world_.removeRoot(this);
  }
  parent_ = parent;
  transform_.parent_ = parent_ ? &parent_->transform_ : nullptr;
  transform_.touch();
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    world_.addRoot(this);
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  if (activeInHierarchy_) runLoadHooks();
}

void SceneObject::destroy(float delay) { world_.destroy(this, delay); }

void SceneObject::keepOnSceneLoad() {
  SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  root->keepOnLoad_ = true;
}

bool SceneObject::keepsOnSceneLoad() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->keepOnLoad_;
}

namespace {
// Names given as text, kept once each for the life of the process (a set never moves its
// elements), so that components can point at them as they point at the registry's.
const std::string* internName(std::string name) {
  static std::set<std::string, std::less<>> names;
  return &*names.insert(std::move(name)).first;
}
}  // namespace

const std::string* SceneObject::lastingName(const std::string& name) { return internName(name); }

void Component::onTick() {}

const std::string& Component::noTypeName() {
  static const std::string none;
  return none;
}

Component* SceneObject::attach(std::unique_ptr<Component> c, std::string typeName, bool runLoad) {
  return attach(std::move(c), typeName.empty() ? nullptr : internName(std::move(typeName)), runLoad);
}

Component* SceneObject::attach(std::unique_ptr<Component> c, const std::string* typeName, bool runLoad) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->world_ = &world_;
  raw->objectActive_ = activeInHierarchy_;
  raw->refreshTicking();
  // An empty name kept is read as no name (typeName() gives an empty text either way), so the
  // name is kept unread: an instantiation passes the registry's, whose line is cold by then.
  if (typeName) raw->typeName_ = typeName;
  components_.push_back(std::move(c));
  world_.registerComponent(raw);
  raw->onStateChanged();
  if (runLoad && activeInHierarchy_ && !raw->loaded_) {
    raw->loaded_ = true;
    raw->onLoad();
  }
  return raw;
}

}  // namespace engine
