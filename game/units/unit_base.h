#pragma once
// UnitBase: everything on the field that has health and can die (enemies, towers, the
// Summoner). It owns the elemental damage model (the pair of defending and attacking element
// picks a normal, weak or strong hit, with its multiplier, log line, flash and hit effect),
// the heal cap, burning and freezing, and the hurt and death sounds by unit kind.
//
// A unit dies once: after its kill, DealDamage does nothing at all, so a second shot in the
// same contact pass or a burn tick cannot kill it again, drop a second gem or count a second
// lost tower.
//
// Each concrete unit fills health, element, kind, sources and animator in its first tick from
// its table in Const; until then health is +infinity so that nothing can kill a unit that
// has not been set up yet.
#include <cstddef>
#include <limits>
#include <vector>

#include "game/battle/const.h"
#include "game/units/unit_interfaces.h"
#include "platform/assets/media.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class AudioSource;
class Animator;
}  // namespace engine
class HurtAnimation;

class UnitBase : public engine::Component, public IHealth, public IBurn, public IFreeze {
 public:
  // One burn stack. A unit may carry any number of them; each ticks on its own rate.
  struct BurnEffect {
    float burnCounter = 0;   // remaining duration
    float damage = 0;        // damage of each of this stack's ticks
    float burnRate = 0;      // least game time between two ticks
    float lastBurnTime = 0;  // game time of the last tick; 0 when applied
  };

  // Abstract: only the concrete kinds go on scene objects.
  ~UnitBase() override = 0;

  // The fields every frame tick reads (health, status, death) are declared at the end of the
  // class, see there.

  // Sources are shared scene objects found by name, so all units of a kind share them
  // (which is what keeps a crowd of slimes from drowning the mix). May be empty.
  engine::ComponentRef<engine::AudioSource> hurt;
  engine::ComponentRef<engine::AudioSource> death;
  engine::ComponentRef<engine::AudioSource> attack;
  // Clips come from the unit's template; the code never writes them. May be null.
  const engine::AudioClip* attackSound = nullptr;
  std::vector<const engine::AudioClip*> hurtSoundArray;
  const engine::AudioClip* hurtSound = nullptr;
  const engine::AudioClip* deathsound = nullptr;
  std::vector<const engine::AudioClip*> deathSoundArray;

  std::vector<BurnEffect> burns;  // in order of application

  // The animator of the child named "Sprite"; may be empty (the unit then runs unanimated).
  engine::ComponentRef<engine::Animator> animator;

  // --- Interfaces (implemented once here, never overridden) -----------------------------
  void DealDamage(float amount, Const::Elements element, bool playEffect) final;
  void ApplyBurn(float duration, float damage, float rate) final;
  bool isBurning() final { return burning; }
  void ApplyFreeze(float duration) final;
  bool isFrozen() final { return frozen; }

  // --- Sounds (public: wizards play their attack sound through PlaySound) ---------------
  // Pitch uniform in [low, high], clip set, played once over whatever the source plays.
  void PlaySound(engine::AudioSource* source, const engine::AudioClip* sound, float lowPitchRange,
                 float highPitchRange);
  // As PlaySound, but plays only while neither `source` nor this unit's death source sounds.
  void PlaySoundSpamReduce(engine::AudioSource* source, const engine::AudioClip* sound, float lowPitchRange,
                           float highPitchRange);
  void PlaySoundArray(engine::AudioSource* source, const std::vector<const engine::AudioClip*>& sounds);

  // The HurtAnimation on the unit's own object (null when there is none), the one
  // getComponent finds: looked up at the first hit and kept. An object only ever gains
  // components while it lives, so one found stays the first; a miss is asked again only
  // once the object has gained some.
  HurtAnimation* ownHurtAnimation();

 protected:
  // Frame ticks of the concrete units call this first, while not dead: freeze, then burn.
  void UpdateEffects() {  // inline: every unit calls it every frame, and mostly it does nothing
    if (frozen) Freeze();
    if (burning) Burn();
  }
  void Freeze();
  void Burn();

  virtual void TookWeakDamage(float amount, bool playEffect);
  virtual void TookStrongDamage(float amount, bool playEffect);
  virtual void TookVeryStrongDamage(float amount, bool playEffect);
  virtual void TookNormalDamage(float amount, bool playEffect);
  virtual void Kill();
  // Logs "<name> Died.", the line every kill opens with.
  void logDeath();

  void PlayDeathSound();
  void PlayHurtSound();

 private:
  HurtAnimation* hurtAnimation_ = nullptr;
  std::size_t componentsSeen_ = 0;  // the object's component count at the last lookup

 public:
  // Last, so that they sit on one cache line with the first fields of the unit's kind: every
  // frame tick reads these (dead, frozen, burning) and then the kind's own, while the sources,
  // clips and lists above are only read on a hit or a death. Each field of the tick's lines
  // is one more line fetched per unit per frame, and a frame walks through about a hundred
  // units. Floats and enums first, the flags after them: no padding in between.
  float health = std::numeric_limits<float>::infinity();
  float maxHealth = std::numeric_limits<float>::infinity();
  Const::Elements element = Const::Elements::normal;  // the element the unit defends with
  Const::Units type = Const::Units::none;             // picks hurt/death sounds and particles
  float frozenCounter = 0;                            // freeze time left, seconds
  bool dead = false;     // set by the kill; frame ticks of dead units do nothing
  bool burning = false;  // true while burns is not empty
  bool frozen = false;
};

inline UnitBase::~UnitBase() = default;
