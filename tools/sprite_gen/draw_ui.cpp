// The screens' pieces: button faces, the icons on them, the sound switches, stars, panels
// and backdrops. Icons are light shapes with the ink rim, so they read on any button colour.
#include <cmath>

#include "art.h"

namespace sprite_gen {

namespace {

constexpr float kPi = 3.14159265358979f;

// Default fill of icon(). The awning stripes of the shop icon use it too, so a new value changes
// both.
const Col kIconFill = hex(0xFFF8E8);

// An icon shape in a unit square (-0.5 .. 0.5 each way) mapped into the picture.
Sdf scaled(const Sdf& unitShape, V2 c, float size) {
  // The point is divided by size to reach the unit square, and that shrinks distances as well.
  // Multiplying back gives pixels again: a unit distance of 0.05 at size 64 becomes 3.2. Without
  // it, a later grow() in pixels would be far too wide. size must not be zero. The capture is by
  // value, so the result outlives the shape passed in.
  return [=](V2 p) { return unitShape({(p.x - c.x) / size, (p.y - c.y) / size}) * size; };
}

void icon(Picture& p, const Sdf& shape, V2 c, float size, Col fill = kIconFill) {
  const Sdf s = scaled(shape, c, size);
  // The rim is grown after scaling, so it is 6% of the size in pixels, 3 px for an icon of 50. It
  // has to go down first, because the fill then covers its middle and leaves just the border.
  p.fill(grow(s, size * 0.06f), kInk);
  p.fill(s, linear({c.x, c.y - size / 2}, lighter(fill, 0.3f), {c.x, c.y + size / 2}, darker(fill, 0.12f)));
}

Sdf arc(V2 c, float r, float halfWidth, float fromDeg, float toDeg) {
  // A ring cut to the angles between from and to (degrees, clockwise from +x, y down).
  return [=](V2 p) {
    // atan2 gives -180 to 180. Angles below fromDeg move up one turn so that a sweep may pass 180.
    // With -60 to 215, a point at -150 becomes 210 and lies inside, while one at -100 becomes 260
    // and lies outside. This holds for a fromDeg between -180 and 180.
    float a = std::atan2(p.y - c.y, p.x - c.x) * 180 / kPi;
    if (a < fromDeg) a += 360;
    const float d = std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) - halfWidth;
    if (a >= fromDeg && a <= toDeg) return d;
    // Beyond the sweep the nearest part of the stroke is one of its two ends. Measuring to the end
    // point on the centre line and taking off halfWidth gives round caps.
    auto end = [&](float deg) {
      const float t = deg * kPi / 180;
      return std::hypot(p.x - (c.x + r * std::cos(t)), p.y - (c.y + r * std::sin(t))) - halfWidth;
    };
    return std::min(end(fromDeg), end(toDeg));
  };
}

Sdf gear() {
  std::vector<Sdf> teeth;
  // The teeth stand 45 degrees apart and start at 0.25 from the centre, inside the body's radius
  // of 0.32, so no gap opens between them. The hole is cut last, out of the finished union.
  for (int i = 0; i < 8; ++i)
    teeth.push_back(rotated(box({-0.08f, -0.47f}, {0.08f, -0.25f}, 0.03f), {0, 0}, i * 45.0f));
  return subtract(unite(circle({0, 0}, 0.32f), unite(teeth)), circle({0, 0}, 0.13f));
}

Sdf house() {
  // The walls start at -0.08, above the roof's lower edge at -0.02, so the two join. The door
  // reaches 0.44, past the wall's foot at 0.42, and so cuts right through the bottom edge.
  return unite({polygon({{-0.46f, -0.02f}, {0, -0.44f}, {0.46f, -0.02f}}),
                subtract(box({-0.32f, -0.08f}, {0.32f, 0.42f}, 0.04f), box({-0.1f, 0.12f}, {0.1f, 0.44f}, 0.03f))});
}

// Takes picture coordinates, not the unit square, and bypasses icon() because drawGem paints its
// own glow, rim and facets.
void gemAt(Picture& p, V2 c, float size) { drawGem(p, c, size); }

}  // namespace

// Shapes are written in the unit square and placed by c and s. Details laid over an icon must go
// through scaled() with the same c and s, or they drift off the shape below. There is no default
// case, so a value without a case draws nothing.
void drawIcon(Picture& p, Icon kind, V2 c, float s) {
  switch (kind) {
    case Icon::play: icon(p, polygon({{-0.3f, -0.4f}, {0.42f, 0}, {-0.3f, 0.4f}}), c, s); break;
    case Icon::pause: icon(p, unite(box({-0.34f, -0.4f}, {-0.08f, 0.4f}, 0.05f), box({0.08f, -0.4f}, {0.34f, 0.4f}, 0.05f)), c, s); break;
    case Icon::next:
      icon(p, unite(polygon({{-0.44f, -0.38f}, {0.08f, 0}, {-0.44f, 0.38f}}), polygon({{0.0f, -0.38f}, {0.5f, 0}, {0.0f, 0.38f}})), c, s);
      break;
    case Icon::restart:
      // The ring runs clockwise from -60 through the bottom to 215, which leaves a gap of 85
      // degrees at the upper left. The arrowhead sits on the -60 end and points right, the
      // clockwise direction there.
      icon(p, unite(arc({0, 0.02f}, 0.32f, 0.09f, -60, 215), polygon({{0.02f, -0.5f}, {0.3f, -0.32f}, {0.02f, -0.1f}})), c, s);
      break;
    case Icon::menu: icon(p, house(), c, s); break;
    case Icon::options: icon(p, gear(), c, s); break;
    case Icon::shop: {
      // A market stall: a striped awning with a scalloped edge over a counter.
      const Sdf roof = polygon({{-0.48f, -0.14f}, {-0.36f, -0.44f}, {0.36f, -0.44f}, {0.48f, -0.14f}});
      std::vector<Sdf> scallops;
      // The centres are 0.24 apart with a radius of 0.12, so neighbours just touch and the row
      // spans -0.48 to 0.48, the width of the roof's lower edge.
      for (float x : {-0.36f, -0.12f, 0.12f, 0.36f}) scallops.push_back(circle({x, -0.14f}, 0.12f));
      const Sdf awning = unite(roof, unite(scallops));
      const Sdf counter = box({-0.38f, 0.02f}, {0.38f, 0.44f}, 0.04f);
      // One rim for both parts, grown here in unit space by the same 0.06 that icon() uses. The
      // scallops end at -0.02 and the counter starts at 0.02, so the two rims overlap and close
      // the gap with ink.
      p.fill(scaled(grow(unite(awning, counter), 0.06f), c, s), kInk);
      p.fill(scaled(counter, c, s), linear({c.x, c.y}, hex(0xC98A50), {c.x, c.y + s / 2}, hex(0x8A5A2B)));
      p.fill(scaled(box({-0.28f, 0.12f}, {0.28f, 0.22f}, 0.02f), c, s), withAlpha(kInk, 0.35f));
      p.fill(scaled(awning, c, s), hex(0xE8503A));
      for (float x : {-0.24f, 0.0f, 0.24f})
        p.fill(scaled(intersect(awning, polygon({{x - 0.06f, -0.44f}, {x + 0.06f, -0.44f}, {x * 1.3f + 0.08f, 0.0f}, {x * 1.3f - 0.08f, 0.0f}})), c, s), kIconFill);
      break;
    }
    case Icon::gallery:
      icon(p, subtract(box({-0.44f, -0.36f}, {0.44f, 0.36f}, 0.05f), box({-0.32f, -0.24f}, {0.32f, 0.24f})), c, s);
      p.fill(scaled(polygon({{-0.3f, 0.22f}, {-0.08f, -0.08f}, {0.06f, 0.1f}, {0.14f, 0.0f}, {0.3f, 0.22f}}), c, s), hex(0x5BD04A));
      p.fill(scaled(circle({0.16f, -0.12f}, 0.06f), c, s), hex(0xFFE14A));
      break;
    case Icon::quit:
      icon(p, unite(box({-0.34f, -0.44f}, {0.12f, 0.44f}, 0.04f), polygon({{0.16f, -0.14f}, {0.48f, 0}, {0.16f, 0.14f}})), c, s, hex(0xC9A27A));
      p.fill(scaled(circle({0.02f, 0.02f}, 0.05f), c, s), kInk);
      break;
    case Icon::back: icon(p, unite(polygon({{-0.46f, 0}, {0, -0.4f}, {0, 0.4f}}), box({-0.1f, -0.15f}, {0.44f, 0.15f}, 0.04f)), c, s); break;
    case Icon::confirm:
      icon(p, unite(segment({-0.36f, 0.02f}, {-0.1f, 0.3f}, 0.1f), segment({-0.1f, 0.3f}, {0.38f, -0.3f}, 0.1f)), c, s, hex(0x8CF08C));
      break;
    case Icon::cancel:
      icon(p, unite(segment({-0.32f, -0.32f}, {0.32f, 0.32f}, 0.1f), segment({-0.32f, 0.32f}, {0.32f, -0.32f}, 0.1f)), c, s, hex(0xFF8A7A));
      break;
    case Icon::gem: gemAt(p, c, s); break;
    case Icon::gemPile:
      gemAt(p, {c.x - s * 0.22f, c.y + s * 0.14f}, s * 0.6f);
      gemAt(p, {c.x + s * 0.22f, c.y + s * 0.14f}, s * 0.6f);
      // Painted last so that it lies over the two lower gems.
      gemAt(p, {c.x, c.y - s * 0.16f}, s * 0.6f);
      break;
    case Icon::gemBag:
      icon(p, unite(ellipse({0, 0.14f}, 0.4f, 0.32f), polygon({{-0.16f, -0.14f}, {-0.24f, -0.4f}, {0.24f, -0.4f}, {0.16f, -0.14f}})), c, s,
           hex(0xB07A4A));
      gemAt(p, {c.x, c.y + s * 0.12f}, s * 0.42f);
      break;
    case Icon::gemChest:
      // The lid is an ellipse cut flat at -0.06, where the box begins. The cutting box is larger
      // than the unit square, so its lower edge is the one that matters.
      icon(p, unite(box({-0.44f, -0.06f}, {0.44f, 0.38f}, 0.04f), intersect(ellipse({0, -0.06f}, 0.44f, 0.3f), box({-1, -1}, {1, -0.06f}))), c, s,
           hex(0xB07A4A));
      p.fill(scaled(box({-0.44f, -0.1f}, {0.44f, -0.02f}), c, s), hex(0xF2C14E));
      p.fill(scaled(box({-0.07f, -0.12f}, {0.07f, 0.1f}, 0.02f), c, s), hex(0xF2C14E));
      gemAt(p, {c.x - s * 0.2f, c.y - s * 0.28f}, s * 0.3f);
      gemAt(p, {c.x + s * 0.18f, c.y - s * 0.3f}, s * 0.3f);
      break;
    case Icon::mana:
      icon(p, unite(circle({0, 0.12f}, 0.3f), polygon({{-0.27f, 0.0f}, {0, -0.48f}, {0.27f, 0.0f}})), c, s, hex(0x5C9BFF));
      p.fill(scaled(ellipse({-0.1f, 0.08f}, 0.07f, 0.11f), c, s), withAlpha(kWhite, 0.75f));
      break;
    case Icon::scroll: {
      const Col paper = hex(0xF3E2B8);
      icon(p, unite({box({-0.3f, -0.34f}, {0.3f, 0.34f}, 0.02f), ellipse({0, -0.36f}, 0.4f, 0.1f), ellipse({0, 0.36f}, 0.4f, 0.1f)}), c, s, paper);
      p.fill(scaled(unite({segment({-0.18f, -0.14f}, {0.18f, -0.14f}, 0.025f), segment({-0.18f, 0.0f}, {0.12f, 0.0f}, 0.025f),
                           segment({-0.18f, 0.14f}, {0.18f, 0.14f}, 0.025f)}),
                    c, s),
             hex(0x8A6A3A));
      // Placed by moving the centre instead of the shape. The middle line of writing stops short
      // at 0.12 to leave room for it.
      p.fill(scaled(star({0.0f, 0.0f}, 0.12f, 0.05f, 4), {c.x + s * 0.22f, c.y - s * 0.02f}, s), hex(0x9C6BFF));
      break;
    }
    case Icon::manaGen: {
      const Sdf crystal = polygon({{0, -0.48f}, {0.2f, -0.18f}, {0, 0.2f}, {-0.2f, -0.18f}});
      // The whole outline is filled grey first, then the crystal is painted again in blue over its
      // own part, so both parts share one rim pass.
      icon(p, unite(crystal, grow(polygon({{-0.24f, 0.26f}, {0.24f, 0.26f}, {0.32f, 0.44f}, {-0.32f, 0.44f}}), 0.02f)), c, s, hex(0x8C8FA8));
      p.fill(scaled(crystal, c, s), linear({c.x, c.y - s / 2}, hex(0xCFE3FF), {c.x, c.y + s * 0.2f}, hex(0x3F78E0)));
      break;
    }
    case Icon::sound:
      icon(p, unite(box({-0.4f, -0.14f}, {-0.18f, 0.14f}, 0.03f), polygon({{-0.22f, -0.14f}, {0.08f, -0.4f}, {0.08f, 0.4f}, {-0.22f, 0.14f}})), c, s);
      icon(p, unite(arc({0.08f, 0}, 0.2f, 0.045f, -45, 45), arc({0.08f, 0}, 0.36f, 0.045f, -45, 45)), c, s);
      break;
    case Icon::music:
      icon(p, unite({ellipse({-0.22f, 0.28f}, 0.14f, 0.11f), ellipse({0.26f, 0.18f}, 0.14f, 0.11f), box({-0.12f, -0.38f}, {-0.05f, 0.28f}),
                     box({0.36f, -0.46f}, {0.43f, 0.18f}), polygon({{-0.12f, -0.38f}, {0.43f, -0.48f}, {0.43f, -0.32f}, {-0.12f, -0.22f}})}),
           c, s);
      break;
  }
}

void drawButtonFace(Picture& p, Col base) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const float r = std::min(w, h) * 0.22f;
  const Sdf face = box({3, 3}, {w - 3, h - 8}, r);
  // The lip is the same shape lower down. Once the face covers it, the 5 px between h - 8 and h -
  // 3 still show as the button's thickness. These margins are fixed pixels, so the face needs a
  // picture taller than 11 px.
  const Sdf lip = box({3, 9}, {w - 3, h - 3}, r);
  p.fill(lip, darker(base, 0.45f));
  p.fill(face, linear({0, 3}, lighter(base, 0.3f), {0, h - 8}, darker(base, 0.1f)));
  p.fill(intersect(grow(face, -5), box({0, 0}, {w, h * 0.42f})), withAlpha(kWhite, 0.16f));
  p.stroke(face, 2.5f, darker(base, 0.55f));
  p.stroke(grow(face, -4), 1.5f, withAlpha(kWhite, 0.25f));
}

void drawToggle(Picture& p, bool music, bool pressed) {
  // The width serves for both directions, so the picture has to be square.
  const float s = static_cast<float>(p.width());
  const Col base = music ? hex(0x8E5BD6) : hex(0x3C8CDC);
  const Sdf outer = box({6, 6}, {s - 6, s - 6}, s * 0.22f);
  const Col face = pressed ? darker(base, 0.45f) : base;
  // Raised when on; pressed in (no lip, darker, the glyph dimmed and struck through) when off.
  if (!pressed) p.fill(box({6, 14}, {s - 6, s - 2}, s * 0.22f), darker(base, 0.5f));
  p.fill(pressed ? box({6, 12}, {s - 6, s - 2}, s * 0.22f) : outer,
         linear({0, 6}, pressed ? darker(face, 0.2f) : lighter(face, 0.3f), {0, s}, pressed ? face : darker(face, 0.1f)));
  p.stroke(pressed ? box({6, 12}, {s - 6, s - 2}, s * 0.22f) : outer, 3, darker(base, 0.6f));
  // The glyph moves with the face: 2 px above the middle when raised, 4 px below it when pressed.
  const V2 c{s / 2, pressed ? s / 2 + 4 : s / 2 - 2};
  // Drawn apart and then laid over as one layer, so the dimming applies to the finished glyph.
  // Fading its rim and fill separately would let the ink show through. It has the same size as p,
  // so c means the same point in both.
  Picture glyph(p.width(), p.height());
  drawIcon(glyph, music ? Icon::music : Icon::sound, c, s * 0.56f);
  p.layer(glyph, pressed ? 0.45f : 1);  // dimmed when off
  if (pressed) {
    const Sdf slash = segment({s * 0.24f, s * 0.78f}, {s * 0.76f, s * 0.26f}, s * 0.045f);
    p.fill(grow(slash, 3), kInk);
    p.fill(slash, hex(0xE8403A));
  }
}

void drawStar(Picture& p, V2 c, float r, bool lit) {
  const Sdf shape = star(c, r, r * 0.48f, 5);
  if (lit) {
    p.glow(shape, withAlpha(hex(0xFFF0A0), 0.6f), r * 0.2f);
    p.fill(grow(shape, r * 0.06f), kInk);
    p.fill(shape, linear({c.x, c.y - r}, hex(0xFFF2A0), {c.x, c.y + r}, hex(0xF0A020)));
    p.fill(star({c.x - r * 0.02f, c.y - r * 0.05f}, r * 0.5f, r * 0.24f, 5), withAlpha(kWhite, 0.3f));
  } else {
    p.fill(grow(shape, r * 0.06f), withAlpha(kInk, 0.85f));
    p.fill(shape, withAlpha(hex(0x3A3550), 0.9f));
    p.stroke(grow(shape, -r * 0.08f), r * 0.04f, withAlpha(kWhite, 0.18f));
  }
}

void drawPanel(Picture& p, Col top, Col bottom, Col rim, float radius, float rimWidth) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // Half the rim width plus one pixel of inset leaves room for the rim along the picture's border;
  // a rim of 6 gives 4 px.
  const Sdf panel = box({rimWidth / 2 + 1, rimWidth / 2 + 1}, {w - rimWidth / 2 - 1, h - rimWidth / 2 - 1}, radius);
  p.fill(panel, linear({0, 0}, top, {0, h}, bottom));
  p.fill(intersect(grow(panel, -rimWidth * 2), box({0, 0}, {w, h * 0.18f})), withAlpha(kWhite, 0.05f));
  p.stroke(panel, rimWidth, rim);
  p.stroke(grow(panel, -rimWidth * 1.2f), rimWidth * 0.35f, withAlpha(lighter(rim, 0.4f), 0.5f));
  // At 0.7 of the radius from both sides the studs lie well inside the rounded corners.
  for (V2 c : {V2{radius * 0.7f, radius * 0.7f}, V2{w - radius * 0.7f, radius * 0.7f}, V2{radius * 0.7f, h - radius * 0.7f},
               V2{w - radius * 0.7f, h - radius * 0.7f}})
    p.fill(star(c, rimWidth * 1.4f, rimWidth * 0.55f, 4), lighter(rim, 0.3f));
}

void drawBackdrop(Picture& p, Col top, Col bottom, bool stars) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  p.fill(box({-2, -2}, {w + 2, h + 2}), linear({0, 0}, top, {0, h}, bottom));
  // A soft vignette toward the edges.
  p.fill(box({-2, -2}, {w + 2, h + 2}), radial({w / 2, h * 0.45f}, h * 0.75f, Col{0, 0, 0, 0}, Col{0, 0, 0, 0.45f}));
  if (!stars) return;
  for (int i = 0; i < 60; ++i) {
    // Fixed steps wrapped by fmod scatter the stars the same way on every run. For i = 10 in a
    // 1080 x 1920 picture, x is 986.1 and y is 727.7. The second wrap keeps the centres in the
    // upper 70% of the height.
    const float x = std::fmod(i * 97.31f + 13, w), y = std::fmod(i * 53.77f + i * i * 1.9f, h * 0.7f);
    const float r = 0.8f + std::fmod(i * 0.37f, 1.6f);
    p.fill(circle({x, y}, r), withAlpha(kWhite, 0.25f + std::fmod(i * 0.13f, 0.5f)));
  }
}

}  // namespace sprite_gen
