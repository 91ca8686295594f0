#pragma once
// LevelUnlocker: on the level-select panel; limits the level-select slider to the levels the
// dungeon progress has opened, and shrinks the handle's area so the handle travels only over
// the open part of the track. The panel is hidden by its canvas, never by deactivating it,
// so this runs at menu start whether the panel shows or not.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/slider.h"

class LevelUnlocker : public engine::Component {
 public:
  // Finds the slider ("LevelSelectSlider") and its handle area ("SliderHandleArea"), selects
  // level 1, then fits the slider.
  void onFirstTick() override;

  // Fits the slider's maximum and the handle area to the current progress. Before the first
  // tick has found them it does nothing; a progress outside 0..4 leaves both unchanged. The
  // menu singleton calls it after loading the save file too; either order ends the same.
  void Slider();

 private:
  engine::ComponentRef<engine::Slider> slider;
  engine::ObjectRef area;
};
