#pragma once
// An axis-aligned rectangle: minimum corner plus size. Used for layout rects (in canvas
// units), screen rects (pixels) and texture coordinate windows.
#include <array>

#include "platform/core/math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  constexpr Rect(Vec2 min, Vec2 size) : x(min.x), y(min.y), width(size.x), height(size.y) {}
  constexpr bool operator==(const Rect&) const = default;

  constexpr Vec2 min() const { return {x, y}; }
  constexpr Vec2 max() const { return {x + width, y + height}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a tap exactly on a border still lands on the element.
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Four corners: bottom left, top left, top right, bottom right.
using Quad = std::array<Vec2, 4>;

}  // namespace engine
