#pragma once
// The drawing kit: shapes as signed distance functions (pixels, negative inside), so every
// edge comes out anti-aliased by the same one-pixel ramp, and paints (flat colours and
// gradients) laid over a straight-alpha RGBA picture with source-over blending.
#include <cstdint>
#include <functional>
#include <vector>

namespace sprite_gen {

struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }

struct Col {
  float r = 0, g = 0, b = 0, a = 1;
};
Col hex(std::uint32_t rgb, float alpha = 1);
Col mix(Col a, Col b, float t);
Col lighter(Col c, float t);  // toward white by t
Col darker(Col c, float t);   // toward black by t
Col withAlpha(Col c, float a);

using Sdf = std::function<float(V2)>;
using Paint = std::function<Col(V2)>;

// Shapes.
Sdf circle(V2 c, float r);
Sdf ellipse(V2 c, float rx, float ry);
Sdf box(V2 min, V2 max, float radius = 0);  // a rectangle with rounded corners
Sdf polygon(std::vector<V2> points);         // any simple polygon, either winding
Sdf segment(V2 a, V2 b, float halfWidth);    // a line with round caps
Sdf star(V2 c, float outer, float inner, int points, float turnDeg = 0);
// Combinations.
Sdf unite(Sdf a, Sdf b);
Sdf unite(std::vector<Sdf> parts);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);  // negative shrinks
Sdf ring(Sdf a, float halfWidth);
Sdf rotated(Sdf a, V2 about, float deg);
Sdf mirroredX(Sdf a, float axisX);  // the shape and its mirror image about x = axisX

// Paints.
Paint flat(Col c);
Paint linear(V2 from, Col a, V2 to, Col b);
Paint radial(V2 centre, float radius, Col inner, Col outer);

class Picture {
 public:
  Picture(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }
  void fill(const Sdf& shape, const Paint& paint, float opacity = 1);
  void fill(const Sdf& shape, Col c, float opacity = 1) { fill(shape, flat(c), opacity); }
  // A shape with a dark rim of `rim` pixels around it, the usual look of everything here.
  void outlined(const Sdf& shape, const Paint& paint, Col rimColour, float rim);
  void outlined(const Sdf& shape, Col c, Col rimColour, float rim) { outlined(shape, flat(c), rimColour, rim); }
  void stroke(const Sdf& shape, float width, Col c, float opacity = 1) { fill(ring(shape, width / 2), c, opacity); }
  // A soft shadow or glow: full strength inside, fading out over `softness` pixels.
  void glow(const Sdf& shape, Col c, float softness, float opacity = 1);
  // Lays another picture of the same size over this one.
  void layer(const Picture& top, float opacity = 1);
  std::vector<std::uint8_t> rgba() const;

 private:
  void blend(int x, int y, Col c, float coverage);
  int w_, h_;
  std::vector<Col> px_;  // straight alpha
};

}  // namespace sprite_gen
