/*
 * Holds the table that ties each clip's folder and file name to the function that makes its
 * samples, its kind and its level. The checker, report(), walks the same table and reads each
 * row's WAV back from disk, so a row added here also adds a file it expects to find. The kind
 * picks the limits a clip is held to, and the level has to fit them.
 */
#include "clips.h"

#include "effects.h"
#include "themes.h"

namespace synth {

// Levels: deaths, the boss and the jingles peak highest; hurts a little lower; shots, which
// fire every second per wizard, and the taps lower still. The music sits under all of them.
const std::vector<ClipRecipe>& clips() {
  // Built on the first call. Effect and jingle levels are peaks and must stay within the checker's
  // -12 to -6 dBFS; -6.5, the loudest here, is about 0.47 of full scale. The themes take no noise
  // source, so small lambdas without captures adapt them to the type of make.
  static const std::vector<ClipRecipe> all = {
      {"Enemies", "slime_hurt", Kind::effect, slimeHurt, -9},
      {"Enemies", "slime_death", Kind::effect, slimeDeath, -7.5},
      {"Enemies", "goblin_hurt", Kind::effect, goblinHurt, -9.5},
      {"Enemies", "goblin_death", Kind::effect, goblinDeath, -7.5},
      {"Enemies", "grunt_hurt", Kind::effect, gruntHurt, -9},
      {"Enemies", "grunt_death", Kind::effect, gruntDeath, -7},
      {"Enemies", "mushroom_hurt", Kind::effect, mushroomHurt, -9.5},
      {"Enemies", "mushroom_death", Kind::effect, mushroomDeath, -7.5},
      {"Wizards", "wizard_death", Kind::effect, wizardDeath, -7},
      {"Wizards", "summoner_hurt", Kind::effect, summonerHurt, -8},
      {"Wizards", "mana_generator_death", Kind::effect, manaGeneratorDeath, -7},
      {"Wizards", "mana_generator_place", Kind::effect, manaGeneratorPlace, -8},
      {"Wizards", "shot_arcane", Kind::effect, shotArcane, -11},
      {"Wizards", "shot_fire", Kind::effect, shotFire, -10.5},
      {"Wizards", "shot_ice", Kind::effect, shotIce, -11},
      {"Wizards", "shot_lightning", Kind::effect, shotLightning, -11},
      {"Wizards", "summon", Kind::effect, summon, -8},
      {"Wizards", "summon_alt", Kind::effect, summonAlt, -8},
      {"Wizards", "teleport", Kind::effect, teleport, -9},
      {"Boss", "boss_hurt", Kind::effect, bossHurt, -8.5},
      {"Boss", "boss_death", Kind::effect, bossDeath, -6.5},
      {"Boss", "boss_laugh", Kind::effect, bossLaugh, -7},
      {"Boss", "boss_stomp", Kind::effect, bossStomp, -6.5},
      {"Boss", "boss_projectile", Kind::effect, bossProjectile, -9},
      {"Boss", "boss_summon", Kind::effect, bossSummon, -7.5},
      {"UI", "gem", Kind::effect, gem, -9},
      {"UI", "star_1", Kind::effect, star1, -8},
      {"UI", "star_2", Kind::effect, star2, -8},
      {"UI", "star_3", Kind::effect, star3, -8},
      {"UI", "win", Kind::jingle, win, -6.5},
      {"UI", "lose", Kind::jingle, lose, -7.5},
      {"UI", "tap", Kind::effect, tap, -11},
      {"UI", "menu_open", Kind::effect, menuOpen, -10},
      {"UI", "menu_close", Kind::effect, menuClose, -10},
      {"UI", "wizard_select", Kind::effect, wizardSelect, -10.5},
      {"Music", "menu_theme", Kind::music, [](Noise&) { return menuTheme(); }, -25},
      {"Music", "level_theme", Kind::music, [](Noise&) { return levelTheme(); }, -25},
  };
  // The table lives until the program ends, so report() can keep pointers to its rows.
  return all;
}

}  // namespace synth
