#include "game/units/hit_lookup.h"

namespace hit_lookup_detail {

bool learnUnitClass(UnitClasses& known, engine::Component& c) {
  // A unit counts only if each interface the plain conversion reaches is the one the cast
  // finds: a class that held a second copy of an interface beside the unit's would make the
  // cast fail (or pick another copy), and such a class keeps going the general way.
  UnitBase* unit = dynamic_cast<UnitBase*>(&c);
  const bool isUnit = unit && static_cast<UnitBase*>(&c) == unit &&
                      dynamic_cast<IHealth*>(&c) == static_cast<IHealth*>(unit) &&
                      dynamic_cast<IBurn*>(&c) == static_cast<IBurn*>(unit) &&
                      dynamic_cast<IFreeze*>(&c) == static_cast<IFreeze*>(unit);
  const std::type_info* type = &typeid(c);
  for (std::size_t i = 0, at = UnitClasses::home(type); i < UnitClasses::kProbes; ++i, at = (at + 1) % UnitClasses::kSlots) {
    UnitClasses::Entry& e = known.entries[at];
    if (e.type) continue;
    e = {type, isUnit};
    break;
  }
  return isUnit;
}

}  // namespace hit_lookup_detail
