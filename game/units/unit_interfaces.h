#pragma once
// The three ways an attack reaches what it hits. Attackers look these up on the object they
// touched (object.getComponent<IHealth>()) and never call a unit's class directly, so the
// ice wall, which has health but is not a unit, takes hits the same way.
#include "game/battle/const.h"

class IHealth {
 public:
  virtual ~IHealth() = default;
  // A hit of `amount` with the attacking element; playEffect asks for the flash and the hit
  // effect. A negative amount heals.
  virtual void DealDamage(float amount, Const::Elements element, bool playEffect) = 0;
};

class IBurn {
 public:
  virtual ~IBurn() = default;
  virtual void ApplyBurn(float duration, float damage, float rate) = 0;  // adds one stack
  virtual bool isBurning() = 0;
};

class IFreeze {
 public:
  virtual ~IFreeze() = default;
  virtual void ApplyFreeze(float duration) = 0;  // replaces any time left
  virtual bool isFrozen() = 0;
};
