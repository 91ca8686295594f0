/*
 * Overrides the Enemy on its own object once, if there is one.
 */
#include "game/tutorial/first_enemy_hold.h"

#include "game/units/enemy.h"
#include "platform/core/scene_object.h"

void FirstEnemyHold::onFirstTick() {
  if (auto* enemy = getComponent<Enemy>()) {
    enemy->SetGemRate(1);
    enemy->SetSpeed(0);
  }
}
