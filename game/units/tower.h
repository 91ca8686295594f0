#pragma once
// Tower: a unit the player places on a cell. It looks along its lane and acts at a fixed
// rate; the kinds say what "looking" and "acting" mean (shooting, healing). Towers are created
// unrotated, so forward is +z, toward the far end where the enemies come from.
//
// Every kind's first tick takes its numbers from its Const table, finds its shared audio
// sources by object name and pushes back the enemies standing on its cell (PushEnemies).
#include <memory>
#include <string_view>

#include "game/battle/const.h"
#include "game/units/unit_base.h"
#include "platform/core/ref.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/queries.h"

namespace engine {
class Template;
}

class Tower : public UnitBase {
 public:
  // Abstract: a template names one of the kinds.
  ~Tower() override = 0;

  // Frame tick of the four attack wizards and the healer: effects, target search, and the
  // action when a target is in sight, not frozen and the rate allows it.
  void onTick() override;

 private:
  // Declared ahead of the numbers below so that everything an empty lane's frame reads of the
  // wizard itself (the lanes' look, what it sighted, its range, its target) shares one cache
  // line: the frame reads the wizard's first lines for the effects, and each line more is a
  // wait. This is lanes_ below, as that frame reads it: without the count beside it.
  engine::LaneCache* laneLook_ = nullptr;

 protected:
  // What the target search found last (see engine::LaneWatch): while it is still in sight, one
  // box test answers the search; otherwise the lane's shared look does, without a walk down
  // the lane of its own.
  engine::LaneWatch sighted;

 public:
  float attackRateSeconds = 1;  // least game time between two actions
  float range = 1;              // reach of the target search
  bool target = false;          // result of the last target search
  float lastAttackTime = 0;     // game time of the last action

 protected:
  // Attack wizards: a ray along forward, on the enemies' layer only.
  virtual void LookForTarget();
  // The world's shared look down the lanes, for this tower's rays and its kinds'.
  engine::LaneCache& lanes();
  // Logs "PewPew?"; every kind brings its own.
  virtual void Defend();
  // The base kill, then the lost-tower count goes up.
  void Kill() override;
  // Once, from the first tick: pushes the enemies on this cell up the lane when a push-back
  // marker collider is there too.
  void PushEnemies();

  // Shared by the kinds' first ticks.
  template <class Table>
  void takeStats(Const::Elements kindElement, Const::Units kind) {
    health = Table::maxHealth;
    maxHealth = Table::maxHealth;
    attackRateSeconds = Table::attackRateSeconds;
    range = Table::range;
    element = kindElement;
    type = kind;
  }
  // The shared audio source on the active scene object of that name; empty when there is
  // none (that sound is then skipped).
  engine::ComponentRef<engine::AudioSource> sourceNamed(std::string_view objectName) const;
  // The animator of the child "Sprite"; empty when there is none.
  void findAnimator();
  // The attack wizards' Defend: the shot, the attack sound, the "Shoot" trigger.
  void Shoot(const engine::Template* shot);

 private:
  // LookForTarget's full way, kept out of line so that the usual frame pays for nothing else.
  [[gnu::noinline]] bool lookInFull();
  std::shared_ptr<engine::LaneCache> lanes_;  // empty until the first search (laneLook_ null till then)
};

inline Tower::~Tower() = default;
