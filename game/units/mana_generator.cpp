#include "game/units/mana_generator.h"

#include "game/battle/level_main.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<ManaGenerator>("ManaGenerator").base("Tower");
}  // namespace

void ManaGenerator::onFirstTick() {
  engine::SceneObject* holder = world().findWithTag("LevelMain");
  levelMain = engine::ComponentRef<LevelMain>(holder ? holder->getComponent<LevelMain>() : nullptr);
  health = Const::ManaGenerator::maxHealth;
  maxHealth = Const::ManaGenerator::maxHealth;
  element = Const::Elements::normal;
  type = Const::Units::manaGen;
  death = sourceNamed("Mana generator death");
  PushEnemies();
}

void ManaGenerator::onTick() {
  if (dead) return;
  UpdateEffects();
  if (frozen) return;
  // Stamps start at 0, so the first grant comes once game time since the app started has
  // reached the rate, however late the generator was placed.
  if (world().time() - lastManaGrant >= Const::ManaGenerator::manaGrantRate) {
    lastManaGrant = world().time();
    if (LevelMain* level = levelMain.get()) level->AddCurrentMana(Const::ManaGenerator::manaGrantAmount);
    engine::Log::write("Added mana via generator");
  }
}
