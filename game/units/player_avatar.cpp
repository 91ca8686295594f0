#include "game/units/player_avatar.h"

#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<PlayerAvatar>("PlayerAvatar").base("UnitBase");
}  // namespace

void PlayerAvatar::onFirstTick() {
  health = Const::PlayerAvatar::maxHealth;
  maxHealth = Const::PlayerAvatar::maxHealth;
  element = Const::Elements::normal;
  type = Const::Units::Summoner;
}
