#pragma once
// A short-lived effect: its object removes itself `lifetime` seconds of game time after the
// effect's first tick, so effects spawned from templates clean up after themselves. Game
// time means a paused game (time scale 0) keeps its effects on screen.
#include "platform/core/component.h"

namespace engine {

class ParticleEffect : public Component {
 public:
  float lifetime() const { return lifetime_; }
  // Takes effect only before the first tick; the removal is scheduled then.
  void setLifetime(float seconds) { lifetime_ = seconds; }

  void onFirstTick() override;

 private:
  float lifetime_ = 1;
};

}  // namespace engine
