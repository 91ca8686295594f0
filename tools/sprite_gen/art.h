#pragma once
// Every picture of the game, one drawing function each, and the shared look: a dark ink rim
// round every silhouette, light from the top left, a gloss spot on round things.
#include <string>
#include <vector>

#include "raster.h"

namespace sprite_gen {

inline const Col kInk = hex(0x1C1729);  // the rim colour of every silhouette
inline const Col kWhite = hex(0xFFFFFF);

// The staff heads, hats and robes of the wizards differ; this says which.
enum class Wizard { arcane, fire, ice, lightning, heal };

void drawWizard(Picture& p, Wizard kind);
void drawManaGenerator(Picture& p);
void drawSummoner(Picture& p);
void drawSlime(Picture& p);
void drawGoblin(Picture& p);
void drawGrunt(Picture& p);
void drawMushroom(Picture& p);
void drawBoss(Picture& p);

// A wizard's face and hat alone, for the select buttons (fits a square of `size` at `c`).
void drawWizardBadge(Picture& p, Wizard kind, V2 c, float size);

// Field pieces.
void drawFloor(Picture& p, int variant);  // a 2 x 2 block of flagstones; variants 0 and 1
void drawFloorHome(Picture& p);           // the Summoner's row: runes on dark stone
void drawGem(Picture& p, V2 c, float size);
void drawProjectile(Picture& p, Wizard element);
void drawBossShot(Picture& p);
void drawIceWall(Picture& p);
void drawCrack(Picture& p, bool diagonal);
void drawSpark(Picture& p);
void drawPuff(Picture& p);
void drawStarSpark(Picture& p);

// Small pictures placed on buttons, fitting a square of `size` centred at `c`.
enum class Icon {
  play, pause, next, restart, menu, options, shop, gallery, quit, back, confirm, cancel,
  gem, gemPile, gemBag, gemChest, mana, scroll, manaGen, sound, music
};
void drawIcon(Picture& p, Icon icon, V2 c, float size);

// A raised button face over the whole picture.
void drawButtonFace(Picture& p, Col base);
void drawToggle(Picture& p, bool music, bool pressed);
void drawStar(Picture& p, V2 c, float r, bool lit);
void drawPanel(Picture& p, Col top, Col bottom, Col rim, float radius, float rimWidth);
void drawBackdrop(Picture& p, Col top, Col bottom, bool stars);

}  // namespace sprite_gen
