#pragma once
// Gem: the loot a dying enemy may leave on the field. Tapping it (or the level's end)
// collects it: its count goes into the level's stash, which is banked on a win and lost on a
// defeat, and the gem disappears a moment later.
//
// Collect does not guard against a second call: a gem tapped twice before it is gone counts
// twice. That is how the game has always behaved; the window is 0.05 s.
#include "platform/core/component.h"

class Gem : public engine::Component {
 public:
  // First tick: wires the button under "Canvas"/"Button" to Collect.
  void onFirstTick() override;

  // Takes the count only while the gem has not been collected.
  void SetGemCount(int count);
  void Collect();

  int gemCount = 0;   // gems this pick-up is worth
  bool used = false;  // set once collected
};
