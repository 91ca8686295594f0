#pragma once
// Gem: the loot a dying enemy may leave on the field. Tapping it (or the level's end)
// collects it: its count goes into the level's stash, which is banked on a win and lost on a
// defeat, and the gem disappears a moment later.
//
// A gem counts once. It lingers for 0.05 s after it is collected, long enough to be tapped
// again or to be swept up by the level's end; those later calls find it used and do nothing.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class AudioSource;
class Template;
}  // namespace engine

class Gem : public engine::Component {
 public:
  // First tick: wires the button under "Canvas"/"Button" to Collect and finds the pick-up
  // sound on the scene object named "Gem".
  void onFirstTick() override;

  // Takes the count only while the gem has not been collected.
  void SetGemCount(int count);
  // Sound, sparkle, analytics, stash, and gone 0.05 s later; nothing once used.
  void Collect();

  int gemCount = 0;   // gems this pick-up is worth
  bool used = false;  // set once collected
  // Scene data on the gem template: the sparkle where it is picked up. May be null.
  const engine::Template* pickupParticle = nullptr;
  // The level's shared pick-up sound; may be empty (no sound).
  engine::ComponentRef<engine::AudioSource> source;
};
