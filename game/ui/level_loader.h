#pragma once
// LevelLoader: the level-select panel's play button. It loads the level chosen on the
// level-select slider in the background and keeps a loading screen with a progress bar and a
// percentage up until the level replaces the menu.
#include <memory>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"

class LevelLoader : public engine::Component {
 public:
  // Set in the scene.
  engine::ObjectRef loadingScreen;                   // inactive until a level loads
  engine::ComponentRef<engine::Slider> slider;       // loading progress, 0..1
  engine::ComponentRef<engine::Label> progressText;  // the percentage under the bar

  // Finds the level-select slider (tagged "LevelSelectSlider").
  void onFirstTick() override;

  // The argument is whatever the button passes and is not used: the level is always the
  // slider's value rounded (halves to even) plus one, which is also its build index. Logs
  // "Selected Level is<n>" and starts the loading routine; nothing without the slider.
  void LoadLevel(int selectedLevel);

  // One frame of the loading screen for a reported load progress: the bar is full once the
  // load reports 0.9 (reading done), the label shows the percentage, the log the fraction.
  void ShowProgress(float progress);

 private:
  engine::Routine LoadAsynchronously(int sceneIndex);

  engine::ComponentRef<engine::Slider> sliderSelect;
};
