#pragma once
// What the world needs from a platform backend (headless or windowed). Chosen once, in app/.
#include "platform/core/math.h"

namespace engine {

class Input;
class World;

class Backend {
 public:
  virtual ~Backend() = default;
  // Frame step 1: deliver this frame's pointer and key edges.
  virtual void pollInput(Input& input) = 0;
  // Screen size in pixels.
  virtual Vec2 screenSize() const = 0;
  // Frame step 9.
  virtual void draw(World& world) {}
  // The app was asked to quit (window closed, or the game's quit request).
  virtual bool quitRequested() const { return quit_; }
  virtual void requestQuit() { quit_ = true; }

 protected:
  bool quit_ = false;
};

}  // namespace engine
