// What lies on or flies over the field: the floor stones, gems, the shots of each element and
// of the boss, the ice wall, the two crack pieces and the sparks of hits and pick-ups.
#include <cmath>
#include <cstdint>

#include "art.h"

namespace sprite_gen {

namespace {

// A fixed hash, so the speckles on the stones land in the same place on every run.
float noise(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

void flagstone(Picture& p, V2 min, V2 max, Col stone, int seed) {
  const Sdf slab = box({min.x + 4, min.y + 4}, {max.x - 4, max.y - 4}, 10);
  p.fill(slab, linear(min, lighter(stone, 0.12f), max, darker(stone, 0.12f)));
  // A bevel: light along the top-left edge, dark along the bottom-right.
  p.fill(intersect(ring(slab, 2.5f), polygon({{min.x, min.y}, {max.x, min.y}, {min.x, max.y}})), withAlpha(kWhite, 0.18f));
  p.fill(intersect(ring(slab, 2.5f), polygon({{max.x, min.y}, {max.x, max.y}, {min.x, max.y}})), withAlpha(kInk, 0.25f));
  for (int i = 0; i < 7; ++i) {
    const V2 at{min.x + 18 + noise(i, 1, seed) * (max.x - min.x - 36), min.y + 18 + noise(i, 2, seed) * (max.y - min.y - 36)};
    p.fill(circle(at, 2 + noise(i, 3, seed) * 4), withAlpha(noise(i, 4, seed) < 0.5f ? kInk : kWhite, 0.12f));
  }
  if (noise(0, 9, seed) < 0.5f) {  // a hairline crack on some stones
    const V2 a{min.x + 20 + noise(1, 9, seed) * 40, min.y + 16};
    const V2 b{a.x + 14, a.y + 22}, c{b.x - 6, b.y + 20};
    p.fill(unite(segment(a, b, 1.1f), segment(b, c, 1.1f)), withAlpha(kInk, 0.35f));
  }
}

// A teardrop: round at `base`, its point `h` pixels away (up for positive h, down for negative).
Sdf flame(V2 base, float w, float h) {
  const float dir = h > 0 ? -1.0f : 1.0f, len = h > 0 ? h : -h;
  return unite(circle(base, w * 0.6f), polygon({{base.x - w * 0.58f, base.y - dir * w * 0.2f}, {base.x, base.y + dir * len},
                                                {base.x + w * 0.58f, base.y - dir * w * 0.2f}}));
}

}  // namespace

void drawFloor(Picture& p, int variant) {
  const Col grout = hex(0x2A2838);
  const Col a = variant == 0 ? hex(0x676A80) : hex(0x5E6178), b = variant == 0 ? hex(0x5E6178) : hex(0x676A80);
  p.fill(box({0, 0}, {256, 256}), grout);
  flagstone(p, {0, 0}, {128, 128}, a, variant * 4 + 1);
  flagstone(p, {128, 0}, {256, 128}, b, variant * 4 + 2);
  flagstone(p, {0, 128}, {128, 256}, b, variant * 4 + 3);
  flagstone(p, {128, 128}, {256, 256}, a, variant * 4 + 4);
}

void drawFloorHome(Picture& p) {
  // Two stones wide and one deep: the Summoner's row, marked with glowing runes.
  const Col grout = hex(0x231F33), stone = hex(0x4A3F6E), rune = hex(0x9C86FF);
  p.fill(box({0, 0}, {256, 128}), grout);
  flagstone(p, {0, 0}, {128, 128}, stone, 21);
  flagstone(p, {128, 0}, {256, 128}, stone, 22);
  for (V2 c : {V2{64, 64}, V2{192, 64}}) {
    p.glow(ring(circle(c, 34), 2.5f), withAlpha(rune, 0.5f), 7);
    p.fill(ring(circle(c, 34), 2.5f), rune);
    p.fill(star(c, 24, 9, 4, 45), withAlpha(rune, 0.8f));
  }
}

void drawGem(Picture& p, V2 c, float size) {
  const float s = size / 2;
  const Col cyan = hex(0x3FD6F5);
  const Sdf gem = polygon({{c.x - s * 0.55f, c.y - s * 0.6f}, {c.x + s * 0.55f, c.y - s * 0.6f}, {c.x + s * 0.95f, c.y - s * 0.15f},
                           {c.x, c.y + s * 0.9f}, {c.x - s * 0.95f, c.y - s * 0.15f}});
  p.glow(gem, withAlpha(hex(0xA8F2FF), 0.6f), s * 0.25f);
  p.fill(grow(gem, s * 0.07f), kInk);
  p.fill(gem, linear({c.x, c.y - s * 0.6f}, lighter(cyan, 0.4f), {c.x, c.y + s * 0.9f}, darker(cyan, 0.3f)));
  // Facets: a table across the top and two darker flanks.
  p.fill(polygon({{c.x - s * 0.55f, c.y - s * 0.6f}, {c.x + s * 0.55f, c.y - s * 0.6f}, {c.x + s * 0.35f, c.y - s * 0.15f},
                  {c.x - s * 0.35f, c.y - s * 0.15f}}),
         withAlpha(kWhite, 0.35f));
  p.fill(polygon({{c.x + s * 0.35f, c.y - s * 0.15f}, {c.x + s * 0.95f, c.y - s * 0.15f}, {c.x, c.y + s * 0.9f}}), withAlpha(kInk, 0.2f));
  p.fill(polygon({{c.x - s * 0.35f, c.y - s * 0.15f}, {c.x + s * 0.35f, c.y - s * 0.15f}, {c.x, c.y + s * 0.9f}}), withAlpha(kWhite, 0.12f));
  p.fill(star({c.x - s * 0.35f, c.y - s * 0.45f}, s * 0.3f, s * 0.07f, 4), withAlpha(kWhite, 0.95f));
}

void drawProjectile(Picture& p, Wizard element) {
  // The wizards shoot up the lanes, away from the camera, so trails hang below the shot.
  const V2 c{32, 26};
  switch (element) {
    case Wizard::arcane:
      p.glow(circle(c, 14), withAlpha(hex(0xC77DFF), 0.8f), 12);
      p.fill(polygon({{20, 30}, {44, 30}, {32, 62}}), withAlpha(hex(0xC77DFF), 0.5f));
      p.fill(circle(c, 15), kInk);
      p.fill(circle(c, 12.5f), radial({28, 22}, 16, hex(0xF4DDFF), hex(0x9B4DE8)));
      p.fill(star(c, 10, 4, 4, 45), withAlpha(kWhite, 0.9f));
      break;
    case Wizard::fire: {
      // A ball with three flame tongues licking back down its trail.
      const Sdf fire = unite({circle(c, 14), flame({32, 28}, 14, -36), flame({22, 30}, 8, -28), flame({42, 30}, 8, -28)});
      p.glow(fire, withAlpha(hex(0xFF9A3A), 0.7f), 8);
      p.fill(grow(fire, 2.5f), kInk);
      p.fill(fire, linear({32, 12}, hex(0xFFE36A), {32, 62}, hex(0xE8321E)));
      p.fill(circle({32, 26}, 8), hex(0xFFF6C8));
      break;
    }
    case Wizard::ice: {
      const Sdf shard = polygon({{32, 2}, {44, 30}, {32, 62}, {20, 30}});
      p.glow(shard, withAlpha(hex(0xBFEFFF), 0.7f), 8);
      p.fill(grow(shard, 2.5f), kInk);
      p.fill(shard, linear({20, 2}, hex(0xF2FCFF), {44, 62}, hex(0x5FB8F0)));
      p.fill(polygon({{32, 2}, {32, 62}, {20, 30}}), withAlpha(kWhite, 0.4f));
      break;
    }
    case Wizard::lightning: {
      p.glow(circle({32, 30}, 14), withAlpha(hex(0xFFF27A), 0.8f), 14);
      const Sdf b = polygon({{38, 2}, {16, 34}, {30, 34}, {24, 62}, {48, 26}, {34, 26}});
      p.fill(grow(b, 2.5f), kInk);
      p.fill(b, linear({32, 2}, hex(0xFFFBD0), {32, 62}, hex(0xFFC72A)));
      break;
    }
    case Wizard::heal: break;  // the healer does not shoot
  }
}

void drawBossShot(Picture& p) {
  // The boss shoots toward the player, down the screen: its drips trail above it.
  const Col goo = hex(0x8E2FA0);
  const Sdf blob = unite({circle({32, 40}, 17), ellipse({22, 14}, 5, 9), ellipse({40, 10}, 4, 8), ellipse({32, 22}, 7, 10)});
  p.fill(grow(blob, 2.5f), kInk);
  p.fill(blob, radial({26, 34}, 26, lighter(goo, 0.4f), darker(goo, 0.3f)));
  p.fill(ellipse({25, 33}, 5, 3.5f), withAlpha(kWhite, 0.7f));
  p.fill(circle({38, 44}, 3), hex(0x3A0C42));
}

void drawIceWall(Picture& p) {
  const Col ice = hex(0x9FDDF7);
  const Sdf block = grow(polygon({{14, 30}, {40, 10}, {90, 8}, {116, 28}, {114, 112}, {14, 112}}), 3);
  p.fill(grow(block, 3.5f), withAlpha(kInk, 0.9f));
  p.fill(block, linear({14, 8}, withAlpha(lighter(ice, 0.5f), 0.92f), {114, 116}, withAlpha(darker(ice, 0.2f), 0.92f)));
  p.fill(polygon({{14, 30}, {40, 10}, {90, 8}, {116, 28}, {70, 40}}), withAlpha(kWhite, 0.45f));
  p.fill(unite({segment({70, 40}, {66, 112}, 1.6f), segment({70, 40}, {14, 30}, 1.2f), segment({70, 40}, {116, 28}, 1.2f),
                segment({40, 70}, {30, 98}, 1.2f), segment({92, 64}, {100, 90}, 1.2f)}),
         withAlpha(hex(0x4E9CC8), 0.8f));
  p.fill(polygon({{24, 44}, {34, 40}, {30, 92}, {22, 96}}), withAlpha(kWhite, 0.5f));
  p.fill(star({94, 24}, 8, 2.5f, 4), kWhite);
}

void drawCrack(Picture& p, bool diagonal) {
  // The crack runs from the top of the picture (the step's start, further up the field) to
  // the bottom. The diagonal one leans toward -x: top right to bottom left.
  std::vector<V2> path;
  const V2 a = diagonal ? V2{118, 10} : V2{64, 0}, b = diagonal ? V2{10, 118} : V2{64, 128};
  const int steps = 8;
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    V2 q = a + (b - a) * t;
    if (i > 0 && i < steps) {
      const float jag = (i % 2 == 0 ? 1.0f : -1.0f) * (6 + 4 * noise(i, 5, diagonal ? 2 : 1));
      const V2 n = diagonal ? V2{0.7071f, 0.7071f} : V2{1, 0};
      q = q + n * jag;
    }
    path.push_back(q);
  }
  std::vector<Sdf> lines, rims;
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const float w = 5.5f - 2.5f * std::fabs(static_cast<float>(i) - steps / 2.0f) / (steps / 2.0f);
    lines.push_back(segment(path[i], path[i + 1], w));
  }
  // Two short side cracks.
  lines.push_back(segment(path[3], path[3] + (diagonal ? V2{16, -2} : V2{16, 8}), 1.8f));
  lines.push_back(segment(path[6], path[6] + (diagonal ? V2{-2, -16} : V2{-15, 6}), 1.8f));
  const Sdf crack = unite(lines);
  p.glow(crack, withAlpha(hex(0xFF6A3A), 0.6f), 10);
  p.fill(grow(crack, 2.5f), hex(0x6B4A3A));
  p.fill(crack, hex(0x140C10));
}

void drawSpark(Picture& p) {
  p.glow(circle({32, 32}, 8), withAlpha(kWhite, 0.8f), 20);
  p.fill(star({32, 32}, 30, 7, 4), kWhite);
  p.fill(star({32, 32}, 18, 5, 4, 45), withAlpha(kWhite, 0.8f));
}

void drawPuff(Picture& p) {
  const Sdf cloud = unite({circle({22, 38}, 14), circle({40, 36}, 16), circle({32, 24}, 15), circle({46, 46}, 10)});
  p.glow(cloud, withAlpha(kWhite, 0.35f), 6);
  p.fill(cloud, radial({28, 22}, 34, kWhite, hex(0xD6D6DE)));
}

void drawStarSpark(Picture& p) {
  p.glow(star({32, 33}, 26, 11, 5), withAlpha(kWhite, 0.5f), 8);
  p.fill(star({32, 33}, 26, 11, 5), kWhite);
}

}  // namespace sprite_gen
