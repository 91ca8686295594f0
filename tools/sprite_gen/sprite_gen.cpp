// Draws every picture of the game from code and writes them as PNGs under
// assets/OmbrelAssets/<Group>/<Name>.png: the wizards, the Summoner, the enemies and the
// boss, the floor, gems, shots, the ice wall and crack pieces, sparks, and the screens'
// buttons, switches, stars, panels and bars. Each is drawn at the size it is shown at (units
// 128 x 128, a unit being a finger wide on a phone; buttons at their on-screen size).
//
// Not part of the CMake build. Build and run it by hand from the repository root:
//   g++ -std=c++20 -O2 -o /tmp/sprite_gen tools/sprite_gen/*.cpp
//   /tmp/sprite_gen                    (or pass another folder to write the groups into)
// Nothing here reads a clock or a random source, so every run writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "art.h"
#include "png_writer.h"

namespace {

using namespace sprite_gen;

// One picture to write: `group` becomes the folder, `name` the file name without its extension,
// and `draw` is handed a Picture of exactly width x height. Drawing is held back as a function, so
// building the table draws nothing and main runs each entry in turn.
struct Entry {
  std::string group, name;
  int width, height;
  std::function<void(Picture&)> draw;
};

const Col kBlue = hex(0x3F73C8), kPurple = hex(0x6A4FA0), kGold = hex(0xF0B43A), kGemPurple = hex(0x8A4FC0);

// A wide button: the icon in a round socket at the left, the label's room to its right.
std::function<void(Picture&)> wideButton(Col base, Icon icon) {
  // Captures by copy because the returned function outlives this call: it is stored in an Entry
  // and runs later from main. Capturing by reference would leave `base` and `icon` dangling.
  return [=](Picture& p) {
    drawButtonFace(p, base);
    // The layout is measured on the height less 8 pixels, and the width plays no part, so buttons
    // of equal height get the same socket whatever their length. At 120 high, h is 112, the centre
    // is about (65, 57), the socket radius 42.6 and the icon size 62.7.
    const float h = static_cast<float>(p.height()) - 8;
    const V2 c{h * 0.58f, h * 0.5f + 1};
    // Fills blend over what is already there, so the socket has to come after the face and before
    // the icon. At 0.6 alpha some of the face still shows through it.
    p.fill(circle(c, h * 0.38f), withAlpha(darker(base, 0.45f), 0.6f));
    drawIcon(p, icon, c, h * 0.56f);
  };
}

// A square-ish button: the icon above, the label below it.
std::function<void(Picture&)> tallButton(Col base, Icon icon) {
  return [=](Picture& p) {
    drawButtonFace(p, base);
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height()) - 8;
    // The icon is centred across the width, but its size follows the height alone. At 220 x 150, h
    // is 142, which puts the icon at (110, 42.6) with size 51.1 and leaves the lower part free for
    // the label.
    drawIcon(p, icon, {w / 2, h * 0.3f}, h * 0.36f);
  };
}

std::function<void(Picture&)> iconButton(Col base, Icon icon) {
  return [=](Picture& p) {
    drawButtonFace(p, base);
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height()) - 8;
    // With no label to leave room for, the icon sits in the middle and is larger than on a tall
    // button. At 160 x 140 it is centred at (80, 67) with size 73.9.
    drawIcon(p, icon, {w / 2, h / 2 + 1}, h * 0.56f);
  };
}

std::function<void(Picture&)> selectButton(Col base, Wizard kind) {
  return [=](Picture& p) {
    drawButtonFace(p, base);
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height()) - 8;
    // A half-transparent dark oval behind the badge sets the wizard off from a face of similar
    // colour. At 240 x 150 it is centred at (120, 51), reaching 48 pixels sideways and 43 up and
    // down; the badge is centred a little higher, at y 39.8.
    p.fill(ellipse({w / 2, h * 0.36f}, h * 0.34f, h * 0.3f), withAlpha(darker(base, 0.5f), 0.45f));
    drawWizardBadge(p, kind, {w / 2, h * 0.28f}, h * 0.5f);
  };
}

std::function<void(Picture&)> icon(Icon i) {
  // The size comes from the width alone, so this suits square pictures: 128 x 128 gives an icon
  // size of 102.4.
  return [=](Picture& p) { drawIcon(p, i, {p.width() / 2.0f, p.height() / 2.0f}, p.width() * 0.8f); };
}

// A frame that glows round its edge: the tutorial's pointer at a part of the HUD.
void drawHighlight(Picture& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // The radius follows the shorter side, so the long highlight keeps corners like the short one:
  // 30 pixels at 340 x 150 and 32 at 1080 x 160.
  const Sdf frame = box({8, 8}, {w - 8, h - 8}, std::min(w, h) * 0.2f);
  p.fill(frame, withAlpha(hex(0xFFD34A), 0.18f));
  p.glow(ring(frame, 3), withAlpha(hex(0xFFE27A), 0.9f), 8);
  p.fill(ring(frame, 2.5f), hex(0xFFF2B0));
}

// Draws one of two pictures meant to lie over each other: the empty trough, or with `fill` the
// mana inside it. Both start from the same `bar` shape, so they line up as long as they are made
// at the same size.
void drawBar(Picture& p, bool fill) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const Sdf bar = box({2, 2}, {w - 2, h - 2}, h * 0.45f);
  if (!fill) {
    p.fill(bar, linear({0, 0}, hex(0x12101E), {0, h}, hex(0x2A2740)));
    // The stroke is centred on the edge, 1.5 pixels to each side, so the 2-pixel inset of `bar`
    // keeps the whole rim inside the picture.
    p.stroke(bar, 3, kInk);
    return;
  }
  // Shrinking by 5 puts the fill's edge 7 pixels from the picture's edge. The frame's rim ends at
  // 3.5, so a thin band of dark trough stays visible around the mana.
  const Sdf inner = grow(bar, -5);
  p.fill(inner, linear({0, 0}, hex(0x9CC8FF), {0, h}, hex(0x2F62E0)));
  // The gloss is the fill shrunk by 3 more and cut off at 42% of the height; at 50 high it runs
  // from y 10 to y 21.
  p.fill(intersect(grow(inner, -3), box({0, 0}, {w, h * 0.42f})), withAlpha(kWhite, 0.35f));
  // Sparkles along the bar, so a part-full bar still reads as mana.
  for (float x = 40; x < w - 20; x += 70) p.fill(star({x, h / 2}, h * 0.16f, h * 0.06f, 4), withAlpha(kWhite, 0.7f));
}

void drawLoadFill(Picture& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // Made to sit in a track of the same size: the inset of 4 starts the fill just inside the
  // track's rim, which ends at 3.5. At 60 high both shapes have a corner radius of 24.
  const Sdf bar = box({4, 4}, {w - 4, h - 4}, h * 0.4f);
  p.fill(bar, linear({0, 0}, hex(0x9BE8A0), {0, h}, hex(0x2F9A48)));
  p.fill(intersect(grow(bar, -3), box({0, 0}, {w, h * 0.42f})), withAlpha(kWhite, 0.3f));
}

void drawTrack(Picture& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // The cap of 24 keeps the corners alike on tracks of different heights: 82 high would otherwise
  // give 36.9, and 60 high would give 27.
  const Sdf bar = box({2, 2}, {w - 2, h - 2}, std::min(h * 0.45f, 24.0f));
  p.fill(bar, linear({0, 0}, hex(0x15131F), {0, h}, hex(0x2C2942)));
  p.stroke(bar, 3, kInk);
}

void drawHandle(Picture& p) {
  const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  const Sdf knob = box({4, 4}, {w - 4, h - 4}, w * 0.3f);
  // The dark shape is 2 pixels larger and drawn first, so the knob covers all but a thin rim. The
  // 4-pixel inset leaves room for it.
  p.fill(grow(knob, 2), kInk);
  p.fill(knob, linear({0, 0}, hex(0xFFE58A), {0, h}, hex(0xD8A020)));
  // Three grip lines, each 3 pixels thick, spaced evenly about the knob's middle.
  for (float y : {h * 0.38f, h * 0.5f, h * 0.62f}) p.fill(segment({w * 0.3f, y}, {w * 0.7f, y}, 1.5f), withAlpha(kInk, 0.5f));
}

// Three empty sockets behind the three stars of the result screen, where each would sit.
void drawStarSockets(Picture& p) {
  // The centres are 220 apart and symmetric about the middle of a 700-wide picture. The size of 84
  // matches the lit star's in the "Star" entry, so a star laid over a socket covers it at the same
  // scale.
  for (float x : {130.0f, 350.0f, 570.0f}) drawStar(p, {x, 100}, 84, false);
}

std::vector<Entry> everything() {
  std::vector<Entry> e;
  // Group and name together make the file path, so the pair must be unique: a repeat would
  // overwrite the earlier picture. The same name in two groups is fine, as with "Arcane" under
  // Wizards and Projectiles.
  auto add = [&](std::string g, std::string n, int w, int h, std::function<void(Picture&)> f) {
    e.push_back({std::move(g), std::move(n), w, h, std::move(f)});
  };
  add("Wizards", "Arcane", 128, 128, [](Picture& p) { drawWizard(p, Wizard::arcane); });
  add("Wizards", "Fire", 128, 128, [](Picture& p) { drawWizard(p, Wizard::fire); });
  add("Wizards", "Ice", 128, 128, [](Picture& p) { drawWizard(p, Wizard::ice); });
  add("Wizards", "Lightning", 128, 128, [](Picture& p) { drawWizard(p, Wizard::lightning); });
  add("Wizards", "Healer", 128, 128, [](Picture& p) { drawWizard(p, Wizard::heal); });
  // A drawing function that takes only the Picture can be passed by name; those needing further
  // arguments are wrapped in a lambda.
  add("Wizards", "Managenerator_sprite", 128, 128, drawManaGenerator);
  add("Wizards", "Summoner", 128, 128, drawSummoner);
  add("Enemies", "Slime", 128, 128, drawSlime);
  add("Enemies", "Goblin", 128, 128, drawGoblin);
  add("Enemies", "EnragedGrunt", 128, 128, drawGrunt);
  add("Enemies", "Mushroom", 128, 128, drawMushroom);
  add("Boss", "MamaBoss", 256, 256, drawBoss);
  add("Field", "Floor_a", 256, 256, [](Picture& p) { drawFloor(p, 0); });
  add("Field", "Floor_b", 256, 256, [](Picture& p) { drawFloor(p, 1); });
  add("Field", "Floor_home", 256, 128, drawFloorHome);
  add("Field", "Gem", 128, 128, [](Picture& p) { drawGem(p, {64, 62}, 72); });
  add("Field", "IceWall", 128, 128, drawIceWall);
  add("Field", "Crack_straight", 128, 128, [](Picture& p) { drawCrack(p, false); });
  add("Field", "Crack_diagonal", 128, 128, [](Picture& p) { drawCrack(p, true); });
  add("Projectiles", "Arcane", 64, 64, [](Picture& p) { drawProjectile(p, Wizard::arcane); });
  add("Projectiles", "Fire", 64, 64, [](Picture& p) { drawProjectile(p, Wizard::fire); });
  add("Projectiles", "Ice", 64, 64, [](Picture& p) { drawProjectile(p, Wizard::ice); });
  add("Projectiles", "Lightning", 64, 64, [](Picture& p) { drawProjectile(p, Wizard::lightning); });
  add("Projectiles", "MamaShot", 64, 64, drawBossShot);
  add("Effects", "Spark", 64, 64, drawSpark);
  add("Effects", "Puff", 64, 64, drawPuff);
  add("Effects", "Star", 64, 64, drawStarSpark);
  // The sound switches keep the paths the options pages load them by.
  add("UI", "Sounds_button", 192, 192, [](Picture& p) { drawToggle(p, false, false); });
  add("UI", "Sounds_button_pressed", 192, 192, [](Picture& p) { drawToggle(p, false, true); });
  add("UI", "Music_button", 192, 192, [](Picture& p) { drawToggle(p, true, false); });
  add("UI", "Music_button_pressed", 192, 192, [](Picture& p) { drawToggle(p, true, true); });
  add("UI", "Icon_gem", 128, 128, icon(Icon::gem));
  add("UI", "Icon_mana", 128, 128, icon(Icon::mana));
  add("UI", "Icon_scroll", 128, 128, icon(Icon::scroll));
  // The main menu and its pages.
  add("UI", "Button_play_wide", 500, 120, wideButton(kBlue, Icon::play));
  add("UI", "Button_shop_wide", 500, 120, wideButton(kBlue, Icon::shop));
  add("UI", "Button_gallery_wide", 500, 120, wideButton(kBlue, Icon::gallery));
  add("UI", "Button_options_wide", 500, 120, wideButton(kBlue, Icon::options));
  add("UI", "Button_quit_wide", 500, 120, wideButton(kPurple, Icon::quit));
  add("UI", "Button_back_wide", 400, 110, wideButton(kPurple, Icon::back));
  add("UI", "Button_play_level", 400, 120, wideButton(kGold, Icon::play));
  add("UI", "Button_buy_scroll", 360, 110, wideButton(kBlue, Icon::scroll));
  add("UI", "Button_buy_managen", 360, 110, wideButton(kBlue, Icon::manaGen));
  add("UI", "Button_gem_single", 360, 110, wideButton(kGemPurple, Icon::gem));
  add("UI", "Button_gem_pile", 360, 110, wideButton(kGemPurple, Icon::gemPile));
  add("UI", "Button_gem_bag", 360, 110, wideButton(kGemPurple, Icon::gemBag));
  add("UI", "Button_gem_chest", 360, 110, wideButton(kGemPurple, Icon::gemChest));
  add("UI", "Button_confirm_wide", 300, 110, wideButton(kGold, Icon::confirm));
  add("UI", "Button_cancel_wide", 300, 110, wideButton(kPurple, Icon::cancel));
  add("UI", "Slider_track", 306, 82, drawTrack);
  add("UI", "Slider_handle", 60, 82, drawHandle);
  add("UI", "Loading_track", 800, 60, drawTrack);
  add("UI", "Loading_fill", 800, 60, drawLoadFill);
  add("UI", "Backdrop_menu", 540, 960, [](Picture& p) { drawBackdrop(p, hex(0x2A2350), hex(0x0E0C1C), true); });
  add("UI", "Panel_confirm", 800, 320, [](Picture& p) { drawPanel(p, hex(0x2C2648), hex(0x17142A), hex(0xC9A24A), 40, 8); });
  // The level's HUD and screens.
  add("UI", "Select_arcane", 240, 150, selectButton(hex(0x8A55E6), Wizard::arcane));
  add("UI", "Select_fire", 240, 150, selectButton(hex(0xE0592B), Wizard::fire));
  add("UI", "Select_ice", 240, 150, selectButton(hex(0x3C9AE0), Wizard::ice));
  add("UI", "Select_lightning", 240, 150, selectButton(hex(0xE0AE20), Wizard::lightning));
  add("UI", "Button_teleport", 204, 150, tallButton(kPurple, Icon::scroll));
  add("UI", "Button_managen", 204, 150, tallButton(kPurple, Icon::manaGen));
  add("UI", "Button_pause", 160, 140, iconButton(kPurple, Icon::pause));
  add("UI", "Button_start", 220, 170, tallButton(kGold, Icon::play));
  add("UI", "Button_next", 220, 160, tallButton(kGold, Icon::next));
  add("UI", "Button_restart", 220, 160, tallButton(kGold, Icon::restart));
  add("UI", "Button_menu", 220, 160, tallButton(kPurple, Icon::menu));
  add("UI", "Button_resume", 220, 150, tallButton(kGold, Icon::play));
  add("UI", "Button_options", 220, 150, tallButton(kPurple, Icon::options));
  add("UI", "Button_restart_alt", 220, 150, tallButton(kPurple, Icon::restart));
  add("UI", "Button_back", 220, 150, tallButton(kPurple, Icon::back));
  add("UI", "Button_confirm", 220, 150, tallButton(kGold, Icon::confirm));
  add("UI", "Button_cancel", 220, 150, tallButton(kPurple, Icon::cancel));
  add("UI", "Highlight", 340, 150, drawHighlight);
  add("UI", "Highlight_wide", 1080, 160, drawHighlight);
  add("UI", "ManaBar_frame", 520, 50, [](Picture& p) { drawBar(p, false); });
  add("UI", "ManaBar_fill", 520, 50, [](Picture& p) { drawBar(p, true); });
  add("UI", "Star", 180, 180, [](Picture& p) { drawStar(p, {90, 92}, 84, true); });
  add("UI", "Stars_unlit", 700, 200, drawStarSockets);
  add("UI", "Panel_start", 1040, 420, [](Picture& p) { drawPanel(p, hex(0x2C2648), hex(0x17142A), hex(0xC9A24A), 48, 10); });
  add("UI", "Panel_popup", 960, 400, [](Picture& p) { drawPanel(p, hex(0x2C2648), hex(0x17142A), hex(0x8E7BD8), 44, 8); });
  // These screens pass colours with alpha below 1, unlike the menu's backdrop, whose colours are
  // opaque.
  add("UI", "Panel_victory", 540, 960, [](Picture& p) { drawBackdrop(p, hex(0x1F5A34, 0.92f), hex(0x0C2414, 0.92f), true); });
  add("UI", "Panel_defeat", 540, 960, [](Picture& p) { drawBackdrop(p, hex(0x6A1A1A, 0.92f), hex(0x240808, 0.92f), false); });
  add("UI", "Panel_pause", 540, 960, [](Picture& p) { drawBackdrop(p, hex(0x1A1830, 0.8f), hex(0x07060E, 0.85f), false); });
  return e;
}

}  // namespace

int main(int argc, char** argv) {
  // The default is a relative path, so it depends on the folder the program is started from;
  // elsewhere, a new assets tree would be created there.
  const std::filesystem::path root = argc > 1 ? argv[1] : "assets/OmbrelAssets";
  for (const Entry& e : everything()) {
    Picture p(e.width, e.height);
    e.draw(p);
    const std::filesystem::path dir = root / e.group;
    // Makes missing parent folders too and does nothing if the folder exists, so it can run for
    // every entry. On failure this overload throws instead of returning an error.
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / (e.name + ".png");
    // The first failed write ends the run with exit code 1; pictures written before it stay on
    // disk.
    if (!writePng(file.string(), e.width, e.height, p.rgba())) {
      std::fprintf(stderr, "could not write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
