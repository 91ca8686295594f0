#include "game/units/unit_base.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "game/effects/hurt_animation.h"
#include "platform/assets/registry.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"

namespace {
// Abstract: a scene names a kind ("SlimeEnemy"), never the base. The clips are template data:
// each kind's template says what it sounds like.
const auto reg = engine::registerType<UnitBase>("UnitBase", engine::kAbstract)
                     .field("attackSound", &UnitBase::attackSound)
                     .field("hurtSound", &UnitBase::hurtSound)
                     .field("deathsound", &UnitBase::deathsound)
                     .field("hurtSoundArray", &UnitBase::hurtSoundArray)
                     .field("deathSoundArray", &UnitBase::deathSoundArray);

using Elements = Const::Elements;
using Units = Const::Units;

// How a hit of one element lands on a unit of another.
enum class HitKind { normal, weak, strong, veryStrong, none };

HitKind resolve(Elements defender, Elements attacker) {
  switch (defender) {
    case Elements::normal:
    case Elements::arcane:
    case Elements::ice:
      return HitKind::normal;
    case Elements::fire:
      if (attacker == Elements::water) return HitKind::strong;
      if (attacker == Elements::fire) return HitKind::weak;
      return HitKind::normal;
    case Elements::lightning:
      if (attacker == Elements::water || attacker == Elements::fire) return HitKind::weak;
      return HitKind::normal;
    case Elements::water:
    case Elements::undead:
      return HitKind::none;
  }
  return HitKind::none;  // an element no table knows: the hit does not land
}

// What the damage model spawns where a unit stands: hit effects and death particles.
enum class Spawn { none, weakHit, strongHit, veryStrongHit, puff, manaGenExplosion, count };

constexpr const char* kSpawnPaths[] = {nullptr,
                                       "Prefabs/Effects/WeakHit",
                                       "Prefabs/Effects/StrongHit",
                                       "Prefabs/Effects/VeryStrongHit",
                                       "Prefabs/Particles/Puff",
                                       "Prefabs/Particles/ManaGenExplosionParticle"};
static_assert(std::size(kSpawnPaths) == static_cast<std::size_t>(Spawn::count));

// Every death and every weak or strong hit spawns one of these, and finding a template by its
// path searches the world's table of them by string: over a thousand instructions a time. A
// loaded template stays where it is for the life of its world, so each is found once per
// world and kept, with the world's serial (never reused, unlike its address) to tell it from
// another world's. A path that found nothing is asked again each time, as before (the miss is
// reported once either way).
const engine::Template* templateFor(engine::World& world, Spawn what) {
  struct Known {
    std::uint64_t world = 0;
    const engine::Template* tmpl = nullptr;
  };
  thread_local Known known[static_cast<std::size_t>(Spawn::count)];
  Known& k = known[static_cast<std::size_t>(what)];
  if (k.tmpl && k.world == world.serial()) return k.tmpl;
  k = {world.serial(), world.loadTemplate(kSpawnPaths[static_cast<std::size_t>(what)])};
  return k.tmpl;
}

// Effects and particles are created where the unit stands, unrotated, and remove themselves.
void spawnAt(engine::World& world, Spawn what, engine::Vec3 position) {
  if (const engine::Template* tmpl = templateFor(world, what)) world.instantiate(tmpl, position, engine::Quat{});
}

// What the four damage operations differ in.
struct HitStyle {
  std::string_view logText;  // with its length, so a hit line measures nothing
  engine::Color flash;
  Spawn effect;  // none: no hit effect
};

constexpr HitStyle kNormal{"Took damage: ", {1, 0.92156863f, 0.015686275f, 1}, Spawn::none};
constexpr HitStyle kWeak{"Took less damage: ", {0, 0.5f, 1, 1}, Spawn::weakHit};
constexpr HitStyle kStrong{"Took more damage: ", {1, 0.5f, 0, 1}, Spawn::strongHit};
constexpr HitStyle kVeryStrong{"Took lots more damage: ", {1, 0, 0, 1}, Spawn::veryStrongHit};

void takeHit(UnitBase& unit, float reduction, const HitStyle& style, bool playEffect) {
  unit.health = unit.health - reduction;
  // Built in one buffer, kept between hits: every hit of the battle writes this line.
  thread_local engine::LogLine line;
  line.clear().text(unit.object().name()).text(style.logText).number(reduction);
  engine::Log::write(line.text(" Total health: ").number(unit.health).view());
  if (!playEffect) return;
  // A unit without a HurtAnimation just does not flash; the rest of the hit still happens.
  if (HurtAnimation* hurtAnimation = unit.ownHurtAnimation()) hurtAnimation->setFlashing(true, style.flash);
  if (style.effect != Spawn::none) spawnAt(unit.world(), style.effect, unit.transform().position());
}

bool isPlaying(const engine::ComponentRef<engine::AudioSource>& source) {
  const engine::AudioSource* s = source.get();
  return s && s->isPlaying();
}
}  // namespace

// --- Damage --------------------------------------------------------------------------------

void UnitBase::DealDamage(float amount, Const::Elements attacker, bool playEffect) {
  // A unit that has died is on its way out this frame; anything still reaching it (a second
  // shot in the same contact pass, a burn tick) must not kill it twice, drop a second gem or
  // count a second lost tower.
  if (dead) return;
  switch (resolve(element, attacker)) {
    case HitKind::normal: TookNormalDamage(amount, playEffect); break;
    case HitKind::weak: TookWeakDamage(amount, playEffect); break;
    case HitKind::strong: TookStrongDamage(amount, playEffect); break;
    case HitKind::veryStrong: TookVeryStrongDamage(amount, playEffect); break;
    case HitKind::none: break;
  }
  if (!(health > 0)) Kill();
  if (health >= maxHealth) health = maxHealth;  // what caps a heal
  PlayHurtSound();
}

void UnitBase::TookNormalDamage(float amount, bool playEffect) { takeHit(*this, amount, kNormal, playEffect); }

void UnitBase::TookWeakDamage(float amount, bool playEffect) {
  takeHit(*this, Const::Elemental::weakMultiplier * amount, kWeak, playEffect);
}

void UnitBase::TookStrongDamage(float amount, bool playEffect) {
  takeHit(*this, Const::Elemental::strongMultiplier * amount, kStrong, playEffect);
}

void UnitBase::TookVeryStrongDamage(float amount, bool playEffect) {
  takeHit(*this, Const::Elemental::veryStrongMultiplier * amount, kVeryStrong, playEffect);
}

void UnitBase::logDeath() {
  // In a buffer kept between deaths, as the hit lines are: a name and " Died." outgrow the
  // short-string room, so building the line afresh would allocate for every kill.
  thread_local engine::LogLine line;
  engine::Log::write(line.clear().text(object().name()).text(" Died.").view());
}

void UnitBase::Kill() {
  logDeath();
  if (auto* collider = getComponent<engine::BoxCollider>()) collider->setEnabled(false);
  // Off layers 8 and 10 at once, so no ray looking for a target finds the dead.
  object().setLayer(0);
  dead = true;
  world().destroy(&object());
  PlayDeathSound();
}

HurtAnimation* UnitBase::ownHurtAnimation() {
  const std::size_t count = object().components().size();
  if (!hurtAnimation_ && count != componentsSeen_) {
    hurtAnimation_ = getComponent<HurtAnimation>();
    componentsSeen_ = count;
  }
  return hurtAnimation_;
}

// --- Sounds --------------------------------------------------------------------------------

void UnitBase::PlayHurtSound() {
  switch (type) {
    case Units::slime:
    case Units::goblin:
    case Units::enragedGrunt:
    case Units::mushroom:
    case Units::Summoner:
      PlaySoundSpamReduce(hurt.get(), hurtSound, 0.95f, 1.05f);
      break;
    case Units::MamaBoss:
      // The boss is hit far more often than anything else; a wider pitch keeps it from droning.
      PlaySoundSpamReduce(hurt.get(), hurtSound, 0.8f, 1.2f);
      break;
    default:
      break;  // towers and generators are hurt in silence
  }
}

void UnitBase::PlayDeathSound() {
  const engine::Vec3 position = transform().position();
  switch (type) {
    case Units::arcane:
    case Units::fire:
    case Units::ice:
    case Units::lightning:
      PlaySound(death.get(), deathsound, 1, 1);
      spawnAt(world(), Spawn::puff, position);
      break;
    case Units::slime:
    case Units::goblin:
    case Units::enragedGrunt:
    case Units::mushroom:
      PlaySound(death.get(), deathsound, 0.95f, 1.05f);
      spawnAt(world(), Spawn::puff, position);
      break;
    case Units::manaGen:
      PlaySound(death.get(), deathsound, 1, 1);
      spawnAt(world(), Spawn::manaGenExplosion, position);
      break;
    case Units::MamaBoss:
      PlaySound(death.get(), deathsound, 0.95f, 1.05f);
      break;
    case Units::Summoner:
      PlaySound(death.get(), deathsound, 1, 1);
      break;
    default:
      break;
  }
}

void UnitBase::PlaySound(engine::AudioSource* source, const engine::AudioClip* sound, float lowPitchRange,
                         float highPitchRange) {
  if (!source) return;  // its scene object is missing: this sound is simply not heard
  source->setPitch(world().random().range(lowPitchRange, highPitchRange));
  source->setClip(sound);
  source->playOneShot(sound);
}

void UnitBase::PlaySoundSpamReduce(engine::AudioSource* source, const engine::AudioClip* sound, float lowPitchRange,
                                   float highPitchRange) {
  if (!source) return;
  source->setPitch(world().random().range(lowPitchRange, highPitchRange));
  source->setClip(sound);
  // Sources are shared per kind: while one slime groans, the next one keeps quiet, and a unit
  // whose death sound has just started does not groan over it.
  if (source->isPlaying() || isPlaying(death)) return;
  source->playOneShot(sound);
}

void UnitBase::PlaySoundArray(engine::AudioSource* source, const std::vector<const engine::AudioClip*>& sounds) {
  if (!source || sounds.empty()) return;
  const engine::AudioClip* sound = sounds[world().random().range(0, static_cast<int>(sounds.size()))];
  source->setClip(sound);
  if (source->isPlaying() || isPlaying(death)) return;
  source->playOneShot(sound);
}

// --- Status effects ------------------------------------------------------------------------

void UnitBase::ApplyFreeze(float duration) {
  frozen = true;
  frozenCounter = duration;  // a new freeze replaces what was left, it does not add to it
}

void UnitBase::ApplyBurn(float duration, float damage, float rate) {
  burns.push_back(BurnEffect{duration, damage, rate, 0});
  burning = true;
}

void UnitBase::Freeze() {
  frozenCounter = frozenCounter - world().deltaTime();
  if (frozenCounter <= 0) frozen = false;
}

void UnitBase::Burn() {
  const float now = world().time();
  const float delta = world().deltaTime();
  float total = 0;
  std::vector<std::size_t> expired;
  for (std::size_t i = 0; i < burns.size(); ++i) {
    BurnEffect& stack = burns[i];
    if (now - stack.lastBurnTime < stack.burnRate) continue;
    total = total + stack.damage;
    // One frame's delta per tick, not the time since the last tick: stacks outlive their
    // nominal duration by design.
    stack.burnCounter = stack.burnCounter - delta;
    if (stack.burnCounter <= 0)
      expired.push_back(i);
    else
      stack.lastBurnTime = now;
  }
  // However many stacks a unit carries, one frame of fire hurts at most this much.
  if (total > Const::FireWizard::maxEffectDamage) total = Const::FireWizard::maxEffectDamage;
  if (total != 0) {
    DealDamage(total, Elements::fire, false);
    engine::Log::write("burns count: " + std::to_string(burns.size()));
  }
  for (auto it = expired.rbegin(); it != expired.rend(); ++it) burns.erase(burns.begin() + static_cast<std::ptrdiff_t>(*it));
  if (burns.empty()) burning = false;
}
