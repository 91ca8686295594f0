// The game binary's offscreen screenshot: the menu and level 1 come out drawn, with the HUD
// and a summoned wizard where the layout and the camera put them.
#include <gtest/gtest.h>

#ifdef WARDLINE_HAVE_SDL

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/render/camera.h"
#include "tests/support/run_command.h"
#include "tests/support/test_world.h"

namespace fs = std::filesystem;

namespace sdl_test {
namespace {

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ok() const { return surface_ != nullptr; }
  // At a pixel counted from the top left, as a picture file stores it.
  Rgb atPixel(int x, int row) const {
    auto* p = static_cast<const Uint8*>(surface_->pixels) + row * surface_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // At an engine screen point (origin bottom left).
  Rgb at(float x, float y) const {
    int px = static_cast<int>(x), py = height() - 1 - static_cast<int>(y);
    auto* p = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch + px * 4;
    return {p[0], p[1], p[2]};
  }
  std::size_t distinctColours() const {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < height(); y += 4)
      for (int x = 0; x < width(); x += 4) {
        auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        seen.insert(p[0] << 16 | p[1] << 8 | p[2]);
      }
    return seen.size();
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                       << want.r << ", " << want.g << ", " << want.b << ")";
}

class Screenshot : public testing_support::BinaryTest {
 protected:
  Screenshot() : BinaryTest("wardline-shot") {}
  // Runs the game for a screenshot; returns the PNG's path (empty and a failure on error).
  std::string shoot(const std::string& args, const std::string& scriptText = "") {
    std::string png = (dir_ / "shot.png").string();
    std::string cmd = "SDL_VIDEODRIVER=dummy '" + bin_ + "' " + args + " --screenshot '" + png + "' --data-dir '" +
                      (dir_ / "data").string() + "'";
    if (!scriptText.empty()) {
      fs::path s = dir_ / "script.txt";
      std::ofstream(s) << scriptText;
      cmd += " --script '" + s.string() + "'";
    }
    const testing_support::CommandOutput r = testing_support::runCommand(cmd);
    EXPECT_EQ(r.code, 0) << testing_support::tailOf(r.out, 2000);
    return r.code == 0 ? png : "";
  }
};

// One of the game's own pictures, as drawn into the screenshot where it lies 1:1.
Picture art(const std::string& path) { return Picture(std::string(WARDLINE_ASSET_DIR) + "/" + path + ".png"); }

bool blueish(Rgb c) { return c.b > 150 && c.b > c.r + 60; }

TEST_F(Screenshot, MenuIsDrawnWithItsButtonsAndText) {
  std::string png = shoot("--scene Menu");
  ASSERT_FALSE(png.empty());
  Picture pic(png);
  ASSERT_TRUE(pic.ok());
  EXPECT_EQ(pic.width(), 1080);
  EXPECT_EQ(pic.height(), 1920);
  // Not one flat colour: panels, buttons and anti-aliased text make many.
  EXPECT_GT(pic.distinctColours(), 20u);
  // The Play button: 500 x 120, 150 above the centre of the screen, its picture drawn 1:1;
  // a point on its face left of the icon, clear of its label, is the picture's own pixel.
  const Picture play = art("OmbrelAssets/UI/Button_play_wide");
  ASSERT_TRUE(play.ok());
  EXPECT_TRUE(near(pic.at(300, 1110), play.atPixel(10, 1169 - 1110)));
  // Its label is white text across the middle.
  int light = 0;
  for (int x = 440; x < 640; ++x) {
    Rgb c = pic.at(static_cast<float>(x), 1110);
    if (c.r > 200 && c.g > 200 && c.b > 200) ++light;
  }
  EXPECT_GT(light, 5) << "no text drawn on the Play button";
}

TEST_F(Screenshot, LevelOneShowsTheHudAndASummonedWizard) {
  // Start, tap the tutorial's first messages away, then summon an arcane wizard where the
  // tutorial asks for one.
  const std::string script =
      "frames 2\nclick StartLevelButton\n"
      "until \"Running phase 1 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 2 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 3 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 4 of tutorial\" 5\nframes 3\nclick Button\n"
      "until \"Running phase 5 of tutorial\" 15\nframes 3\nclick Button\n"
      "until \"Running phase 6 of tutorial\" 5\nframes 3\nclick SelectArcane\n"
      "until \"Running phase 7 of tutorial\" 5\nframes 3\ntap -0.5 0 -4.5\n"
      "until \"Running phase 8 of tutorial\" 5\nframes 3\n";
  std::string png = shoot("--level 1 --seed 2", script);
  ASSERT_FALSE(png.empty());
  Picture pic(png);
  ASSERT_TRUE(pic.ok());

  // HUD, top left: the mana bar (520 x 50, 30 in from the left, 45 down), filled from the
  // left in blue (past the mana drop at its end), dark where the mana does not reach.
  EXPECT_TRUE(blueish(pic.at(100, 1920 - 70)));
  EXPECT_FALSE(blueish(pic.at(520, 1920 - 70)));
  // Top right: the pause button (160 x 140, 30 in, 40 down); its purple face left of the bars.
  const Rgb pause = pic.at(1050 - 140, 1920 - 110);
  EXPECT_TRUE(pause.b > pause.g + 30 && pause.r > pause.g) << pause.r << ", " << pause.g << ", " << pause.b;

  // The wizard stands on the cell tapped, through the same camera the taps go through: its
  // picture (one unit tall, centred 0.6 above the cell, facing the camera) shows its purple
  // robe an eighth of a unit left of and below its middle, at pixel (48, 80) of 128.
  testing_support::TestWorld tw;
  tw.loadScene("lvl1");
  engine::Camera* cam = engine::Camera::main(tw.world());
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 middle{-0.5f, 0.6f, -4.5f};
  const engine::Vec3 robe = middle - cam->transform().right() * 0.125f - cam->transform().up() * 0.125f;
  engine::Vec3 s = cam->worldToScreenPoint(robe);
  const Picture wizard = art("OmbrelAssets/Wizards/Arcane");
  ASSERT_TRUE(wizard.ok());
  EXPECT_TRUE(near(pic.at(s.x, s.y), wizard.atPixel(48, 80), 12)) << "at " << s.x << ", " << s.y;
}

}  // namespace
}  // namespace sdl_test

#endif  // WARDLINE_HAVE_SDL
