// The windowed backend's input, on SDL's dummy video driver: events pushed into SDL's queue
// come out of pollInput as the engine's pointer and keys.
#include <gtest/gtest.h>

#ifdef WARDLINE_HAVE_SDL

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/input/input.h"
#include "tests/support/test_world.h"

namespace sdl_test {
namespace {

using engine::Input;
using engine::Key;
using engine::SdlBackend;

class SdlInput : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    SdlBackend::Options o;  // 540 x 960: half the logical screen each way
    backend_ = SdlBackend::create(o, &error);
    if (!backend_) GTEST_SKIP() << "no dummy SDL window: " << error;
  }
  void TearDown() override {
    if (backend_) backend_->attach(nullptr);
    backend_.reset();
  }
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void finger(Uint32 type, float x, float y, SDL_FingerID id = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = backend_->windowId();  // SDL maps only its own window's mouse
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void key(SDL_Scancode sc, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    push(e);
  }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }
  std::unique_ptr<SdlBackend> backend_;
  Input input_;
};

TEST_F(SdlInput, AFingerIsOnePointerInLogicalPixelsWithYUp) {
  // The touch's synthetic mouse press comes too, as SDL sends it; it must not count again.
  mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 0.5f, 0.25f);
  backend_->pollInput(input_);
  EXPECT_TRUE(input_.pointerDown());
  EXPECT_TRUE(input_.pointerHeld());
  EXPECT_FLOAT_EQ(input_.pointerPosition().x, 540);
  EXPECT_FLOAT_EQ(input_.pointerPosition().y, 1440);  // a quarter down is three quarters up
  EXPECT_EQ(input_.touchCount(), 1);

  // A second finger does not take the pointer over; the first one lifting releases it.
  finger(SDL_FINGERDOWN, 0.9f, 0.9f, 2);
  mouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERUP, 0.25f, 0.5f);
  backend_->pollInput(input_);
  EXPECT_FALSE(input_.pointerDown());
  EXPECT_TRUE(input_.pointerUp());
  EXPECT_FLOAT_EQ(input_.pointerPosition().x, 270);
  EXPECT_FLOAT_EQ(input_.pointerPosition().y, 960);
}

TEST_F(SdlInput, TheMouseClicksThroughTheSamePointer) {
  // SDL maps the window's mouse into logical pixels (y down) before we see it.
  mouseButton(SDL_MOUSEBUTTONDOWN, 270, 405);
  mouseButton(SDL_MOUSEBUTTONUP, 270, 405);
  backend_->pollInput(input_);
  EXPECT_TRUE(input_.pointerDown());
  EXPECT_TRUE(input_.pointerUp());
  EXPECT_FALSE(input_.touchCount());
  EXPECT_NEAR(input_.pointerPosition().x, 540, 2);
  EXPECT_NEAR(input_.pointerPosition().y, 1920 - 810, 2);
}

TEST_F(SdlInput, EscapeAndTheBackKeyAreTheSameKey) {
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    key(sc);
    backend_->pollInput(input_);
    EXPECT_TRUE(input_.keyDown(Key::escape)) << SDL_GetScancodeName(sc);
    backend_->pollInput(input_);
    EXPECT_FALSE(input_.keyDown(Key::escape)) << "an edge lasts one frame";
  }
}

TEST_F(SdlInput, ClosingTheWindowAsksToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  backend_->pollInput(input_);
  EXPECT_TRUE(backend_->quitRequested());
}

TEST_F(SdlInput, LosingFocusPausesARunningLevelOnly) {
  testing_support::TestWorld tw;
  tw.loadScene("Menu");
  backend_->attach(&tw.world());
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  backend_->pollInput(input_);
  EXPECT_FALSE(input_.keyDown(Key::escape)) << "the menu has no pause screen";

  tw.loadScene("lvl1");
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  backend_->pollInput(input_);
  EXPECT_TRUE(input_.keyDown(Key::escape));

  // Already paused: a second press would resume it, so none comes.
  tw->setTimeScale(0);
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  backend_->pollInput(input_);
  EXPECT_FALSE(input_.keyDown(Key::escape));
}

}  // namespace
}  // namespace sdl_test

#endif  // WARDLINE_HAVE_SDL
