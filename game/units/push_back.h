#pragma once
// PushBack: on every enemy. When a tower is placed where the enemy stands, the tower asks it
// to slide up the lane (toward +z) by a random distance; the frame tick carries the slide out.
//
// `duration` runs from 1 down to 0 over one glide and is never set back to 1, so only an
// enemy's first push is a glide (1 / speed = 0.2 s); any later push lands at once.
#include "platform/core/component.h"
#include "platform/core/math.h"

class PushBack : public engine::Component {
 public:
  // Starts a push of a distance uniform in [minDistance, maxDistance] toward +z.
  void ApplyPush(float minDistance, float maxDistance);
  // Moves the enemy one step of the current push.
  void onTick() override;

  engine::Vec3 destination;  // end point of the current push
  engine::Vec3 startPos;     // start point of the current push
  bool push = false;         // a push is under way (set only through ApplyPush, which wakes the tick)
  float duration = 1;        // 1 at the start of a glide, 0 at its end
  float speed = 5;           // scene data: fall of `duration` per second
};
