#include "game/units/mama_boss.h"

#include "game/units/boss_jump.h"
#include "game/units/sound_source.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"

namespace {
const auto reg = engine::registerType<MamaBoss>("MamaBoss")
                     .base("Enemy")
                     .field("stompAttack", &MamaBoss::stompAttack);

// Left of the boss for 0, right for 1: the boss stands between two lanes.
float laneOffset(engine::World& world) { return world.random().range(0, 2) == 1 ? 0.5f : -0.5f; }
}  // namespace

void MamaBoss::onFirstTick() {
  health = Const::MamaBoss::maxHealth;
  maxHealth = Const::MamaBoss::maxHealth;
  element = Const::Elements::normal;
  crackTemplate = world().loadTemplate("Prefabs/Projectiles/GroundCrack");
  projectileTemplate = world().loadTemplate("Prefabs/Projectiles/MamaProjectile");
  minion = world().loadTemplate("Prefabs/Enemies/MushroomEnemy");
  animator.reset();
  if (engine::SceneObject* sprite = object().findChild("Sprite"))
    animator = engine::ComponentRef<engine::Animator>(sprite->getComponent<engine::Animator>());
  type = Const::Units::MamaBoss;
  if (auto laugh = findSoundSource(world(), "Mama Boss Laugh")) laugh->play();
  death = findSoundSource(world(), "Mama Boss Death");
  hurt = findSoundSource(world(), "Mama Boss Hurt");
  attack = findSoundSource(world(), "Mama Boss Projectile");
  stomp = findSoundSource(world(), "Mama Boss Stomp");
}

void MamaBoss::onTick() {
  if (dead) return;
  countDown -= world().deltaTime();
  if (countDown > 0) return;
  // A long frame does not bring the next attack forward.
  countDown = Const::MamaBoss::attackCooldown;
  performAttack();
}

void MamaBoss::performAttack() {
  switch (phase) {
    case 0:
    case 2:
    case 3:
      SummonAttack();
      break;
    case 1:
    case 4:
      CastAttack();
      break;
    default:
      StompAttack();
      break;
  }
  phase = phase >= 5 ? 0 : phase + 1;
}

void MamaBoss::SummonAttack() {
  if (auto summon = findSoundSource(world(), "Mama Boss Minion Summon")) summon->play();
  engine::Log::write("Mama Summoning");
  // Minions go to the top of the scene, not into the boss wave's container, so they do not
  // hold back the victory.
  world().instantiate(minion, transform().position() + engine::Vec3{-0.5f, -0.5f, -1.5f});
  world().instantiate(minion, transform().position() + engine::Vec3{0.5f, -0.5f, -1.5f});
  if (animator) animator->setTrigger("Summon");
}

void MamaBoss::CastAttack() {
  engine::Log::write("Mama Casting");
  const float dx = laneOffset(world());
  world().instantiate(projectileTemplate, transform().position() + engine::Vec3{dx, -0.5f, -0.5f});
  if (animator) animator->setTrigger("Shoot");
  if (attack) attack->playOneShot(attackSound);
}

void MamaBoss::StompAttack() {
  engine::Log::write("Mama Stomping");
  if (auto* jump = getComponent<BossJump>()) jump->RandomJump();
  world().invokeLater(this, "SpawnCrack", Const::MamaBoss::jumpTime, [this] { SpawnCrack(); });
  if (animator) animator->setTrigger("Jump");
  world().startRoutine(this, waiter());
}

void MamaBoss::SpawnCrack() {
  // The engine drops a dead boss's delayed calls when it removes the object; this covers a
  // boss killed earlier in the very frame the crack was due.
  if (object().isDestroyed()) return;
  const float dx = laneOffset(world());
  world().instantiate(crackTemplate, transform().position() + engine::Vec3{dx, -0.5f, -0.5f});
}

engine::Routine MamaBoss::waiter() {
  co_await engine::wait(world(), 0.8f);
  if (object().isDestroyed()) co_return;  // killed in this frame, before the timers ran
  if (stomp) stomp->playOneShot(stompAttack);
}
