#include "game/units/player_avatar.h"

#include "game/units/sound_source.h"
#include "platform/assets/registry.h"

namespace {
const auto reg = engine::registerType<PlayerAvatar>("PlayerAvatar").base("UnitBase");
}  // namespace

void PlayerAvatar::onFirstTick() {
  health = Const::PlayerAvatar::maxHealth;
  maxHealth = Const::PlayerAvatar::maxHealth;
  element = Const::Elements::normal;
  type = Const::Units::Summoner;
  // The Summoner dies with the wizards' death sound; its hurt source is its own.
  death = findSoundSource(world(), "Wizard Death Sound");
  hurt = findSoundSource(world(), "Summoner Hurt");
}
