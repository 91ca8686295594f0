#include "game/units/enemy.h"

#include "game/battle/gem.h"
#include "game/units/own_axes.h"
#include "game/units/sound_source.h"
#include "platform/assets/registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"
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

// Enemies walk toward the player's edge and only ever look that way, at the defenders.
constexpr engine::Vec3 kAhead{0, 0, -1};
constexpr engine::LayerMask kDefenders = 1u << 10;
// How far past its range a walking enemy's ray looks when it is cast, so that the next second
// or so of walking (while no defender comes or goes) needs no cast at all.
constexpr float kLookAhead = 1.0f;

// What raycast(w, origin, kAhead, range, kDefenders) hits, as its collider (null for nothing,
// or a nearest box without an owner). The look ahead has just had its lane looked down since
// the last change, as a rule: the lane then answers with the raycast's own box tests over the
// few boxes it holds, where the raycast walks the cells. `lane` is the look's.
engine::BoxCollider* hitAhead(engine::World& w, engine::LaneCache* lanes, int lane, engine::Vec3 origin, float range) {
  if (lanes) {
    engine::LaneCache::Found found;
    switch (lanes->cast(w.physics(), origin, kAhead, range, kDefenders, found, lane, nullptr, false)) {
      case engine::LaneCache::Answer::kHit: return static_cast<engine::BoxCollider*>(found.user);
      case engine::LaneCache::Answer::kMiss: return nullptr;
      case engine::LaneCache::Answer::kNotALane: break;  // or a lane due a look: cast the ray
    }
  }
  const auto hit = engine::raycast(w, origin, kAhead, range, kDefenders);
  return hit ? hit->collider : nullptr;
}
}  // namespace

void Enemy::findAnimator() {
  // A missing "Sprite" child or animator leaves the enemy unanimated; nothing else depends
  // on it.
  animator.reset();
  flagged = nullptr;  // whatever animator is found gets its flag set afresh
  flagSet = false;
  if (engine::SceneObject* sprite = object().findChild("Sprite"))
    animator = engine::ComponentRef<engine::Animator>(sprite->getComponent<engine::Animator>());
}

void Enemy::findSources(const char* deathSource, const char* hurtSource) {
  death = findSoundSource(world(), deathSource);
  hurt = findSoundSource(world(), hurtSource);
}

void Enemy::onTick() {
  if (dead) return;
  UpdateEffects();
  // A burn tick above may have killed us; the rest of this frame still runs, as it always has.
  LookForTarget();
  // Which enemies are frozen, held or due a hit is the field's doing, enemy after enemy, and the
  // processor guesses wrong at a test of such data more often than not. So whether an enemy
  // stands is one test of both flags together; and the hit asks about the blocker first: a
  // walker has none, which the test just made already told, so only a held enemy comes to the
  // clock, whose answer is mostly "not yet" (a walker's would mostly be "long since").
  moving = !(frozen | target);
  if (moving) Move();
  // Freezing stops the feet, not the fists.
  const float now = world().time();
  if (target && now - lastAttackTime >= attackRateSeconds) {
    lastAttackTime = now;
    Attack();
  }
}

void Enemy::LookForTarget() {
  target = lookAhead();
  // Nothing but this sets the flag, and setting it to what it already is changes nothing: only
  // a new value (or a new animator) is worth the name lookup.
  if (target != flaggedTarget || !flagSet) flagTarget();
}

inline bool Enemy::lookAhead() {
  using namespace engine::ray_watch_detail;
  // No test of `lanes` first: before the first look the watch holds no answer (its mask is
  // none), which the physics world's answer below says by itself, so only the usual frame's
  // lines of the enemy are read (the lanes are asked only once something has changed). The
  // physics world is asked before the position is read, so its call has little to keep.
  const Since since = sinceAnswered(world().physics(), lanes, blocker, kDefenders);
  // An enemy at the root of the scene (as the field's own are) reads its position straight
  // off its transform; one under a wave's container takes the full way, which gives the same
  // quick answers after the walk up the chain.
  const engine::Transform& t = transform();
  if (t.parent()) return lookAheadInFull();
  const engine::Vec3 origin = t.localPosition();
  const Known known = knownAnswer(since, blocker, origin, kAhead, range);
  if (known != Known::kAsk) return known == Known::kFound;
  return castAhead(origin);
}

bool Enemy::lookAheadInFull() {
  if (!lanes) lanes = engine::laneCacheOf(world());
  return engine::raycastFinds(world().physics(), *lanes, blocker, transform().position(), kAhead, range, kDefenders,
                              kLookAhead);
}

bool Enemy::castAhead(engine::Vec3 origin) {
  // The quick answers were just asked for and gave none: straight to the full way.
  if (!lanes) lanes = engine::laneCacheOf(world());
  return engine::ray_watch_detail::watchedFinds(world().physics(), lanes.get(), blocker, origin, kAhead, range,
                                                kDefenders, kLookAhead);
}

void Enemy::flagTarget() {
  engine::Animator* a = animator.get();
  if (a && (a != flagged || target != flaggedTarget)) {
    a->setBool("Target", target);
    flagged = a;
    flagSet = true;
    flaggedTarget = target;
  }
}

void Enemy::Move() { stepOwnAxes(transform(), {0, 0, -speed * world().deltaTime()}); }

void Enemy::Attack() {
  // The attack time is spent even when this finds nothing that can be hurt (a bare collider
  // on the defenders' layer): such a blocker holds an enemy for good.
  engine::BoxCollider* hit = hitAhead(world(), lanes.get(), blocker.lane, transform().position(), range);
  if (!hit) return;
  IHealth* victim = hit->object().getComponent<IHealth>();
  if (!victim) return;
  victim->DealDamage(attackDamage, element, true);
  if (engine::Animator* a = animator.get()) a->setTrigger("Hit");
}

void Enemy::Kill() {
  logDeath();
  DropGem();
  if (auto* collider = getComponent<engine::BoxCollider>()) collider->setEnabled(false);
  object().setLayer(0);
  dead = true;
  PlayDeathSound();
  world().destroy(&object());
}

void Enemy::DropGem() {
  if (world().random().range(0.0f, 1.0f) > gemRate) return;
  // At the root of the scene, never under the wave container: the container counts its
  // children to know when the wave is over.
  engine::SceneObject* gem = world().instantiate(world().loadTemplate("Prefabs/Tappables/Gem"),
                                                 transform().position(), engine::Quat{});
  const int count = world().random().range(minGems, maxGems);
  if (Gem* g = gem ? gem->getComponent<Gem>() : nullptr) g->SetGemCount(count);
}
