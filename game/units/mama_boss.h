#pragma once
// MamaBoss: the single enemy of a level's boss wave. It never walks or melees; every
// Const::MamaBoss::attackCooldown seconds it performs the next attack of a fixed cycle of
// six: summon, cast, summon, summon, cast, stomp. A summon drops two mushroom minions in
// front of it, a cast sends a projectile down one of the two lanes beside it, and a stomp
// jumps it to another marker (BossJump) and sends a ground crack toward the player's edge
// as it lands.
//
// It dies like any enemy (Enemy's kill). Destroying it takes its pending crack and stomp
// sound with it; minions, projectiles and cracks already out live on.
#include "game/units/enemy.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace engine {
class Template;
class AudioSource;
struct AudioClip;
}  // namespace engine

class MamaBoss : public Enemy {
 public:
  float countDown = Const::MamaBoss::attackCooldown;  // seconds to the next attack
  int phase = 0;                                      // next attack of the cycle, 0..5
  const engine::Template* crackTemplate = nullptr;       // loaded at the first tick; may be null
  const engine::Template* projectileTemplate = nullptr;  // likewise
  const engine::Template* minion = nullptr;              // likewise
  engine::ComponentRef<engine::AudioSource> stomp;       // "Mama Boss Stomp"; may be empty
  const engine::AudioClip* stompAttack = nullptr;        // scene data; may be null

  // Table values, templates, animator, kind, the entrance laugh, then the sources.
  void onFirstTick() override;
  // The attack countdown; replaces the walking enemy's tick (no effects, no walking).
  void onTick() override;

 protected:
  void SummonAttack();
  void CastAttack();
  void StompAttack();
  // Reached only through the delayed call of that name that a stomp schedules.
  void SpawnCrack();

 private:
  // Plays the stomp just before the boss lands.
  engine::Routine waiter();
  void performAttack();
};
