#pragma once
// BossJump: where the boss may stand and how it gets there. The jump positions are the
// children of the scene object tagged "BossJump", read once at the first tick; a jump glides
// the boss in a straight line at constant speed from where it stood to a different position
// over Const::MamaBoss::jumpTime (the hop itself is the animator's business).
//
// On the boss's object BossJump comes before MamaBoss, so it ticks first: a jump started by
// a stomp glides from the next frame on and lands exactly jumpTime later, in the very frame
// in which the boss's delayed crack comes, at the landing spot.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class BossJump : public engine::Component {
 public:
  std::vector<engine::Vec3> locations;  // world positions, in child order
  engine::Vec3 current;                 // start of the current (or last) jump
  engine::Vec3 target;                  // end of the current (or last) jump
  float counter = 0;                    // jump time left; 0 = standing

  // Collects the jump positions and takes the boss's own position as the current one.
  void onFirstTick() override;
  // While a jump runs: moves the boss along it, exactly onto `target` in its last frame.
  void onTick() override;
  // Starts a jump to a random position other than the current one. When there is none (no
  // markers, or only the boss's own spot) the boss stays put and nothing is logged.
  void RandomJump();
};
