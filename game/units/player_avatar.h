#pragma once
// PlayerAvatar: the Summoner, the player's own unit at the near edge of the field. It has no
// behaviour of its own; enemies that reach it hit it, and when it is gone the level is lost
// (the level controller looks for the "Player" tag).
#include "game/units/unit_base.h"

class PlayerAvatar : public UnitBase {
 public:
  void onFirstTick() override;
};
