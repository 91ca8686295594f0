#pragma once
// The windowed backend: an SDL2 window (resizable, 540 x 960 portrait to start) whose
// renderer draws at a logical 1080 x 1920, letterboxed, so the game always sees the portrait
// reference screen whatever the window's shape. Mouse and touch drive one pointer; Escape
// and the Android back key are the same key; closing the window asks the app to quit;
// losing focus mid-level pauses the game as the back key would. F11 and Alt+Enter toggle
// fullscreen.
//
// An offscreen backend draws into a 1080 x 1920 surface through the software renderer, with
// no window and no video driver: the frame-exact screenshots use it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SceneDrawer;
class SdlAudio;

class SdlBackend : public Backend {
 public:
  static constexpr int kLogicalWidth = 1080, kLogicalHeight = 1920;

  struct Options {
    bool offscreen = false;  // software renderer into a surface; no window, no sound
    int windowWidth = 540, windowHeight = 960;
    bool vsync = true;
    std::string fontFile;  // the UI font (assets/fonts/DejaVuSans.ttf)
  };

  // Null with `error` set when SDL cannot give us a window or renderer.
  static std::unique_ptr<SdlBackend> create(const Options& options, std::string* error);
  ~SdlBackend() override;

  // The world whose frames this backend serves: drawing reads it, and focus loss asks it
  // whether a level is running. Set before the first frame; cleared before it goes.
  void attach(World* world);

  void pollInput(Input& input) override;
  Vec2 screenSize() const override { return {kLogicalWidth, kLogicalHeight}; }
  void draw(World& world) override;
  // Shows the frame drawn (windowed only; vsync waits here).
  void present();

  // Writes the last frame drawn as a PNG. Offscreen only.
  bool savePng(const std::string& file, std::string* error) const;
  void toggleFullscreen();
  // SDL's id of the window (0 offscreen): events name it.
  std::uint32_t windowId() const;

 private:
  SdlBackend() = default;
  Vec2 fingerToScreen(float fx, float fy) const;
  void pauseForFocusLoss(Input& input);

  Options options_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen target
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneDrawer> drawer_;
  std::unique_ptr<SdlAudio> audio_;
  World* world_ = nullptr;
  bool fingerDown_ = false;
  long long finger_ = 0;  // SDL_FingerID of the touch that drives the pointer
  bool sdlStarted_ = false, ttfStarted_ = false, imgStarted_ = false;
};

}  // namespace engine
