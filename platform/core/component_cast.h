#pragma once
// componentCast<T>(c): what dynamic_cast<T*>(c) answers, for the component lookups that run
// all over every frame (a shot asking what it hit for its health, a hit asking for the
// unit's flash). Most of those casts fail (the lookup walks past the collider and the
// renderer first), and a failing dynamic_cast walks the class tree and compares type names.
// Whether it fails depends only on the component's concrete class, so each target type keeps
// the few concrete classes it has already failed on and answers those with one pointer
// compare. A component of exactly the target class needs no cast at all.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/component.h"

namespace engine {

namespace component_cast_detail {
// Concrete classes known not to convert to one target type; a small ring, since an object
// carries only a handful of component classes and a lookup sees the same few again and again.
struct Misses {
  static constexpr unsigned kSize = 8;
  const std::type_info* types[kSize] = {};
  unsigned next = 0;
  bool has(const std::type_info* t) const {
    for (const std::type_info* m : types)
      if (m == t) return true;
    return false;
  }
  void add(const std::type_info* t) {
    types[next] = t;
    next = (next + 1) % kSize;
  }
};
}  // namespace component_cast_detail

template <class T>
T* componentCast(Component* c) {
  if (!c) return nullptr;
  const std::type_info* type = &typeid(*c);
  // Exactly T: the cast would find the object itself (Component is a single, non-virtual
  // base of every component class, or attach could not take it).
  if constexpr (std::is_base_of_v<Component, T>)
    if (type == &typeid(T)) return static_cast<T*>(c);
  // Per thread, like everything the frame touches; a class met under another type_info
  // address (another library's copy) is only a miss of the memo, never a wrong answer.
  static thread_local component_cast_detail::Misses misses;
  if (misses.has(type)) return nullptr;
  T* t = dynamic_cast<T*>(c);
  if (!t) misses.add(type);
  return t;
}

template <class T>
const T* componentCast(const Component* c) {
  return componentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
