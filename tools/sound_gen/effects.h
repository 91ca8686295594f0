#pragma once
// The recipes of the effect clips, one function per clip, grouped by who makes the sound.
// Each takes the clip's own noise source so one recipe's hiss never depends on another's.
#include "synth.h"

namespace synth {

// Enemies
Buffer slimeHurt(Noise& n);
Buffer slimeDeath(Noise& n);
Buffer goblinHurt(Noise& n);
Buffer goblinDeath(Noise& n);
Buffer gruntHurt(Noise& n);
Buffer gruntDeath(Noise& n);
Buffer mushroomHurt(Noise& n);
Buffer mushroomDeath(Noise& n);

// Wizards, the Summoner and the mana generator
Buffer wizardDeath(Noise& n);
Buffer summonerHurt(Noise& n);
Buffer manaGeneratorDeath(Noise& n);
Buffer manaGeneratorPlace(Noise& n);
Buffer shotArcane(Noise& n);
Buffer shotFire(Noise& n);
Buffer shotIce(Noise& n);
Buffer shotLightning(Noise& n);
Buffer summon(Noise& n);
Buffer summonAlt(Noise& n);
Buffer teleport(Noise& n);

// The boss
Buffer bossHurt(Noise& n);
Buffer bossDeath(Noise& n);
Buffer bossLaugh(Noise& n);
Buffer bossStomp(Noise& n);
Buffer bossProjectile(Noise& n);
Buffer bossSummon(Noise& n);

// Interface
Buffer gem(Noise& n);
Buffer star1(Noise& n);
Buffer star2(Noise& n);
Buffer star3(Noise& n);
Buffer win(Noise& n);
Buffer lose(Noise& n);
Buffer tap(Noise& n);
Buffer menuOpen(Noise& n);
Buffer menuClose(Noise& n);
Buffer wizardSelect(Noise& n);

}  // namespace synth
