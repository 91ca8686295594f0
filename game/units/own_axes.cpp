/*
 * Carries out the turns and steps that the inline tests in the header turn down.
 */
#include "game/units/own_axes.h"

namespace own_axes_detail {

engine::Vec3 turnedDirection(const engine::Transform& t, engine::Vec3 v) { return t.transformDirection(v); }

void turnedStep(engine::Transform& t, engine::Vec3 delta) { t.translateLocal(delta); }

}  // namespace own_axes_detail
