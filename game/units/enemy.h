#pragma once
// Enemy: the walking attacker of a lane. Waves place enemies inactive in their container;
// the wave spawner activates each one when its spawnTime has come on the wave's clock, and
// the enemy's first tick then takes its statistics from its kind's table in Const.
//
// The four kinds differ only in their numbers, element and kind, so each one is nothing but
// a first-tick hook over Enemy::setUp.
#include "game/battle/const.h"
#include "game/units/unit_base.h"

class Enemy : public UnitBase {
 public:
  // Abstract: scenes place one of the kinds below.
  ~Enemy() override = 0;

  float speed = 1;              // units per second
  float attackDamage = 1;       // damage of one hit
  float attackRateSeconds = 1;  // least game time between two hits
  float lastAttackTime = 0;     // game time of the last hit
  bool moving = true;           // walked this frame
  float range = 1;              // length of the look-ahead ray
  bool target = false;          // a blocker is within range ahead
  // Seconds after its wave starts at which the spawner releases this enemy. Set per enemy in
  // the scene; the code only reads it.
  float spawnTime = 0;
  float gemRate = 0;  // chance 0..1 of a gem drop on death
  int minGems = 0;    // smallest count of a drop
  int maxGems = 0;    // exclusive bound of the count of a drop

  // The tutorial holds its first enemy with these: a sure gem and no walking, then the
  // slime's own speed to let it go.
  void SetGemRate(float rate) { gemRate = rate; }
  void SetSpeed(float newSpeed) { speed = newSpeed; }

 protected:
  // The kind's first tick: statistics from its table, then element, kind and animator.
  template <class Table>
  void setUp(Const::Elements kindElement, Const::Units kind) {
    health = Table::maxHealth;
    maxHealth = Table::maxHealth;
    speed = Table::movementSpeed;
    attackDamage = Table::attackDamage;
    attackRateSeconds = Table::attackRateSeconds;
    range = Table::range;
    gemRate = Table::gemRate;
    minGems = Table::minGems;
    maxGems = Table::maxGems;
    element = kindElement;
    type = kind;
    findAnimator();
  }

 private:
  void findAnimator();
};

inline Enemy::~Enemy() = default;

class SlimeEnemy : public Enemy {
 public:
  void onFirstTick() override { setUp<Const::SlimeEnemy>(Const::Elements::normal, Const::Units::slime); }
};

class GoblinEnemy : public Enemy {
 public:
  void onFirstTick() override { setUp<Const::GoblinEnemy>(Const::Elements::normal, Const::Units::goblin); }
};

class EnragedGruntEnemy : public Enemy {
 public:
  void onFirstTick() override {
    setUp<Const::EnragedGruntEnemy>(Const::Elements::normal, Const::Units::enragedGrunt);
  }
};

// The only enemy with an element of its own: fire, so fire shots hurt it less.
class MushroomEnemy : public Enemy {
 public:
  void onFirstTick() override { setUp<Const::MushroomEnemy>(Const::Elements::fire, Const::Units::mushroom); }
};
