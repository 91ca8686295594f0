/*
 * Draws antialiased shapes into a floating-point RGBA canvas. A shape is a function from a point
 * to a signed distance, negative inside, and a paint is a function from a point to a colour, so
 * shapes combine by wrapping one function in another and nothing is rasterised until a Picture
 * method samples them. Those methods all end in blend, so the order of calls decides what lies on
 * top, and rgba converts the result to bytes at the end.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace sprite_gen {

namespace {

constexpr float kPi = 3.14159265358979f;

float len(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Col hex(std::uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
Col mix(Col a, Col b, float t) { return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)}; }
// The white target carries the alpha of c, so only the colour moves.
Col lighter(Col c, float t) { return mix(c, Col{1, 1, 1, c.a}, t); }
Col darker(Col c, float t) { return mix(c, Col{0, 0, 0, c.a}, t); }
Col withAlpha(Col c, float a) { return {c.r, c.g, c.b, a}; }

Sdf circle(V2 c, float r) {
  return [=](V2 p) { return len(p - c) - r; };
}

// Estimates the distance by dividing the ellipse equation by its gradient. With radii 10 and 5,
// the point (12, 0) from the centre gives 1.2 * 0.2 / 0.12 = 2.
Sdf ellipse(V2 c, float rx, float ry) {
  return [=](V2 p) {
    V2 q = p - c;
    const float k0 = len({q.x / rx, q.y / ry});
    const float k1 = len({q.x / (rx * rx), q.y / (ry * ry)});
    // At the centre the gradient vanishes, so the division is skipped.
    if (k1 < 1e-6f) return -std::min(rx, ry);
    return k0 * (k0 - 1) / k1;
  };
}

Sdf box(V2 min, V2 max, float radius) {
  const V2 c = (min + max) * 0.5f;
  const V2 half = (max - min) * 0.5f;
  return [=](V2 p) {
    // The half size shrinks by the radius, which is subtracted again at the end, so rounding the
    // corners leaves the outer bounds at min and max.
    V2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return len(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge crossed, so
// either winding works. At least one vertex is required.
Sdf polygon(std::vector<V2> v) {
  return [v = std::move(v)](V2 p) {
    float d = dot(p - v[0], p - v[0]);
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      V2 e = v[j] - v[i], w = p - v[i];
      const float t = clamp01(dot(w, e) / std::max(dot(e, e), 1e-9f));
      V2 b = w - e * t;
      d = std::min(d, dot(b, b));
      // One end of the height test is inclusive and the other strict, so a vertex shared by two
      // edges is not counted twice.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
  };
}

// Clamping h to the ends gives the line round caps.
Sdf segment(V2 a, V2 b, float halfWidth) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    const float h = clamp01(dot(pa, ba) / std::max(dot(ba, ba), 1e-9f));
    return len(pa - ba * h) - halfWidth;
  };
}

Sdf star(V2 c, float outer, float inner, int points, float turnDeg) {
  std::vector<V2> v;
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    // The -90 puts the first tip straight up, as y grows downwards. Five points give ten vertices,
    // 36 degrees apart.
    const float a = (turnDeg - 90) * kPi / 180 + i * kPi / points;
    v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return polygon(std::move(v));
}

Sdf unite(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf unite(std::vector<Sdf> parts) {
  return [parts = std::move(parts)](V2 p) {
    // An empty list stays this far away everywhere and paints nothing.
    float d = 1e9f;
    for (const Sdf& s : parts) d = std::min(d, s(p));
    return d;
  };
}
Sdf subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
Sdf grow(Sdf a, float by) {
  return [=](V2 p) { return a(p) - by; };
}
// The band reaches halfWidth to both sides of the edge, so it is twice that wide.
Sdf ring(Sdf a, float halfWidth) {
  return [=](V2 p) { return std::fabs(a(p)) - halfWidth; };
}
Sdf rotated(Sdf a, V2 about, float deg) {
  // The sample point turns backwards, which makes the shape itself turn clockwise on screen for a
  // positive angle.
  const float r = -deg * kPi / 180, cs = std::cos(r), sn = std::sin(r);
  return [=](V2 p) {
    V2 q = p - about;
    return a({about.x + q.x * cs - q.y * sn, about.y + q.x * sn + q.y * cs});
  };
}
// Joins the shape with its reflection: with the axis at 32, a point at x = 40 also tests x = 24.
Sdf mirroredX(Sdf a, float axisX) {
  return [=](V2 p) { return std::min(a(p), a({2 * axisX - p.x, p.y})); };
}

Paint flat(Col c) {
  return [=](V2) { return c; };
}
Paint linear(V2 from, Col a, V2 to, Col b) {
  const V2 d = to - from;
  // The floor avoids dividing by zero when both ends coincide; the paint is then colour a
  // throughout.
  const float dd = std::max(dot(d, d), 1e-9f);
  return [=](V2 p) { return mix(a, b, clamp01(dot(p - from, d) / dd)); };
}
Paint radial(V2 centre, float radius, Col inner, Col outer) {
  return [=](V2 p) { return mix(inner, outer, clamp01(len(p - centre) / radius)); };
}

Picture::Picture(int width, int height) : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height, Col{0, 0, 0, 0}) {}

// Source-over blending on colours not multiplied by alpha, hence the division by outA. Over a
// clear pixel the result is exactly c. There is no bounds check, so callers keep x and y inside
// the picture.
void Picture::blend(int x, int y, Col c, float coverage) {
  const float a = clamp01(c.a * coverage);
  if (a <= 0) return;
  Col& d = px_[static_cast<std::size_t>(y) * w_ + x];
  const float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Picture::fill(const Sdf& shape, const Paint& paint, float opacity) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const V2 p{x + 0.5f, y + 0.5f};
      // Coverage falls from 1 to 0 across one pixel centred on the edge: distance -0.5 gives 1, 0
      // gives 0.5 and 0.5 gives 0.
      const float coverage = clamp01(0.5f - shape(p));
      if (coverage > 0) blend(x, y, paint(p), coverage * opacity);
    }
}

void Picture::outlined(const Sdf& shape, const Paint& paint, Col rimColour, float rim) {
  // The grown shape goes down first, so a translucent paint lets the rim colour show through.
  fill(grow(shape, rim), rimColour);
  fill(shape, paint);
}

void Picture::glow(const Sdf& shape, Col c, float softness, float opacity) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float d = shape({x + 0.5f, y + 0.5f});
      if (d >= softness) continue;
      // Full strength inside, then a squared falloff: at half the softness t is 0.5 and the
      // strength 0.25.
      const float t = d <= 0 ? 1 : 1 - d / softness;
      blend(x, y, c, t * t * opacity);
    }
}

// Both pictures align at the top left, and whatever lies outside their overlap is ignored.
void Picture::layer(const Picture& top, float opacity) {
  for (int y = 0; y < std::min(h_, top.h_); ++y)
    for (int x = 0; x < std::min(w_, top.w_); ++x) blend(x, y, top.px_[static_cast<std::size_t>(y) * top.w_ + x], opacity);
}

std::vector<std::uint8_t> Picture::rgba() const {
  std::vector<std::uint8_t> out;
  out.reserve(px_.size() * 4);
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255)); };
  for (const Col& c : px_) {
    // Fully clear pixels carry no colour, so the files don't depend on what was under them.
    if (byte(c.a) == 0) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    out.insert(out.end(), {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
  }
  return out;
}

}  // namespace sprite_gen
