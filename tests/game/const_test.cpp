// The tuning tables' contracts that other code leans on: signs, types and fixed values.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "game/battle/const.h"

namespace {

// A heal is an ordinary damage call with a negative amount.
static_assert(Const::HealWizard::attackDamage == -20);

// Readers convert these at the point of use; a silent switch to float would hide that.
static_assert(std::is_same_v<decltype(Const::Level::maxMana), const int>);
static_assert(std::is_same_v<decltype(Const::Level::manaPerSecond), const int>);
static_assert(std::is_same_v<decltype(Const::Level::startMana), const float>);
static_assert(std::is_same_v<std::underlying_type_t<Const::Units>, std::int32_t>);
static_assert(std::is_same_v<std::underlying_type_t<Const::Elements>, std::int32_t>);

TEST(ConstTest, ElementsSkipFive) {
  struct Case {
    Const::Elements element;
    int value;
  };
  const Case cases[] = {{Const::Elements::normal, 0}, {Const::Elements::arcane, 1}, {Const::Elements::fire, 2},
                        {Const::Elements::ice, 3},    {Const::Elements::lightning, 4}, {Const::Elements::water, 6},
                        {Const::Elements::undead, 7}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.element), c.value);
}

// Code tests ranges of kinds: 1..4 are the attacking wizards, 6..9 the ordinary enemies.
TEST(ConstTest, UnitKindsKeepTheirFixedValues) {
  struct Case {
    Const::Units kind;
    int value;
  };
  const Case cases[] = {{Const::Units::none, 0},         {Const::Units::arcane, 1},   {Const::Units::fire, 2},
                        {Const::Units::ice, 3},          {Const::Units::lightning, 4}, {Const::Units::heal, 5},
                        {Const::Units::slime, 6},        {Const::Units::goblin, 7},   {Const::Units::enragedGrunt, 8},
                        {Const::Units::mushroom, 9},     {Const::Units::manaGen, 10}, {Const::Units::MamaBoss, 11},
                        {Const::Units::Summoner, 12}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<int>(c.kind), c.value);
}

// maxGems is exclusive: the largest drop is one less.
TEST(ConstTest, GemBoundsAreHalfOpen) {
  struct Case {
    const char* kind;
    int minGems, maxGems, smallest, largest;
  };
  const Case cases[] = {
      {"slime", Const::SlimeEnemy::minGems, Const::SlimeEnemy::maxGems, 10, 49},
      {"goblin", Const::GoblinEnemy::minGems, Const::GoblinEnemy::maxGems, 25, 49},
      {"enraged grunt", Const::EnragedGruntEnemy::minGems, Const::EnragedGruntEnemy::maxGems, 50, 99},
      {"mushroom", Const::MushroomEnemy::minGems, Const::MushroomEnemy::maxGems, 30, 69},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.minGems, c.smallest) << c.kind;
    EXPECT_EQ(c.maxGems - 1, c.largest) << c.kind;
  }
}

}  // namespace
