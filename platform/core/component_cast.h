#pragma once
// componentCast<T>(c): what dynamic_cast<T*>(c) answers, for the component lookups that run
// all over every frame (a shot asking what it hit for its health, a hit asking for the
// unit's flash). Most of those casts fail (the lookup walks past the collider and the
// renderer first), and a failing dynamic_cast walks the class tree and compares type names.
// Whether it fails depends only on the component's concrete class, so each target type keeps
// the few concrete classes it has already failed on and answers those with one pointer
// compare or two. A component of exactly the target class needs no cast at all.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/component.h"

namespace engine {

namespace component_cast_detail {
// Concrete classes known not to convert to one target type: a small open-addressed set keyed
// by the type_info's address. The game has a few dozen component classes, so it fills up
// once and then answers every miss with a probe or two; when a neighbourhood is full, the
// class in the home slot gives way (it is only asked the long way again).
struct Misses {
  static constexpr std::size_t kSlots = 64, kProbes = 4;
  const std::type_info* types[kSlots] = {};
  static std::size_t home(const std::type_info* t) {
    return (reinterpret_cast<std::uintptr_t>(t) >> 4) % kSlots;
  }
  bool has(const std::type_info* t) const {
    for (std::size_t i = 0, at = home(t); i < kProbes; ++i, at = (at + 1) % kSlots)
      if (types[at] == t) return true;
    return false;
  }
  void add(const std::type_info* t) {
    const std::size_t start = home(t);
    for (std::size_t i = 0, at = start; i < kProbes; ++i, at = (at + 1) % kSlots)
      if (!types[at]) {
        types[at] = t;
        return;
      }
    types[start] = t;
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
