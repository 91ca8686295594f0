#include "game/units/enemy.h"

#include "platform/assets/registry.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"

namespace {
// Only spawnTime is scene data; everything else comes from the tables in Const.
const auto regEnemy = engine::registerType<Enemy>("Enemy", engine::kAbstract)
                          .base("UnitBase")
                          .field("spawnTime", &Enemy::spawnTime);
const auto regSlime = engine::registerType<SlimeEnemy>("SlimeEnemy").base("Enemy");
const auto regGoblin = engine::registerType<GoblinEnemy>("GoblinEnemy").base("Enemy");
const auto regGrunt = engine::registerType<EnragedGruntEnemy>("EnragedGruntEnemy").base("Enemy");
const auto regMushroom = engine::registerType<MushroomEnemy>("MushroomEnemy").base("Enemy");
}  // namespace

void Enemy::findAnimator() {
  // A missing "Sprite" child or animator leaves the enemy unanimated; nothing else depends
  // on it.
  animator.reset();
  if (engine::SceneObject* sprite = object().findChild("Sprite"))
    animator = engine::ComponentRef<engine::Animator>(sprite->getComponent<engine::Animator>());
}
