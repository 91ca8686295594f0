// The units that stand on the field: five wizards and the mana generator, the Summoner, the
// four enemies and the boss. Each is told apart by its outline first, colour second, since a
// phone shows them a finger wide: tall hats and staffs for the wizards, a blob, a small
// figure with long ears, a horned brute, a mushroom cap, and a crowned blob twice as big.
#include <cmath>

#include "art.h"

namespace sprite_gen {

namespace {

// drawSummoner writes this same colour out for its hands, so a change here does not reach them.
const Col kSkin = hex(0xF2C49B);
const Col kWood = hex(0x8A5A2B);
const Col kShadow{0, 0, 0, 0.28f};

// The glow gives the ellipse a soft edge. Callers draw it before the unit, which then covers its
// upper part.
void groundShadow(Picture& p, V2 c, float rx, float ry) { p.glow(ellipse(c, rx, ry), kShadow, 4); }

// Light from the top left: lighter above, darker below.
Paint shaded(Col c, float top, float bottom) { return linear({0, top}, lighter(c, 0.25f), {0, bottom}, darker(c, 0.2f)); }

// robe and hat are shaded from top to bottom. trim colours the front stripe and hem, and for some
// kinds the hat's band, star or hood rim as well.
struct WizardLook {
  Col robe, trim, hat;
};

WizardLook lookOf(Wizard kind) {
  switch (kind) {
    case Wizard::arcane: return {hex(0x8A55E6), hex(0xF5C842), hex(0x6B3BC4)};
    case Wizard::fire: return {hex(0xE0492B), hex(0xFFB02E), hex(0xB8321E)};
    case Wizard::ice: return {hex(0x5FB8F0), hex(0xF4FBFF), hex(0x3C8FD0)};
    case Wizard::lightning: return {hex(0xF2C230), hex(0x2B3A8C), hex(0x2B3A8C)};
    case Wizard::heal: return {hex(0xEAF6EC), hex(0x3DB45A), hex(0x3DB45A)};
  }
  // Reached just for a value outside the enum; each named kind returns above.
  return {};
}

// Here base is the lowest point and h counts up from it, unlike the flame of the field pieces,
// whose base is the centre of the round part. With w = 12 and h = 26 the circle has radius 7.2 and
// its centre 7.2 above base, and the tip is 26 above.
Sdf flame(V2 base, float w, float h) {
  // A teardrop: round below, a point above.
  return unite(circle({base.x, base.y - w * 0.6f}, w * 0.6f),
               polygon({{base.x - w * 0.58f, base.y - w * 0.8f}, {base.x, base.y - h}, {base.x + w * 0.58f, base.y - w * 0.8f}}));
}

// s is the full height, centred on c; the width is 0.6 of it.
Sdf bolt(V2 c, float s) {
  return polygon({{c.x + 0.15f * s, c.y - 0.5f * s}, {c.x - 0.3f * s, c.y + 0.08f * s}, {c.x - 0.02f * s, c.y + 0.08f * s},
                  {c.x - 0.15f * s, c.y + 0.5f * s}, {c.x + 0.3f * s, c.y - 0.1f * s}, {c.x + 0.02f * s, c.y - 0.1f * s}});
}

// s is half the length of an arm pair and t half its thickness: 10 and 4 give a cross 20 px across
// with bars 8 px thick.
Sdf crossShape(V2 c, float s, float t) {
  return unite(box({c.x - t, c.y - s}, {c.x + t, c.y + s}, t * 0.4f), box({c.x - s, c.y - t}, {c.x + s, c.y + t}, t * 0.4f));
}

// The hat (or hood) of each wizard around a head centred at `h` of radius `r`.
Sdf hatShape(Wizard kind, V2 h, float r) {
  // Offsets are multiples of r from the head's centre, so the same shapes serve the field unit at
  // r = 15 and the badges at other sizes. The arcane tip at 2.75 r is 41 px above the centre for r
  // = 15. The ice and heal hoods cover the whole head circle, the other hats leave the face open
  // below the brim; callers choose their painting order by this.
  switch (kind) {
    case Wizard::arcane:  // a tall pointed hat whose tip bends over
      return unite(ellipse({h.x, h.y - r * 0.55f}, r * 2.0f, r * 0.45f),
                   polygon({{h.x - r * 1.3f, h.y - r * 0.6f}, {h.x + r * 1.3f, h.y - r * 0.6f}, {h.x + r * 0.55f, h.y - r * 1.9f},
                            {h.x + r * 1.15f, h.y - r * 2.75f}, {h.x + r * 0.05f, h.y - r * 2.2f}}));
    case Wizard::fire:  // a low cap under a crest of flames
      return unite({ellipse({h.x, h.y - r * 0.5f}, r * 1.6f, r * 0.42f), box({h.x - r, h.y - r * 1.3f}, {h.x + r, h.y - r * 0.5f}, r * 0.5f),
                    flame({h.x, h.y - r * 1.1f}, r * 0.95f, r * 2.6f), flame({h.x - r * 0.8f, h.y - r * 0.9f}, r * 0.6f, r * 1.8f),
                    flame({h.x + r * 0.8f, h.y - r * 0.9f}, r * 0.6f, r * 1.8f)});
    case Wizard::ice:  // a deep hood with three ice spikes
      return unite({ellipse({h.x, h.y - r * 0.05f}, r * 1.45f, r * 1.55f),
                    polygon({{h.x - r * 0.9f, h.y - r * 1.1f}, {h.x - r * 0.6f, h.y - r * 2.2f}, {h.x - r * 0.25f, h.y - r * 1.3f}}),
                    polygon({{h.x - r * 0.3f, h.y - r * 1.4f}, {h.x, h.y - r * 2.6f}, {h.x + r * 0.3f, h.y - r * 1.4f}}),
                    polygon({{h.x + r * 0.25f, h.y - r * 1.3f}, {h.x + r * 0.6f, h.y - r * 2.2f}, {h.x + r * 0.9f, h.y - r * 1.1f}})});
    case Wizard::lightning:  // a hat that zig-zags up like a bolt
      return unite(ellipse({h.x, h.y - r * 0.55f}, r * 1.9f, r * 0.42f),
                   polygon({{h.x - r * 1.2f, h.y - r * 0.6f}, {h.x + r * 1.2f, h.y - r * 0.6f}, {h.x + r * 0.5f, h.y - r * 1.4f},
                            {h.x + r * 0.95f, h.y - r * 1.55f}, {h.x + r * 0.1f, h.y - r * 2.2f}, {h.x + r * 0.45f, h.y - r * 2.3f},
                            {h.x - r * 0.45f, h.y - r * 3.0f}, {h.x - r * 0.25f, h.y - r * 2.0f}, {h.x - r * 0.6f, h.y - r * 1.9f}}));
    case Wizard::heal:  // a soft round hood
      return ellipse({h.x, h.y - r * 0.2f}, r * 1.35f, r * 1.45f);
  }
  return circle(h, r);
}

// Goes over a hat already filled, and needs the same h and r that were given to hatShape, or the
// details slide off it.
void hatDetails(Picture& p, Wizard kind, V2 h, float r, const WizardLook& look) {
  switch (kind) {
    case Wizard::arcane:
      p.fill(star({h.x + r * 0.2f, h.y - r * 1.35f}, r * 0.42f, r * 0.18f, 5), look.trim);
      // The box is wider than the hat, so just its top and bottom matter: they cut a band from 0.9
      // r to 0.62 r above the head's centre. It is cut from the whole hat shape, so it runs out
      // over the brim as well.
      p.fill(intersect(hatShape(kind, h, r), box({0, h.y - r * 0.9f}, {1000, h.y - r * 0.62f})), look.trim);
      break;
    case Wizard::fire:
      // Two smaller flames nest in the hat's middle one. Their widths fall from 0.95 r to 0.6 r to
      // 0.3 r, which leaves a border of the darker colour round each.
      p.fill(flame({h.x, h.y - r * 1.1f}, r * 0.6f, r * 1.9f), hex(0xFFD24A));
      p.fill(flame({h.x, h.y - r * 1.05f}, r * 0.3f, r * 1.2f), hex(0xFFF6C8));
      break;
    case Wizard::ice:
      p.fill(ring(ellipse({h.x, h.y + r * 0.1f}, r * 1.05f, r * 1.1f), r * 0.16f), look.trim);
      break;
    case Wizard::lightning:
      p.fill(bolt({h.x + r * 0.05f, h.y - r * 1.6f}, r * 1.1f), hex(0xFFE14A));
      break;
    case Wizard::heal:
      p.fill(crossShape({h.x, h.y - r * 1.05f}, r * 0.32f, r * 0.11f), kWhite);
      break;
  }
}

// The face under the hat: the hood ones show only a window of it.
void face(Picture& p, Wizard kind, V2 h, float r) {
  const Sdf head = circle(h, r);
  p.fill(head, shaded(kSkin, h.y - r, h.y + r));
  p.fill(circle({h.x - r * 0.36f, h.y + r * 0.12f}, r * 0.16f), kInk);
  p.fill(circle({h.x + r * 0.36f, h.y + r * 0.12f}, r * 0.16f), kInk);
  // Both gloss spots sit 0.04 r right of and 0.06 r above their eye's centre. They are shifted,
  // not mirrored, so the light comes from the same side in both eyes.
  p.fill(circle({h.x - r * 0.32f, h.y + r * 0.06f}, r * 0.06f), kWhite);
  p.fill(circle({h.x + r * 0.4f, h.y + r * 0.06f}, r * 0.06f), kWhite);
  p.fill(circle({h.x - r * 0.62f, h.y + r * 0.45f}, r * 0.16f), withAlpha(hex(0xF08A8A), 0.55f));
  p.fill(circle({h.x + r * 0.62f, h.y + r * 0.45f}, r * 0.16f), withAlpha(hex(0xF08A8A), 0.55f));
  // The beard starts at 0.45 r and takes the place of the mouth, which the other branch draws. It
  // hangs to 1.9 r, below the chin and over the robe, so the robe must be painted before the face.
  // It lies inside the figure, where the common rim does not show, and so brings its own outline.
  if (kind == Wizard::arcane || kind == Wizard::lightning) {  // the old ones wear beards
    const Col beard = kind == Wizard::arcane ? hex(0xF4F1EA) : hex(0xD9D4C7);
    p.outlined(polygon({{h.x - r * 0.85f, h.y + r * 0.45f}, {h.x + r * 0.85f, h.y + r * 0.45f}, {h.x + r * 0.15f, h.y + r * 1.9f},
                        {h.x, h.y + r * 1.6f}, {h.x - r * 0.2f, h.y + r * 1.9f}}),
               beard, kInk, 1.5f);
  } else {
    p.fill(segment({h.x - r * 0.2f, h.y + r * 0.55f}, {h.x + r * 0.2f, h.y + r * 0.55f}, r * 0.07f), darker(kSkin, 0.5f));
  }
}

Sdf staffHead(Wizard kind, V2 c) {
  switch (kind) {
    case Wizard::arcane: return star(c, 12, 5.5f, 4, 45);
    // flame() measures from its lowest point, so the base is set 9 below c; the flame then runs
    // from 9 below to 17 above the centre.
    case Wizard::fire: return flame({c.x, c.y + 9}, 12, 26);
    case Wizard::ice: return polygon({{c.x, c.y - 13}, {c.x + 8, c.y}, {c.x, c.y + 13}, {c.x - 8, c.y}});
    case Wizard::lightning: return bolt(c, 26);
    case Wizard::heal: return crossShape(c, 10, 4);
  }
  return circle(c, 8);
}

// One colour for the staff head's glow and fill; drawWizard lightens it for the bright core.
Col staffColour(Wizard kind) {
  switch (kind) {
    case Wizard::arcane: return hex(0xE9A6FF);
    case Wizard::fire: return hex(0xFF8A1E);
    case Wizard::ice: return hex(0xBDEBFF);
    case Wizard::lightning: return hex(0xFFE14A);
    case Wizard::heal: return hex(0x5BE07A);
  }
  return kWhite;
}

}  // namespace

void drawWizard(Picture& p, Wizard kind) {
  const WizardLook look = lookOf(kind);
  // The head sits 4 px left of the middle, which makes room for the staff on the right.
  const V2 h{60, 58};
  const float r = 15;
  groundShadow(p, {64, 118}, 36, 7);
  // Growing the polygon by 4 rounds its corners and also moves its edges out, so the hem ends at
  // 118, not 114.
  const Sdf robe = grow(polygon({{46, 72}, {74, 72}, {92, 114}, {28, 114}}), 4);
  const Sdf hand = circle({96, 88}, 6.5f);
  const Sdf staff = segment({98, 120}, {100, 42}, 3.2f);
  const V2 headAt{100, 30};
  const Sdf head = staffHead(kind, headAt);
  const Sdf hat = hatShape(kind, h, r);
  // The union of the parts gets a single rim, so ink appears round the whole figure and not along
  // the seams. A part added to the wizard must join this list or it will have no rim.
  const Sdf body = unite({robe, hand, staff, head, hat, circle(h, r)});
  p.fill(grow(body, 3.5f), kInk);
  // The glow comes after the ink, or the rim would hide it, and before the robe, hat and staff
  // head, which then stay clear on top.
  p.glow(head, withAlpha(staffColour(kind), 0.8f), 12);
  p.fill(staff, shaded(kWood, 40, 120));
  p.fill(robe, shaded(look.robe, 70, 118));
  // Trim down the front and round the hem.
  p.fill(intersect(robe, box({56, 60}, {64, 130})), look.trim);
  // The box runs beyond the picture on the right and below the robe, so its top edge alone decides
  // where the hem band starts.
  p.fill(intersect(robe, box({0, 108}, {200, 130})), look.trim);
  p.fill(intersect(robe, box({0, 86}, {200, 91})), darker(look.robe, 0.3f));
  if (kind == Wizard::heal) p.fill(crossShape({74, 97}, 6, 2.2f), look.trim);
  // The hoods cover the whole head circle, so they go down before the face. The brimmed hats are
  // filled after it, so that the brim falls over the forehead. Swapping the two would hide the
  // hooded faces.
  if (kind == Wizard::heal || kind == Wizard::ice) p.fill(hat, shaded(look.hat, h.y - r * 2.6f, h.y + r * 1.5f));
  face(p, kind, h, r);
  if (kind != Wizard::heal && kind != Wizard::ice) p.fill(hat, shaded(look.hat, h.y - r * 3, h.y));
  hatDetails(p, kind, h, r, look);
  if (kind == Wizard::ice || kind == Wizard::heal) {
    // The hood frames the face; its rim goes over the face's edge.
    p.fill(ring(ellipse({h.x, h.y + r * 0.1f}, r * 1.12f, r * 1.16f), r * 0.14f), kind == Wizard::ice ? look.trim : darker(look.hat, 0.15f));
  }
  // Painted after the staff and the robe, so the hand appears to grip the shaft.
  p.fill(hand, shaded(kSkin, 80, 96));
  p.fill(head, staffColour(kind));
  // Shrinking by 4 px leaves a bright core where the head is thick enough: the round part of the
  // fire flame, 7.2 in radius, keeps about 3.2.
  p.fill(grow(head, -4), lighter(staffColour(kind), 0.55f));
}

// Shares the hat, face and detail functions with drawWizard but scales with size and has no staff
// or shadow. At size 100 the head has radius 20 and its centre 16 below c, so the lightning hat, 3
// r tall, ends 44 above c.
void drawWizardBadge(Picture& p, Wizard kind, V2 c, float size) {
  const WizardLook look = lookOf(kind);
  const float r = size * 0.2f;
  const V2 h{c.x, c.y + size * 0.16f};
  const Sdf hat = hatShape(kind, h, r);
  const Sdf shoulders = ellipse({c.x, c.y + size * 0.5f}, size * 0.36f, size * 0.16f);
  p.fill(grow(unite({hat, circle(h, r), shoulders}), size * 0.035f), kInk);
  p.fill(shoulders, shaded(look.robe, c.y + size * 0.35f, c.y + size * 0.6f));
  // The same order as in drawWizard: hoods before the face, brimmed hats after. A new hooded kind
  // needs adding to the conditions in both functions.
  if (kind == Wizard::heal || kind == Wizard::ice) p.fill(hat, shaded(look.hat, h.y - r * 2.6f, h.y + r * 1.5f));
  face(p, kind, h, r);
  if (kind != Wizard::heal && kind != Wizard::ice) p.fill(hat, shaded(look.hat, h.y - r * 3, h.y));
  hatDetails(p, kind, h, r, look);
  if (kind == Wizard::ice || kind == Wizard::heal)
    p.fill(ring(ellipse({h.x, h.y + r * 0.1f}, r * 1.12f, r * 1.16f), r * 0.14f), kind == Wizard::ice ? look.trim : darker(look.hat, 0.15f));
}

void drawManaGenerator(Picture& p) {
  groundShadow(p, {64, 118}, 40, 7);
  const Col stone = hex(0x7D7F95), crystal = hex(0x4F8DFF);
  const Sdf base = grow(polygon({{34, 92}, {94, 92}, {104, 114}, {24, 114}}), 3);
  const Sdf top = box({30, 84}, {98, 96}, 4);
  const Sdf gemShape = polygon({{64, 8}, {88, 36}, {64, 80}, {40, 36}});
  // The crystal's tip ends at 80 and the slab starts at 84. Both are grown by 3.5, so their rims
  // meet and the figure reads as one piece.
  p.fill(grow(unite({base, top, gemShape}), 3.5f), kInk);
  // Drawn before the stone parts, so the light does not wash over them.
  p.glow(gemShape, withAlpha(hex(0x7FB6FF), 0.9f), 16);
  p.fill(base, shaded(stone, 90, 116));
  p.fill(top, shaded(lighter(stone, 0.15f), 84, 96));
  for (float x : {42.0f, 64.0f, 86.0f}) p.fill(circle({x, 104}, 3.5f), hex(0x9EC3FF));
  p.fill(gemShape, linear({40, 8}, hex(0xB9D7FF), {88, 80}, darker(crystal, 0.25f)));
  // The right edge runs down the crystal's middle at x = 64, so just the left half is lightened
  // and a ridge appears.
  p.fill(polygon({{64, 8}, {64, 80}, {40, 36}}), withAlpha(kWhite, 0.25f));
  p.fill(polygon({{64, 14}, {74, 34}, {64, 40}, {54, 34}}), withAlpha(kWhite, 0.7f));
  p.fill(star({98, 24}, 7, 2.5f, 4), hex(0xCFE3FF));
  p.fill(star({30, 54}, 5, 2, 4), hex(0xCFE3FF));
}

void drawSummoner(Picture& p) {
  groundShadow(p, {64, 120}, 44, 7);
  const Col cloak = hex(0x2E3D8F), gold = hex(0xF2C14E);
  const Sdf body = grow(polygon({{48, 50}, {80, 50}, {110, 116}, {18, 116}}), 4);
  const Sdf hood = unite(ellipse({64, 44}, 24, 26), polygon({{46, 32}, {64, 2}, {82, 32}}));
  const Sdf book = polygon({{36, 82}, {64, 88}, {92, 82}, {92, 100}, {64, 106}, {36, 100}});
  p.fill(grow(unite({body, hood, book}), 3.5f), kInk);
  p.fill(body, shaded(cloak, 50, 118));
  p.fill(intersect(body, box({0, 108}, {200, 130})), gold);
  p.fill(hood, shaded(lighter(cloak, 0.1f), 2, 70));
  // Laid over the filled hood; the gold ring that follows covers the edge between the two.
  p.fill(ellipse({64, 48}, 14, 15), hex(0x151230));  // the face in the hood's shadow
  p.fill(ellipse({58, 49}, 3.2f, 2.4f), hex(0x8EF0FF));
  p.fill(ellipse({70, 49}, 3.2f, 2.4f), hex(0x8EF0FF));
  p.fill(ring(ellipse({64, 48}, 15, 16), 1.6f), gold);
  // After the cloak and before the book: the light falls on the cloth while the pages stay crisp.
  p.glow(book, withAlpha(hex(0x9FE8FF), 0.8f), 14);
  p.fill(book, hex(0xF6EFD9));
  p.fill(segment({64, 88}, {64, 106}, 1.2f), darker(hex(0xF6EFD9), 0.35f));
  p.fill(star({64, 70}, 8, 3, 4), hex(0xBFF4FF));
  // The hands cover the book's side edges at 36 and 92, as if holding it. They lie within the
  // cloak's outline, so they need no place in the rim's union.
  p.fill(circle({34, 90}, 6), hex(0xF2C49B));
  p.fill(circle({94, 90}, 6), hex(0xF2C49B));
}

void drawSlime(Picture& p) {
  groundShadow(p, {64, 116}, 46, 7);
  const Col green = hex(0x5BD04A);
  // Ellipse and box both span 16 to 112 and meet at y = 82, the ellipse's widest point, so the
  // dome passes into a flat-bottomed base without a step.
  const Sdf body = unite(ellipse({64, 82}, 48, 38), box({16, 82}, {112, 114}, 16));
  p.fill(grow(body, 3.5f), kInk);
  p.fill(body, radial({46, 62}, 80, lighter(green, 0.35f), darker(green, 0.3f)));
  p.fill(ellipse({40, 64}, 10, 6), withAlpha(kWhite, 0.75f));
  p.fill(circle({56, 56}, 3), withAlpha(kWhite, 0.75f));
  for (float x : {50.0f, 78.0f}) {
    p.fill(ellipse({x, 84}, 9, 11), kWhite);
    p.fill(circle({x + 1, 87}, 5.5f), kInk);
    p.fill(circle({x - 1, 84}, 1.8f), kWhite);
  }
  // A smile is the lower part of a ring: the box keeps what lies below y = 96, just under the
  // circle's centre at 94.
  p.fill(intersect(ring(circle({64, 94}, 9), 1.8f), box({40, 96}, {90, 120})), kInk);
}

void drawGoblin(Picture& p) {
  groundShadow(p, {64, 118}, 30, 6);
  const Col skin = hex(0x7DBB3C), tunic = hex(0x8B5A2B);
  const Sdf head = ellipse({64, 62}, 22, 19);
  // One ear is written out and mirrored about x = 64, so its tip at 8 gives the other at 120. The
  // ears are filled before the head, which hides their roots.
  const Sdf ears = mirroredX(polygon({{46, 56}, {8, 42}, {46, 70}}), 64);
  const Sdf torso = box({48, 78}, {80, 106}, 8);
  // The legs start at 100, inside the torso that ends at 106. The torso is painted later and
  // covers the join.
  const Sdf legs = unite(box({51, 100}, {60, 118}, 3), box({68, 100}, {77, 118}, 3));
  const Sdf arm = segment({80, 84}, {92, 94}, 4);
  const Sdf blade = polygon({{92, 96}, {100, 72}, {104, 74}, {96, 98}});
  p.fill(grow(unite({head, ears, torso, legs, arm, blade}), 3.5f), kInk);
  p.fill(blade, linear({96, 72}, hex(0xE8EEF4), {96, 98}, hex(0x8C97A6)));
  p.fill(legs, hex(0x4A3322));
  p.fill(torso, shaded(tunic, 78, 106));
  p.fill(intersect(torso, box({0, 92}, {200, 96})), hex(0x3A2616));
  p.fill(arm, skin);
  p.fill(ears, shaded(skin, 40, 70));
  p.fill(mirroredX(polygon({{44, 58}, {18, 47}, {44, 66}}), 64), darker(skin, 0.25f));
  p.fill(head, radial({56, 52}, 34, lighter(skin, 0.3f), darker(skin, 0.2f)));
  for (float x : {55.0f, 73.0f}) {
    p.fill(ellipse({x, 60}, 5.5f, 5), hex(0xFFE14A));
    p.fill(ellipse({x, 60}, 1.6f, 4.2f), kInk);
  }
  p.fill(segment({48, 52}, {59, 55}, 1.8f), kInk);
  p.fill(segment({80, 52}, {69, 55}, 1.8f), kInk);
  p.fill(segment({55, 72}, {73, 72}, 1.8f), kInk);
  // The two fangs hang from the mouth line at y = 72, so they are painted after it.
  p.fill(polygon({{58, 72}, {61, 72}, {59.5f, 76}}), kWhite);
  p.fill(polygon({{67, 72}, {70, 72}, {68.5f, 76}}), kWhite);
}

void drawGrunt(Picture& p) {
  groundShadow(p, {64, 120}, 50, 7);
  const Col skin = hex(0xD8453A), bone = hex(0xF1E3C0);
  const Sdf torso = grow(polygon({{24, 58}, {104, 58}, {96, 112}, {32, 112}}), 6);
  const Sdf head = ellipse({64, 46}, 24, 22);
  const Sdf horns = mirroredX(polygon({{46, 34}, {40, 24}, {26, 16}, {16, 2}, {24, 24}, {36, 38}}), 64);
  const Sdf fists = unite(circle({17, 96}, 13), circle({111, 96}, 13));
  // The arms go down before the torso, which hides the shoulder ends, and the fists after it, so
  // they stay in front.
  const Sdf arms = unite(segment({28, 66}, {18, 94}, 10), segment({100, 66}, {110, 94}, 10));
  const Sdf legs = unite(box({38, 104}, {58, 122}, 4), box({70, 104}, {90, 122}, 4));
  p.fill(grow(unite({torso, head, horns, fists, arms, legs}), 3.5f), kInk);
  p.fill(legs, hex(0x5A2A22));
  p.fill(arms, shaded(skin, 60, 100));
  p.fill(torso, shaded(skin, 58, 114));
  p.fill(intersect(torso, box({0, 92}, {200, 102})), hex(0x4A2A1C));
  p.fill(circle({64, 97}, 5), hex(0xC9A24A));
  p.fill(mirroredX(segment({48, 70}, {58, 80}, 1.5f), 64), darker(skin, 0.35f));
  p.fill(fists, shaded(darker(skin, 0.05f), 84, 110));
  // mirroredX doubles the shape but not the paint. The gradient runs toward the left tip at (16,
  // 2), so that tip gets the dark end, while the right one lies behind the gradient's start.
  p.fill(horns, linear({64, 30}, bone, {16, 2}, darker(bone, 0.3f)));
  p.fill(head, radial({56, 36}, 34, lighter(skin, 0.25f), darker(skin, 0.2f)));
  // Angry brows down toward the nose, burning eyes, tusks.
  p.fill(mirroredX(polygon({{44, 38}, {60, 46}, {60, 50}, {44, 43}}), 64), kInk);
  p.fill(mirroredX(ellipse({53, 49}, 5, 3.4f), 64), hex(0xFFE14A));
  p.fill(box({50, 58}, {78, 64}, 3), kInk);
  // The tusks stand on the dark mouth and point up to y = 50, so the mouth must be there first.
  p.fill(mirroredX(polygon({{52, 60}, {56, 60}, {53, 50}}), 64), bone);
}

void drawMushroom(Picture& p) {
  groundShadow(p, {64, 118}, 36, 6);
  const Col cap = hex(0xE8602C), stem = hex(0xF4E6C8);
  // The ellipse is cut at y = 66, a little below its widest line. The lip reaches down to 73 and
  // is painted first, so a darker strip stays visible under the cap.
  const Sdf capShape = intersect(ellipse({64, 60}, 56, 44), box({0, 0}, {128, 66}));
  const Sdf lip = ellipse({64, 64}, 54, 9);
  const Sdf body = box({42, 62}, {86, 110}, 16);
  const Sdf feet = unite(ellipse({50, 112}, 11, 6), ellipse({78, 112}, 11, 6));
  p.fill(grow(unite({capShape, lip, body, feet}), 3.5f), kInk);
  p.fill(feet, hex(0xC9B48E));
  p.fill(body, shaded(stem, 62, 112));
  p.fill(lip, darker(cap, 0.3f));
  p.fill(capShape, radial({46, 30}, 70, lighter(cap, 0.3f), darker(cap, 0.15f)));
  // Spots below y = 50 are drawn smaller, 5.5 x 4.5 instead of 8 x 6.5, as if the cap curved away
  // toward its edge.
  for (V2 s : {V2{40, 40}, V2{66, 28}, V2{90, 44}, V2{58, 52}, V2{22, 56}, V2{106, 58}})
    p.fill(ellipse(s, s.y > 50 ? 5.5f : 8, s.y > 50 ? 4.5f : 6.5f), hex(0xFFF4E0));
  for (float x : {55.0f, 73.0f}) {
    p.fill(ellipse({x, 84}, 4, 6), kInk);
    p.fill(circle({x - 1, 82}, 1.5f), kWhite);
  }
  p.fill(intersect(ring(circle({64, 92}, 6), 1.6f), box({50, 94}, {80, 110})), kInk);
}

void drawBoss(Picture& p) {
  // Drawn at twice a unit's size: the boss stands two units tall on the field.
  groundShadow(p, {128, 238}, 100, 12);
  const Col body = hex(0xB04FC0), gold = hex(0xF5C242);
  const Sdf blob = unite(ellipse({128, 160}, 112, 82), box({18, 160}, {238, 232}, 34));
  const Sdf drips = unite({ellipse({30, 214}, 12, 20), ellipse({222, 206}, 10, 18)});
  const Sdf crown = polygon({{78, 92}, {70, 34}, {98, 62}, {114, 20}, {128, 54}, {142, 20}, {158, 62}, {186, 34}, {178, 92}});
  // The rim is 6 here against 3.5 on the other units, to keep a similar weight at the doubled
  // size.
  p.fill(grow(unite({blob, drips, crown}), 6), kInk);
  // Blob and drips are filled as one shape with one gradient, so no seam shows where they meet.
  // The crown follows, since its foot at 92 reaches below the blob's top at 78.
  p.fill(unite(blob, drips), radial({92, 118}, 170, lighter(body, 0.35f), darker(body, 0.35f)));
  p.fill(ellipse({70, 124}, 20, 11), withAlpha(kWhite, 0.6f));
  p.fill(circle({100, 112}, 6), withAlpha(kWhite, 0.6f));
  p.fill(crown, linear({128, 20}, lighter(gold, 0.35f), {128, 92}, darker(gold, 0.25f)));
  p.fill(box({78, 80}, {178, 92}, 2), darker(gold, 0.3f));
  p.fill(polygon({{128, 60}, {138, 72}, {128, 84}, {118, 72}}), hex(0xE83A5A));
  p.fill(circle({98, 76}, 6), hex(0x4FD2FF));
  p.fill(circle({158, 76}, 6), hex(0x4FD2FF));
  // Puts a ball on the four side points of the crown: 114 and 142 take the height 20, the outer
  // two 34. The float comparison is exact because t holds these same literals. A moved crown point
  // must be changed here too.
  for (float t : {70.0f, 114.0f, 142.0f, 186.0f}) p.fill(circle({t, t == 114.0f || t == 142.0f ? 20.0f : 34.0f}, 5), gold);
  // A wide grin and big eyes under cross brows.
  for (float x : {96.0f, 160.0f}) {
    p.fill(ellipse({x, 150}, 20, 22), kWhite);
    // The pupils turn inward, to 100 and 156. The gloss spots below land at 96 and 152, 4 px left
    // of their pupil in both eyes, so the light stays on one side.
    p.fill(circle({x + (x < 128 ? 4.0f : -4.0f), 156}, 11), kInk);
    p.fill(circle({x + (x < 128 ? 0.0f : -8.0f), 150}, 3.5f), kWhite);
  }
  p.fill(mirroredX(polygon({{72, 118}, {118, 132}, {116, 140}, {70, 126}}), 128), kInk);
  // The box removes the ellipse above y = 186, which gives the grin a flat top edge from which the
  // teeth hang.
  const Sdf mouth = intersect(ellipse({128, 190}, 52, 26), box({0, 186}, {256, 256}));
  p.fill(mouth, hex(0x4A1030));
  for (float x : {92.0f, 112.0f, 132.0f, 152.0f})
    p.fill(polygon({{x, 186}, {x + 14, 186}, {x + 7, 198}}), kWhite);
  // Stroked last, so the line runs over the flat tops of the teeth.
  p.stroke(mouth, 3, kInk);
}

}  // namespace sprite_gen
