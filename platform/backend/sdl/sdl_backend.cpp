#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "platform/backend/sdl/scene_drawer.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace engine {

namespace {

// SDL falls back to its invisible drivers when the display named will not open (a stale
// DISPLAY over ssh, an X server gone): a window there is one nobody sees, so we count it as
// no window at all, unless SDL_VIDEODRIVER asks for such a driver by name (tests do).
bool realDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  const std::string d = driver;
  if (d != "offscreen" && d != "dummy") return true;
  const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return wanted && d == wanted;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::create(const Options& options, std::string* error) {
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->options_ = options;
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  // The back key arrives as a key press instead of closing the app on Android.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  Uint32 systems = options.offscreen ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  if (SDL_Init(systems) != 0) return fail("SDL could not start");
  b->sdlStarted_ = true;
  if (!options.offscreen && !realDisplay()) {
    if (error) *error = std::string("no display: SDL could only start its ") + SDL_GetCurrentVideoDriver() + " video driver";
    return nullptr;
  }
  if (TTF_Init() != 0) return fail("SDL_ttf could not start");
  b->ttfStarted_ = true;
  IMG_Init(IMG_INIT_PNG);
  b->imgStarted_ = true;

  if (options.offscreen) {
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) return fail("no offscreen surface");
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) return fail("no software renderer");
  } else {
    b->window_ = SDL_CreateWindow("Wardline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.windowWidth,
                                  options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->window_) return fail("no window");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, flags);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!b->renderer_) return fail("no renderer");
    b->audio_ = std::make_unique<SdlAudio>();
  }
  SDL_RenderSetLogicalSize(b->renderer_, kLogicalWidth, kLogicalHeight);
  b->drawer_ = std::make_unique<SceneDrawer>(b->renderer_, options.fontFile);
  return b;
}

SdlBackend::~SdlBackend() {
  audio_.reset();
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (imgStarted_) IMG_Quit();
  if (ttfStarted_) TTF_Quit();
  if (sdlStarted_) SDL_Quit();
}

void SdlBackend::attach(World* world) {
  if (world_ != world) {
    // Clips and sprites belong to the world's resources: drop what points into the old one.
    if (audio_) audio_->silence();
    if (drawer_) drawer_->clearCaches();
  }
  world_ = world;
}

Vec2 SdlBackend::fingerToScreen(float fx, float fy) const {
  // Finger positions are fractions of the window; undo the letterbox to reach logical
  // pixels, then turn y up. The output size is in drawable pixels, as the scale is, so a
  // high-density screen maps right too.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Rect viewport;
  float sx = 1, sy = 1;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_RenderGetScale(renderer_, &sx, &sy);
  float x = fx * w / sx - viewport.x;
  float y = fy * h / sy - viewport.y;
  return {x, kLogicalHeight - y};
}

void SdlBackend::pauseForFocusLoss(Input& input) {
  // The pause menu answers the back key; a level already paused (time stopped) is left be,
  // since a second press would resume it.
  if (world_ && world_->activeSceneBuildIndex() >= 1 && world_->timeScale() > 0) input.pressKey(Key::escape);
}

void SdlBackend::pollInput(Input& input) {
  input.beginFrame();
  if (!window_) return;
  input.setTouchSupported(SDL_GetNumTouchDevices() > 0);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        requestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pauseForFocusLoss(input);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        pauseForFocusLoss(input);
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat) break;
        SDL_Scancode sc = e.key.keysym.scancode;
        if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) input.pressKey(Key::escape);
        bool altEnter = (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (sc == SDL_SCANCODE_F11 || altEnter) toggleFullscreen();
        break;
      }
      // The mouse: SDL has already mapped it into logical pixels (y down). Touches also
      // arrive as synthetic mouse events; those are skipped, the finger events count.
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerDown_)
          input.movePointer({static_cast<float>(e.motion.x), static_cast<float>(kLogicalHeight - e.motion.y)});
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerDown_) break;
        Vec2 p{static_cast<float>(e.button.x), static_cast<float>(kLogicalHeight - e.button.y)};
        if (e.type == SDL_MOUSEBUTTONDOWN)
          input.press(p, false);
        else
          input.release(p);
        break;
      }
      // Touch: the first finger down drives the pointer until it lifts.
      case SDL_FINGERDOWN:
        if (!fingerDown_) {
          fingerDown_ = true;
          finger_ = e.tfinger.fingerId;
          input.press(fingerToScreen(e.tfinger.x, e.tfinger.y), true);
        }
        break;
      case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_) input.movePointer(fingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
          fingerDown_ = false;
          input.release(fingerToScreen(e.tfinger.x, e.tfinger.y));
        }
        break;
      default:
        break;
    }
  }
}

void SdlBackend::draw(World& world) {
  drawer_->draw(world);
  if (audio_) audio_->submit(world);
}

void SdlBackend::present() {
  if (window_) SDL_RenderPresent(renderer_);
}

bool SdlBackend::savePng(const std::string& file, std::string* error) const {
  if (!surface_) {
    if (error) *error = "screenshots are taken offscreen only";
    return false;
  }
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    if (error) *error = std::string("cannot write ") + file + ": " + IMG_GetError();
    return false;
  }
  return true;
}

std::uint32_t SdlBackend::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlBackend::toggleFullscreen() {
  if (!window_) return;
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine
