#pragma once
// Base of every behaviour attached to a scene object.
//
// Hooks, and exactly when the world calls them:
//  - onLoad():      once, inside instantiation / scene load, or at the object's first
//                   activation if it was created inactive; before any other hook; also for a
//                   disabled component.
//  - onFirstTick(): once, in the first-tick pass of the first frame in which the component is
//                   enabled and its object active; components created during that pass wait
//                   for the next frame.
//  - onTick():      once per frame in the tick pass, for started, enabled components on
//                   active objects, in creation order; not while resting (setTickResting).
//  - onContact(c):  in the contact pass, when collider `c` began to overlap one of this
//                   object's colliders (at least one of them a trigger).
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/core/block_pool.h"
#include "platform/core/ref.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class BoxCollider;

// Storage from the block pool: components are made and dropped by the dozen every frame.
class Component : public PooledAllocation {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void onLoad() {}
  virtual void onFirstTick() {}
  // Defined out of line: seen inline, the compiler guesses at the tick pass that this empty
  // one is what it calls and tests for it on every call, though the pass never lists a
  // component whose tick it is.
  virtual void onTick();
  virtual void onContact(BoxCollider& other) {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const { return *world_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    refreshTicking();
    onStateChanged();
  }
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  bool started() const { return started_; }
  bool loaded() const { return loaded_; }
  std::uint64_t creationSerial() const { return serial_; }
  // Registered type name ("WaveSpawner"); set by the registry or by addComponent.
  const std::string& typeName() const { return typeName_ ? *typeName_ : noTypeName(); }

  template <class T>
  T* getComponent() const;

  // Engine-internal: said where the concrete type is known (addComponent, the registry's
  // factories) of a type whose frame tick is the empty one above, so the tick pass can leave
  // it out rather than call nothing hundreds of times a frame. Components made any other way
  // keep the default and are called as always.
  void declareNoTick() { hasTick_ = false; }
  bool hasTick() const { return hasTick_; }

 protected:
  // Engine-internal: the enabled flag or the object's activity in the hierarchy changed
  // (colliders and canvases follow it). Game components leave this alone.
  virtual void onStateChanged() {}

  // A component whose frame tick has nothing to do until something calls on it (a hit, a
  // push) can rest from the tick pass meanwhile, rather than be called every frame only to
  // return. It keeps its place in creation order and is only passed over, and the pass reads
  // the flag when it reaches it: woken by a tick earlier in the list it ticks this very
  // frame, by a later one (or by a contact) from the next, just as an early return would
  // have played out. Whoever hands it work must wake it.
  void setTickResting(bool resting) {
    resting_ = resting;
    refreshTicking();
  }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  World* world_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool loaded_ = false;
  bool hasTick_ = true;  // false: onTick is known to be Component's own, which does nothing
  // Which of the world's lists hold this component, so a removal searches only those.
  bool listedTicker_ = false, listedUnstarted_ = false;
  // Whether the tick pass calls this one: started, enabled and on an object active in the
  // hierarchy, and not resting, worked out again whenever any of these changes (the object
  // says when its activity does). The pass itself does not read it: the world's tick list
  // holds the component only while it ticks (see World::tickers_), so the pass reads nothing
  // of a component that does not. A change, which is rare beside the frames that read it, is
  // passed on to the list.
  bool objectActive_ = false;  // the object's activeInHierarchy(), as last told
  bool ticking_ = false;
  bool resting_ = false;  // setTickResting(true): passed over until woken
  void refreshTicking() {
    const bool now = started_ && enabled_ && objectActive_ && !resting_;
    if (now == ticking_) return;
    ticking_ = now;
    if (listedTicker_) passTickingOn();
  }
  void passTickingOn();  // out of line (world.cpp): the list's entry follows ticking_
  std::uint64_t serial_ = 0;
  // Points at the registry's own copy of the name (or an interned one): every instantiated
  // component would otherwise copy its type's name, and the long ones allocate.
  const std::string* typeName_ = nullptr;
  static const std::string& noTypeName();
};

// True when T's frame tick is Component's own empty one (no class between overrides it). An
// override that T cannot name (a private one) counts as a tick of its own.
template <class T>
constexpr bool inheritsEmptyTick() {
  if constexpr (requires { &T::onTick; })
    return std::is_same_v<decltype(&T::onTick), void (Component::*)()>;
  else
    return false;
}

}  // namespace engine
