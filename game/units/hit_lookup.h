#pragma once
// hitInterface<I>(object): what object.getComponent<I>() answers for the interfaces a hit
// reaches a unit through (IHealth, IBurn, IFreeze): the first component that is one.
//
// On a unit that component is the unit itself, and the general lookup finds it with a cross
// cast from the component to the interface, which walks the class tree every time: several
// hundred instructions, a few times over for every shot that lands. Whether a component is a
// unit depends only on its class, so that is asked once per class and kept, and the unit then
// reaches the interface by a plain conversion. Anything else goes the general way.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "game/units/unit_base.h"
#include "platform/core/component_cast.h"
#include "platform/core/scene_object.h"

namespace hit_lookup_detail {

// Classes already asked about, each with its answer: a small open-addressed table keyed by
// the type_info's address. The game has a few dozen component classes; once the table is
// full, a class it has no room for is simply asked the long way each time.
struct UnitClasses {
  static constexpr std::size_t kSlots = 64, kProbes = 4;
  struct Entry {
    const std::type_info* type = nullptr;
    bool unit = false;
  };
  Entry entries[kSlots];

  static std::size_t home(const std::type_info* t) { return (reinterpret_cast<std::uintptr_t>(t) >> 4) % kSlots; }
};

// Asks the class of `c` the long way and keeps the answer.
bool learnUnitClass(UnitClasses& known, engine::Component& c);

// Per thread, like the component lookups themselves.
inline thread_local UnitClasses knownClasses;

// True when `c` is a unit whose plain conversions to the interfaces land where the general
// lookup's casts do.
inline bool isUnit(engine::Component& c) {
  const std::type_info* type = &typeid(c);
  for (std::size_t i = 0, at = UnitClasses::home(type); i < UnitClasses::kProbes; ++i, at = (at + 1) % UnitClasses::kSlots) {
    const UnitClasses::Entry& e = knownClasses.entries[at];
    if (e.type == type) return e.unit;
    if (!e.type) break;
  }
  return learnUnitClass(knownClasses, c);
}

}  // namespace hit_lookup_detail

template <class I>
I* hitInterface(const engine::SceneObject& object) {
  static_assert(std::is_same_v<I, IHealth> || std::is_same_v<I, IBurn> || std::is_same_v<I, IFreeze>,
                "only the interfaces a unit answers for itself");
  for (const auto& c : object.components()) {
    if (!c) continue;  // as the general lookup passes over an empty place
    if (hit_lookup_detail::isUnit(*c)) return static_cast<UnitBase*>(c.get());
    if (I* found = engine::componentCast<I>(c.get())) return found;
  }
  return nullptr;
}
