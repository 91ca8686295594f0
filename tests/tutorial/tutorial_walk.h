#pragma once
// Walks the first level's tutorial the way a player does: opens lvl1, presses start, and in
// each phase taps exactly what its message names (the box of a tappable pop-up, the arcane
// button, a tile, the gem, the mana generator and scroll buttons). Tests hang their checks on
// the phases and on every frame.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/tutorial/tutorial.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

namespace tutorial_test {

inline constexpr engine::Vec3 kWizardCell{-0.5f, 0, -4.5f};
inline constexpr engine::Vec3 kGeneratorCell{0.5f, 0, -3.5f};
inline constexpr engine::Vec3 kTeleportCell{-1.5f, 0, -3.5f};

inline std::string phaseLine(int n) { return "Running phase " + std::to_string(n) + " of tutorial"; }

class TutorialWalk {
 public:
  explicit TutorialWalk(testing_support::TestWorld& tw) : tw_(tw) {}

  // Called after every frame the walk steps.
  std::function<void()> onFrame;
  // Called once a phase's pop-up is up, before the walk taps anything for it.
  std::function<void(int phase)> beforeTap;

  // Opens the level and presses start; true once phase 1 runs.
  bool open() {
    tw_.loadScene("lvl1");
    step();
    if (!tw_.click("StartLevelButton")) return false;
    frame();
    return reach(1);
  }

  // Steps until the phase's line is logged, then the frames its pop-up and its buttons need
  // to be wired (created on the next frame, first tick on the one after).
  bool reach(int phase, int limitFrames = 90 * 60) {
    for (int i = 0; i < limitFrames && !tw_.logged(phaseLine(phase)); ++i) step();
    if (!tw_.logged(phaseLine(phase))) return false;
    for (int i = 0; i < 3; ++i) step();
    return true;
  }

  // Taps what the phase's message names; false when that control is not on screen.
  bool act(int phase) {
    switch (phase) {
      case 6: return click("SelectArcane");
      case 7:
      case 14: return tap(kWizardCell);
      case 9: {
        engine::SceneObject* gem = tw_.findTag("Gem");
        return gem && tap(gem->transform().position());
      }
      case 11: return click("ManaGeneratorButton");
      case 12: return tap(kGeneratorCell);
      case 13: return click("TeleportationScrollButton");
      case 15: return tap(kTeleportCell);
      default: return click("Button");  // the pop-up's own box
    }
  }

  // The whole tutorial; true when the script has switched itself off after phase 16.
  bool walk() {
    if (!open()) return false;
    for (int phase = 1; phase <= Tutorial::kLastPhase; ++phase) {
      if (phase > 1 && !reach(phase)) {
        ADD_FAILURE() << "never reached phase " << phase;
        return false;
      }
      if (beforeTap) beforeTap(phase);
      if (!act(phase)) {
        ADD_FAILURE() << "nothing to tap in phase " << phase;
        return false;
      }
    }
    Tutorial* tutorial = tw_.component<Tutorial>("LevelMain");
    for (int i = 0; i < 10 && tutorial->enabled(); ++i) step();
    return !tutorial->enabled();
  }

  void step() {
    tw_.step();
    frame();
  }

 private:
  void frame() {
    if (onFrame) onFrame();
  }
  bool click(const char* name) {
    bool ok = tw_.click(name);
    frame();
    return ok;
  }
  bool tap(engine::Vec3 p) {
    tw_.tapWorld(p);
    frame();
    return true;
  }

  testing_support::TestWorld& tw_;
};

}  // namespace tutorial_test
