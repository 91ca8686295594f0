#include "game/units/unit_base.h"

#include "platform/assets/registry.h"

namespace {
// Abstract: a scene names a kind ("SlimeEnemy"), never the base.
const auto reg = engine::registerType<UnitBase>("UnitBase", engine::kAbstract);
}  // namespace
