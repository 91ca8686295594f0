#pragma once
// Projectile: a shot that flies straight along its lane and acts on what it touches. Wizards
// do not aim; the kinds differ in element and in what a contact does.
#include "game/battle/const.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class BoxCollider;
}

class Projectile : public engine::Component {
 public:
  float speed = 1;
  float damage = 1;
  engine::Vec3 direction{0, 0, 1};  // in the shot's own frame
  Const::Elements element = Const::Elements::normal;

  // Flight: direction x frame delta x speed, in the shot's own frame.
  void onTick() override;
  // Base contact: anything with health takes the hit and the shot is gone; no layer test.
  void onContact(engine::BoxCollider& other) override;
};
