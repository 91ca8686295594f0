#pragma once
// Enemy: the walking attacker of a lane. Waves place enemies inactive in their container;
// the wave spawner activates each one when its spawnTime has come on the wave's clock, and
// the enemy's first tick then takes its statistics from its kind's table in Const.
//
// Every frame an enemy looks `range` ahead toward the player's edge on the defenders' layer:
// with nothing there it walks, with a blocker there it stands and hits it at its rate. A
// frozen enemy stands too, but keeps hitting whatever it touches.
//
// The four kinds differ only in their numbers, element, kind and sound sources, so each one
// is nothing but a first-tick hook over Enemy::setUp. The boss derives from Enemy as well and
// brings its own frame tick; it keeps Enemy's kill (with its gem drop).
#include <memory>

#include "game/battle/const.h"
#include "game/units/unit_base.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/queries.h"

class Enemy : public UnitBase {
 public:
  // Abstract: scenes place one of the kinds below.
  ~Enemy() override = 0;

  // Dead: nothing. Otherwise status effects, the look ahead, walk or stand, and a hit when
  // the rate allows and a blocker is there.
  void onTick() override;

  float speed = 1;              // units per second
  float attackDamage = 1;       // damage of one hit
  float attackRateSeconds = 1;  // least game time between two hits
  float lastAttackTime = 0;     // game time of the last hit
  bool moving = true;           // walked this frame
  float range = 1;              // length of the look-ahead ray
  bool target = false;          // a blocker is within range ahead

 private:
  // The value the "Target" flag was last set to, and whether it was set on the animator in
  // `flagged` (see below). Kept beside `target`, in what would be padding: every frame
  // compares the two, and this way the comparison reads no line of its own.
  bool flaggedTarget = false;
  bool flagSet = false;

 public:
  // What the look ahead found last: an enemy held by a wizard checks that one box rather than
  // casting its ray again every frame, and one walking a clear lane knows how far it stays
  // clear while no defender comes or goes.
  engine::RayWatch blocker;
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
  // The kind's first tick: statistics from its table, then element, kind, animator and the
  // kind's shared death and hurt sources.
  template <class Table>
  void setUp(Const::Elements kindElement, Const::Units kind, const char* deathSource, const char* hurtSource) {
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
    findSources(deathSource, hurtSource);
  }

  // The three steps of the frame tick, each open to a kind to change.
  // Sets `target` (and the animator's "Target" flag) from a ray `range` ahead, toward the
  // player's edge, on the defenders' layer only. Anything there blocks, with health or not.
  virtual void LookForTarget();
  // Walks toward the player's edge at `speed`, in the enemy's own frame.
  virtual void Move();
  // Hits what the look-ahead ray finds, if it can take damage, and fires "Hit".
  virtual void Attack();
  // Log, gem drop, collider off and layer 0, dead, death sound, then gone at the frame's end.
  void Kill() override;

 private:
  void findAnimator();
  void findSources(const char* deathSource, const char* hurtSource);
  void DropGem();

  // LookForTarget's two halves: the answers the remembered look gives by itself (the usual
  // frame), inline; and the full way, kept out of line so that the usual frame pays for
  // nothing it does not do.
  bool lookAhead();
  [[gnu::noinline]] bool lookAheadInFull();
  // The full way for a root enemy at `origin` whose quick answers were just found wanting.
  [[gnu::noinline]] bool castAhead(engine::Vec3 origin);
  [[gnu::noinline]] void flagTarget();

  // The animator the "Target" flag was last set on (only compared, never followed), and with
  // it flagSet. The animator is only ever found in findAnimator(), which clears both; so while
  // the flag is set and the answer is the flagged one, the flag needs no look.
  const engine::Animator* flagged = nullptr;
  // The world's shared look down the lanes; empty until the first look ahead.
  std::shared_ptr<engine::LaneCache> lanes;
};

inline Enemy::~Enemy() = default;

class SlimeEnemy : public Enemy {
 public:
  void onFirstTick() override {
    setUp<Const::SlimeEnemy>(Const::Elements::normal, Const::Units::slime, "Slime Death Sound", "Slime Hurt Sound");
  }
};

class GoblinEnemy : public Enemy {
 public:
  void onFirstTick() override {
    setUp<Const::GoblinEnemy>(Const::Elements::normal, Const::Units::goblin, "Goblin Death", "Goblin Hurt");
  }
};

class EnragedGruntEnemy : public Enemy {
 public:
  void onFirstTick() override {
    setUp<Const::EnragedGruntEnemy>(Const::Elements::normal, Const::Units::enragedGrunt, "Grunt Death", "Grunt Hurt");
  }
};

// The only enemy with an element of its own: fire, so fire shots hurt it less.
class MushroomEnemy : public Enemy {
 public:
  void onFirstTick() override {
    setUp<Const::MushroomEnemy>(Const::Elements::fire, Const::Units::mushroom, "Mushroom Death", "Mushroom Hurt");
  }
};
