#pragma once
// UnitBase: the common data of everything on the field that has health and can die
// (enemies, towers, the Summoner). For now it only holds the unit's state; the elemental
// damage model, burning, freezing and the hurt and death sounds build on these fields.
//
// Each concrete unit fills health, element, kind, sources and animator in its first tick from
// its table in Const; until then health is +infinity so that nothing can kill a unit that
// has not been set up yet.
#include <limits>
#include <vector>

#include "game/battle/const.h"
#include "platform/assets/media.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
class AudioSource;
class Animator;
}  // namespace engine

class UnitBase : public engine::Component {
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

  float health = std::numeric_limits<float>::infinity();
  float maxHealth = std::numeric_limits<float>::infinity();
  bool dead = false;  // set by the kill; frame ticks of dead units do nothing
  Const::Elements element = Const::Elements::normal;  // the element the unit defends with
  Const::Units type = Const::Units::none;             // picks hurt/death sounds and particles
  bool burning = false;                                // true while burns is not empty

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
  bool frozen = false;
  float frozenCounter = 0;  // freeze time left, seconds

  // The animator of the child named "Sprite"; may be empty (the unit then runs unanimated).
  engine::ComponentRef<engine::Animator> animator;
};

inline UnitBase::~UnitBase() = default;
