#pragma once
// StarRating: rates a won level with one to three stars by how many towers were lost. For now
// it only keeps that count; the stars come with the result screen.
//
// deathCount lives for the whole run of the app: it counts the towers (wizards, healers, mana
// generators) lost in every level since start-up, won, lost or restarted, and is never saved.
#include "game/units/unit_base.h"

class StarRating : public UnitBase {
 public:
  static int deathCount;  // raised by one by every tower's kill

  // Tests only: back to the count of a fresh start.
  static void ResetForTests() { deathCount = 0; }
};
