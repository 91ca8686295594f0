#include "game/battle/wave_spawner.h"

#include "game/units/enemy.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace {
const auto reg = engine::registerType<WaveSpawner>("WaveSpawner");
}  // namespace

void WaveSpawner::onFirstTick() {
  const auto& children = object().children();
  if (children.empty()) {
    // A wave the level does not use: the controller passes over its phase at once.
    setEnabled(false);
    return;
  }
  enemies.clear();
  for (auto it = children.rbegin(); it != children.rend(); ++it) enemies.emplace_back(*it);
  enemy = enemies.back();
  enemies.pop_back();
  engine::Log::write("First Enemy: " + enemy->name());
}

void WaveSpawner::SpawnEnemies() {
  startWaveTimer += world().deltaTime();

  engine::SceneObject* due = enemy.get();
  // An enemy destroyed since we took it up counts as released: if it was the last one the
  // wave is done, otherwise we go on with the next.
  if ((!due || due->activeSelf()) && enemies.empty()) {
    setEnabled(false);
    return;
  }
  if (due) {
    // Every child of a container is an enemy; a stray object without one has no release time
    // to wait for and goes out at once.
    const Enemy* e = due->getComponent<Enemy>();
    if (e && startWaveTimer < e->spawnTime) return;
    due->setActive(true);
  }
  if (!enemies.empty()) {
    enemy = enemies.back();
    enemies.pop_back();
  }
}
