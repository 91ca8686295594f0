#pragma once
// ManaBar: the HUD's mana bar. Every frame it fills its "bar" image to the controller's mana
// over the pool's maximum, so 0 mana is an empty bar and 100 a full one.
//
// It keeps the controller's object, not the component, and reads the component each frame:
// the controller deactivates its object when the level ends, and the bar should go on showing
// the last value rather than go blank.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Image;
}

class ManaBar : public engine::Component {
 public:
  // First tick: the image on the child named "bar" and the object tagged "LevelMain".
  void onFirstTick() override;
  void onTick() override;

  engine::ComponentRef<engine::Image> barImage;  // may be empty: no bar to fill
  engine::ObjectRef levelMain;                   // may be empty outside a level
};
