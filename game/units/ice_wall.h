#pragma once
// IceWall: the short-lived wall a freezing hit raises on the frozen enemy's spot. It has
// health and takes hits like a unit (IHealth), but it is not one: no element, no burning or
// freezing, no sounds, no log lines, and no upper bound on its health, so a healer can keep
// raising it. It stands for Const::IceWizard::effectDuration seconds of game time at most.
//
// It sits on the defenders' layer, so the enemies behind the frozen one see it with their
// look-ahead ray, stop and hit it.
#include "game/battle/const.h"
#include "game/units/unit_interfaces.h"
#include "platform/core/component.h"

class IceWall : public engine::Component, public IHealth {
 public:
  // Tells the physics engine to ignore contacts between the wall and everything it stands in
  // or has ahead of it in its lane, then starts the wall's clock.
  void onFirstTick() override;
  // Melts the wall once its time is up.
  void onTick() override;
  // No multiplier and no effects: the element and playEffect are ignored. Negative heals.
  void DealDamage(float amount, Const::Elements element, bool playEffect) override;

  float timeCreated = 0;  // game time of the first tick
  float health = Const::IceWizard::wallHealth;

 private:
  void Kill();
};
