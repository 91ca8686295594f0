#pragma once
// The field's cells: one unit wide, centres at half-integer x and z. A summoned unit stands
// at a cell centre, half a unit above the floor's whole-number height.
#include "platform/core/math.h"

// The centre of the cell under a floor point: x and z go down to their whole part plus a
// half; y goes to the nearest whole number (a half goes to the even one, so a floor at 0.5
// counts as height 0) plus a half.
engine::Vec3 snapToCell(engine::Vec3 floorPoint);
