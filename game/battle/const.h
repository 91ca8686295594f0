#pragma once
// Every balance number of the game, in one place. Nothing else in the game hard-codes a
// number that a designer would tune: units, projectiles, the level, the HUD, the player store
// and the shop all read theirs here. All levels share these tables; what differs between
// levels is only which enemies a scene places and when they are released.
//
// Integer values that feed float arithmetic (mana costs, maxMana, manaPerSecond) stay
// integers here; readers convert them where they use them.
#include <cstdint>

struct Const {
  Const() = delete;

  struct ArcaneWizard {
    static constexpr float maxHealth = 100;
    static constexpr float attackDamage = 20;
    static constexpr float attackRateSeconds = 1;
    static constexpr float projectileSpeed = 10;
    static constexpr float range = 7;
    static constexpr int manaCost = 20;
  };

  struct FireWizard {
    static constexpr float maxHealth = 150;
    static constexpr float attackDamage = 30;
    static constexpr float attackRateSeconds = 2;
    static constexpr float projectileSpeed = 15;
    static constexpr float range = 5;
    static constexpr float effectDuration = 5;     // starting counter of one burn stack
    static constexpr float effectDamage = 1;       // damage of one burn stack per tick
    static constexpr float maxEffectDamage = 10;   // cap on one frame's summed burn damage
    static constexpr float effectRateSeconds = 1;  // seconds between two ticks of one stack
    static constexpr int manaCost = 30;
  };

  struct IceWizard {
    static constexpr float maxHealth = 200;
    static constexpr float attackDamage = 5;
    static constexpr float attackRateSeconds = 8;
    static constexpr float projectileSpeed = 10;
    static constexpr float range = 7;
    static constexpr float effectDuration = 5;  // freeze time, and how long an ice wall stands
    static constexpr float wallHealth = 50;
    static constexpr int manaCost = 40;
  };

  struct LightningWizard {
    static constexpr float maxHealth = 75;
    static constexpr float attackDamage = 75;
    static constexpr float attackRateSeconds = 5;
    static constexpr float projectileSpeed = 20;
    static constexpr float range = 10;
    static constexpr int manaCost = 35;
    static constexpr float chainRange = 5;  // side of the search cube, not its half-extent
    static constexpr float chainDamage = 5;
    static constexpr int chainCount = 3;
  };

  struct HealWizard {
    static constexpr float maxHealth = 100;
    // Negative on purpose: a heal is an ordinary damage call that adds health.
    static constexpr float attackDamage = -20;
    static constexpr float attackRateSeconds = 8;
    static constexpr float range = 10;
    static constexpr int manaCost = 30;
  };

  // The four ordinary enemies share one layout. maxGems is an exclusive bound: a drop is
  // worth minGems .. maxGems - 1.
  struct SlimeEnemy {
    static constexpr float maxHealth = 100;
    static constexpr float attackDamage = 30;
    static constexpr float attackRateSeconds = 2;
    static constexpr float movementSpeed = 0.5f;
    static constexpr float range = 0.25f;
    static constexpr float gemRate = 0.1f;
    static constexpr int minGems = 10;
    static constexpr int maxGems = 50;
  };

  struct GoblinEnemy {
    static constexpr float maxHealth = 100;
    static constexpr float attackDamage = 40;
    static constexpr float attackRateSeconds = 2;
    static constexpr float movementSpeed = 0.75f;
    static constexpr float range = 0.25f;
    static constexpr float gemRate = 0.1f;
    static constexpr int minGems = 25;
    static constexpr int maxGems = 50;
  };

  struct EnragedGruntEnemy {
    static constexpr float maxHealth = 140;
    static constexpr float attackDamage = 60;
    static constexpr float attackRateSeconds = 1.5f;
    static constexpr float movementSpeed = 0.5f;
    static constexpr float range = 0.25f;
    static constexpr float gemRate = 0.35f;
    static constexpr int minGems = 50;
    static constexpr int maxGems = 100;
  };

  struct MushroomEnemy {
    static constexpr float maxHealth = 100;
    static constexpr float attackDamage = 15;
    static constexpr float attackRateSeconds = 1;
    static constexpr float movementSpeed = 1;
    static constexpr float range = 0.25f;
    static constexpr float gemRate = 0.25f;
    static constexpr int minGems = 30;
    static constexpr int maxGems = 70;
  };

  struct MamaBoss {
    static constexpr float maxHealth = 4000;
    static constexpr float attackCooldown = 5;
    static constexpr float jumpTime = 1;
    static constexpr float groundCrackDamage = 75;
    static constexpr float projectileDamage = 50;
    static constexpr float projectileSpeed = 5;
    static constexpr float crackSpeed = 0.1f;  // seconds per step of the crack
  };

  struct PlayerAvatar {
    static constexpr float maxHealth = 100;
  };

  struct ManaGenerator {
    static constexpr float manaGrantRate = 10;  // seconds between two grants
    static constexpr float manaGrantAmount = 10;
    static constexpr float maxHealth = 100;
  };

  struct Level {
    static constexpr int maxMana = 100;
    static constexpr float startMana = 40;
    static constexpr int manaPerSecond = 2;
    static constexpr float preparationTimeSeconds = 5;
  };

  struct Elemental {
    static constexpr float weakMultiplier = 0.5f;
    static constexpr float strongMultiplier = 1.5f;
    static constexpr float veryStrongMultiplier = 2;
  };

  struct Shop {
    static constexpr int maxManaGens = 10;
    static constexpr int maxTeleports = 10;
    static constexpr int ManaGenCost = 100;
    static constexpr int TeleportCost = 100;
  };

  // What kind of unit something is. The values are fixed: code tests ranges of them
  // (1..4 are the attacking wizards, 6..9 the ordinary enemies).
  enum class Units : std::int32_t {
    none = 0,  // also "no wizard selected" on the field
    arcane = 1,
    fire = 2,
    ice = 3,
    lightning = 4,
    heal = 5,
    slime = 6,
    goblin = 7,
    enragedGrunt = 8,
    mushroom = 9,
    manaGen = 10,
    MamaBoss = 11,
    Summoner = 12,
  };

  // The element of a unit or of a hit. 5 is unused; nothing carries water or undead yet, but
  // the damage model still answers to them.
  enum class Elements : std::int32_t {
    normal = 0,
    arcane = 1,
    fire = 2,
    ice = 3,
    lightning = 4,
    water = 6,
    undead = 7,
  };
};
