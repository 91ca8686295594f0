#pragma once
// TowerMana: the HUD's mana number, "42 / 100", rewritten every frame. Like the bar it keeps
// the controller's object and reads it even once the level has ended and that object is
// inactive, so the last value stays on screen.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class Label;
}

class TowerMana : public engine::Component {
 public:
  // First tick: the object tagged "LevelMain".
  void onFirstTick() override;
  void onTick() override;

  engine::ComponentRef<engine::Label> maxManaText;  // scene data; may be empty
  engine::ObjectRef levelMain;                      // may be empty outside a level
};
