#pragma once
// An entity in a scene: name, tag, layer, active flag, parent and ordered children, a
// transform and attached components. Owned by the World; removed at the end of the frame in
// which it is destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_cast.h"
#include "platform/core/transform.h"

namespace engine {

class World;

// Storage from the block pool, like its components': a battle makes and drops several
// objects every frame.
class SceneObject : public PooledAllocation {
 public:
  // Lists on the pool's storage, like the object itself: see PoolAllocator.
  using ComponentList = std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
  using ChildList = std::vector<SceneObject*, PoolAllocator<SceneObject*>>;

  SceneObject(World& world, std::string&& name);
  // For a name that lasts as long as the process (see lastingName()): kept by address, not
  // copied. An instantiation names every object so, and a name of sixteen letters or more
  // would otherwise take a heap block of its own each time.
  SceneObject(World& world, const std::string* lastingName);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return *name_; }
  void setName(std::string n) {
    ownName_ = std::move(n);
    name_ = &ownName_;
  }
  // The same text, kept for the life of the process: one copy per distinct name.
  static const std::string* lastingName(const std::string& name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  // The object's own flag, and whether it and every ancestor are active.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the load hooks of components that have not loaded yet.
  void setActive(bool active);
  // For loaders that run the load hooks themselves once every field is set.
  void setActiveWithoutHooks(bool active);

  // A process-unique id, as the log shows it.
  int instanceId() const { return instanceId_; }
  // "Name (SceneObject)", the engine's text form of an object.
  std::string toString() const { return *name_ + " (SceneObject)"; }

  SceneObject* parent() const { return parent_; }
  const ChildList& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  SceneObject* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  // First direct child with that name (active or not).
  SceneObject* findChild(std::string_view name) const;
  // Keeps the world position when worldPositionStays.
  void setParent(SceneObject* parent, bool worldPositionStays = true);

  // Destroy at the end of this frame (or `delay` seconds of game time later).
  void destroy(float delay = 0);
  bool isDestroyed() const { return destroyed_; }

  // Keep across scene loads (applies to the root of this object's tree).
  void keepOnSceneLoad();
  bool keepsOnSceneLoad() const;

  const ComponentList& components() const { return components_; }
  // Room for `n` components in all, for loaders that know how many are coming.
  void reserveComponents(std::size_t n) { components_.reserve(n); }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // First component in this object or any active descendant (depth first).
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* ch : children_)
      if (ch->activeInHierarchy())
        if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Adds a component; its load hook runs at once if the object is active (otherwise at the
  // first activation).
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    if constexpr (inheritsEmptyTick<T>()) raw->declareNoTick();
    attach(std::move(c), "");
    return raw;
  }
  Component* attach(std::unique_ptr<Component> c, std::string typeName, bool runLoad = true);
  // As above, for a name that outlives the component (the registry's): kept by address.
  Component* attach(std::unique_ptr<Component> c, const std::string* typeName, bool runLoad = true);

  // Runs pending load hooks in this subtree (used by instantiation once fields are set).
  void runLoadHooks();

 private:
  friend class World;
  void refreshActiveInHierarchy(bool parentActive);

  // What the frame reads of every object (the transform, the flags a tick or a contact
  // checks, the component list) first and together; the names, read by lookups and log
  // lines, after. The transform leads: it is what most ticks and the collider sync read,
  // and at the front of the pool's line-aligned block it is one cache line.
  Transform transform_;
  World& world_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keepOnLoad_ = false;
  bool removed_ = false;  // set while being torn down
  ComponentList components_;
  SceneObject* parent_ = nullptr;
  ChildList children_;
  int instanceId_ = 0;
  std::uint64_t rootKey_ = 0;  // the world's, while this is a root
  // The world's creation-order list of every object (see World::firstObject_).
  SceneObject* prevCreated_ = nullptr;
  SceneObject* nextCreated_ = nullptr;
  const std::string* name_ = &ownName_;  // the object's own, or a lasting one
  std::string tag_ = "Untagged";
  std::string ownName_;

 public:
  // Object-table bookkeeping for handles (see ref.h).
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;
};

inline Transform& Component::transform() const { return object_->transform(); }
inline bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

template <class T>
ComponentRef<T>::ComponentRef(T* c) : obj_(c ? &static_cast<const Component*>(c)->object() : nullptr), ptr_(c) {}
template <class T>
T* ComponentRef<T>::get() const {
  return obj_.alive() ? ptr_ : nullptr;
}

}  // namespace engine
