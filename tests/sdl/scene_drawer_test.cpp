// Drawing through the offscreen SDL backend: the animator's responses answer the trigger they
// are named for, particle effects come out as bursts, and drawing leaves the game as it was.
#include <gtest/gtest.h>

#ifdef WARDLINE_HAVE_SDL

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/media.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/animator.h"
#include "tests/support/test_world.h"

namespace sdl_test {
namespace {

// A camera 10 in front of the origin looking along +z: a one-unit sprite at the origin is a
// square about 166 pixels wide in the middle of the screen.
constexpr const char* kScene = R"({"objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Unit", "components": [{"type": "SpriteRenderer", "color": [0, 0, 1, 1]},
                                  {"type": "Animator", "responses": ["Hit:shake", "Shoot:pop"]}]},
  {"name": "Burst", "position": [2, 0, 0], "components": [{"type": "ParticleEffect", "lifetime": 1}],
   "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]}]}
]})";

constexpr float kCentreX = 540, kCentreY = 960;
constexpr float kHalfSide = 83;  // half the unit's square, in pixels

struct Rgb {
  int r, g, b;
};

class SceneDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::SdlBackend::Options o;
    o.offscreen = true;
    o.fontFile = std::string(WARDLINE_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
    std::string error;
    sdl_ = engine::SdlBackend::create(o, &error);
    if (!sdl_) GTEST_SKIP() << "no offscreen SDL renderer: " << error;
    tw_.loadSceneJson(kScene);
    sdl_->attach(&tw_.world());
    png_ = (std::filesystem::temp_directory_path() /
            ("wardline_drawer_" + std::to_string(::getpid()) + ".png")).string();
  }
  void TearDown() override {
    if (sdl_) sdl_->attach(nullptr);
    sdl_.reset();
    std::filesystem::remove(png_);
  }

  // Draws the world and reads the picture back.
  void draw() {
    sdl_->draw(tw_.world());
    std::string error;
    ASSERT_TRUE(sdl_->savePng(png_, &error)) << error;
    if (picture_) SDL_FreeSurface(picture_);
    SDL_Surface* loaded = IMG_Load(png_.c_str());
    ASSERT_NE(loaded, nullptr);
    picture_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
  }
  // At an engine screen point (origin bottom left).
  Rgb at(float x, float y) const {
    int px = static_cast<int>(x), py = picture_->h - 1 - static_cast<int>(y);
    auto* p = static_cast<const Uint8*>(picture_->pixels) + py * picture_->pitch + px * 4;
    return {p[0], p[1], p[2]};
  }
  bool blue(float x, float y) const {
    Rgb c = at(x, y);
    return c.b > 200 && c.r < 50 && c.g < 50;
  }
  int redPixelsAround(float cx, float cy, int radius) const {
    int n = 0;
    for (int y = -radius; y <= radius; ++y)
      for (int x = -radius; x <= radius; ++x) {
        Rgb c = at(cx + x, cy + y);
        if (c.r > 200 && c.g < 50 && c.b < 50) ++n;
      }
    return n;
  }
  engine::Animator& animator() { return *tw_->find("Unit")->getComponent<engine::Animator>(); }

  ~SceneDrawing() override {
    if (picture_) SDL_FreeSurface(picture_);
  }

  testing_support::TestWorld tw_;
  std::unique_ptr<engine::SdlBackend> sdl_;
  std::string png_;
  SDL_Surface* picture_ = nullptr;
};

struct Answer {
  const char* trigger;
  bool grows;   // pop: the square reaches past its top edge
  bool shakes;  // shake: it moves off its left edge
};

std::string answerName(const ::testing::TestParamInfo<Answer>& info) { return info.param.trigger; }

class TriggerAnswer : public SceneDrawing, public ::testing::WithParamInterface<Answer> {};

TEST_P(TriggerAnswer, OnlyTheResponsesNamedForTheTriggerPlay) {
  const Answer a = GetParam();
  draw();
  ASSERT_TRUE(blue(kCentreX, kCentreY));
  ASSERT_FALSE(blue(kCentreX, kCentreY + kHalfSide + 10));
  ASSERT_TRUE(blue(kCentreX - kHalfSide + 3, kCentreY));
  animator().setTrigger(a.trigger);
  draw();  // the response starts here
  tw_.step(6);  // 0.1 s in: the pop at its biggest, the shake to the right
  draw();
  EXPECT_EQ(blue(kCentreX, kCentreY + kHalfSide + 10), a.grows);
  EXPECT_EQ(!blue(kCentreX - kHalfSide + 3, kCentreY), a.shakes);
  // Drawing only reads the trigger: the game still sees it pending.
  EXPECT_TRUE(animator().isTriggerPending(a.trigger));
  tw_.step(30);  // every response over
  draw();
  EXPECT_FALSE(blue(kCentreX, kCentreY + kHalfSide + 10));
}

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerAnswer,
                         ::testing::Values(Answer{"Shoot", true, false}, Answer{"Hit", false, true},
                                           Answer{"Jump", false, false}),
                         answerName);

TEST_F(SceneDrawing, AParticleEffectIsABurstInItsSpritesColour) {
  draw();
  const float x = kCentreX + 2 * 2 * kHalfSide;  // two units to the right
  EXPECT_GT(redPixelsAround(x, kCentreY, 160), 100) << "no burst drawn";
  // The effect's sprite gives the colour only: the middle of the ring stays clear.
  EXPECT_EQ(redPixelsAround(x, kCentreY, 10), 0);
}

TEST_F(SceneDrawing, ABurstFadesOverTheEffectsLife) {
  draw();
  const float x = kCentreX + 4 * kHalfSide;
  const int fresh = redPixelsAround(x, kCentreY, 200);
  tw_.seconds(0.6f);
  draw();
  // Faded pieces blend with the background, so fewer pixels read as pure red.
  EXPECT_LT(redPixelsAround(x, kCentreY, 200), fresh / 2);
}

// Pictures reach SDL as bytes read through the file seam; a file that is there is drawn, one
// that is not is a magenta box.
TEST_F(SceneDrawing, SpritePicturesAreReadFromTheirFiles) {
  const std::string file = png_ + ".sprite.png";
  SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
  ASSERT_EQ(IMG_SavePNG(green, file.c_str()), 0);
  SDL_FreeSurface(green);
  engine::Sprite there{"there", file, 8, 8}, missing{"missing", file + ".gone", 8, 8};
  auto* r = tw_->find("Unit")->getComponent<engine::SpriteRenderer>();
  r->setColor({1, 1, 1, 1});
  r->setSprite(&there);
  draw();
  Rgb c = at(kCentreX, kCentreY);
  EXPECT_TRUE(c.g > 200 && c.r < 50 && c.b < 50) << c.r << " " << c.g << " " << c.b;
  sdl_->attach(nullptr);  // a fresh texture cache
  sdl_->attach(&tw_.world());
  r->setSprite(&missing);
  draw();
  c = at(kCentreX, kCentreY);
  EXPECT_TRUE(c.r > 200 && c.g < 50 && c.b > 200) << c.r << " " << c.g << " " << c.b;
  EXPECT_TRUE(tw_.logged("Sprite file could not be loaded: " + missing.file));
  r->setSprite(nullptr);
  std::filesystem::remove(file);
}

// The level's view: a big floor tile whose middle is nearer the camera than a crack lying on
// it half a unit up. Both lie flat, so the crack is drawn over the floor, not hidden under it.
TEST_F(SceneDrawing, WhatLiesOnTheFloorIsDrawnOverIt) {
  testing_support::TestWorld tw;
  tw.loadSceneJson(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 12, -11], "rotation": [50, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Crack", "position": [0, 0.5, 0], "rotation": [90, 0, 0],
     "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 1]}]},
    {"name": "Tile", "position": [0, 0, -1], "rotation": [90, 0, 0], "scale": [4, 4, 1],
     "components": [{"type": "SpriteRenderer", "color": [0, 1, 0, 1]}]}
  ]})");
  sdl_->attach(&tw.world());
  sdl_->draw(tw.world());
  std::string error;
  ASSERT_TRUE(sdl_->savePng(png_, &error)) << error;
  SDL_Surface* loaded = IMG_Load(png_.c_str());
  ASSERT_NE(loaded, nullptr);
  picture_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  engine::Camera* cam = engine::Camera::main(tw.world());
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 onCrack = cam->worldToScreenPoint({0, 0.5f, -0.3f});
  const Rgb c = at(onCrack.x, onCrack.y);
  EXPECT_TRUE(c.r > 200 && c.g < 50) << c.r << " " << c.g << " " << c.b;
  sdl_->attach(&tw_.world());
}

// A button the player cannot press (a locked wizard) keeps its place but is drawn greyed out.
TEST_F(SceneDrawing, AButtonThatCannotBePressedIsGreyedOut) {
  testing_support::TestWorld tw;
  tw.loadSceneJson(R"({"objects": [
    {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
     "children": [{"name": "Go", "components": [
       {"type": "RectTransform", "sizeDelta": [300, 300]},
       {"type": "Image", "color": [0, 0, 1, 1]}, {"type": "Button"}]}]}
  ]})");
  sdl_->attach(&tw.world());
  auto blueAtCentre = [&] {
    sdl_->draw(tw.world());
    std::string error;
    EXPECT_TRUE(sdl_->savePng(png_, &error)) << error;
    if (picture_) SDL_FreeSurface(picture_);
    SDL_Surface* loaded = IMG_Load(png_.c_str());
    picture_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return at(kCentreX, kCentreY).b;
  };
  EXPECT_GT(blueAtCentre(), 240);
  tw.component<engine::Button>("Go")->setInteractable(false);
  const int greyed = blueAtCentre();
  EXPECT_GT(greyed, 60);
  EXPECT_LT(greyed, 160);
  sdl_->attach(&tw_.world());
}

}  // namespace
}  // namespace sdl_test

#endif  // WARDLINE_HAVE_SDL
