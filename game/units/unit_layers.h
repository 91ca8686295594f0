#pragma once
// The physics layers the units search and test, by number, as assets/physics.json names
// them. A dying unit moves to layer 0 so that every search below stops finding it.
#include <cstdint>

namespace UnitLayers {
constexpr int kEnemy = 8;      // enemies and the boss
constexpr int kFloor = 9;      // the field's floor, what a tap on the screen lands on
constexpr int kDefender = 10;  // wizards, mana generators, ice walls, the Summoner
constexpr std::uint32_t kEnemyMask = 1u << kEnemy;
constexpr std::uint32_t kFloorMask = 1u << kFloor;
constexpr std::uint32_t kDefenderMask = 1u << kDefender;
}  // namespace UnitLayers
