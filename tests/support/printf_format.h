#pragma once
// The log's number formats as printf spells them, for tests that hold the log's own
// formatting to them.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/math.h"

namespace testing_support {

// The general form: printf's %.7g with the exponent written "E", and NaN and the infinities
// by name.
inline std::string printfGeneral(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  std::string text = buf;
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// A position: one decimal a coordinate, "(2.5, 0.5, -3.5)".
inline std::string printfVec(engine::Vec3 v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

}  // namespace testing_support
