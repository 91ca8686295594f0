#pragma once
// BackgroundHelper: a background picture that scrolls sideways without end, by moving the
// texture window of a raw image over a repeating texture. It steps a fixed amount per frame,
// not per second, so the menu background keeps moving while game time is stopped.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class RawImage;
}

class BackgroundHelper : public engine::Component {
 public:
  void onFirstTick() override;
  void onTick() override;

  float speed = 0;  // scene data: scroll per frame, in texture widths

  float offset() const { return pos; }

 private:
  float pos = 0;  // horizontal texture offset; stays in 0..1 for speeds below 1
  engine::ComponentRef<engine::RawImage> image;  // may be empty
};
