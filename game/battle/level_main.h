#pragma once
// LevelMain: runs one battle. It holds the level's phase, mana pool and gem stash, walks the
// level from its start button through preparation, three waves and the boss wave, drives the
// wave spawners, and decides victory and defeat.
//
// One per level scene, on the object tagged "LevelMain" (with the LevelReward and, in the
// first level, the Tutorial). Partners find it by that tag. The tutorial holds the battle by
// switching this component off: nothing of the frame tick runs then, not even the end check.
#include <cstdint>

#include "game/battle/const.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

class WaveSpawner;

class LevelMain : public engine::Component {
 public:
  enum class GamePhase : std::int32_t {
    preparation = 0,  // countdown after the start button
    firstWave = 1,
    middleWave = 2,
    lastWave = 3,
    bossWave = 4,
    startPhase = 5,  // waiting for the start button, game time stopped
  };

  // First tick: contact settings, game time stopped, partners found, mana set, and the start
  // button wired to gameIsStarted.
  void onFirstTick() override;
  // Every frame: the end check, the mana grant, then the step of the current phase.
  void onTick() override;

  void StartGame() { gameIsStarted = true; }
  float GetCurrentMana() const { return currentMana; }
  // Test and subtract: false (and nothing changed) when the pool would go below 0.
  bool RemoveCurrentMana(float amount);
  // Adds and caps at Const::Level::maxMana; there is no lower bound.
  void AddCurrentMana(float amount);
  // Adds to the level's stash and refreshes the HUD gem counter.
  void AddGemStash(int amount);
  int GetGemStash() const { return gemStash; }
  GamePhase GetPhase() const { return phase; }

  // Scene data: how long the preparation countdown lasts.
  float preparationTimeSeconds = Const::Level::preparationTimeSeconds;
  bool gameIsStarted = false;  // the start button has been pressed
  bool gameIsOver = false;     // the level has been won or lost

 private:
  // True when the level ended in this call (and this object is now inactive).
  bool EndGameCheck();
  void ManaUpdate();
  void StartPhase();
  void Preparation();
  void FirstWave();
  void MiddleWave();
  void LastWave();
  void BossWave();
  // Releases the wave's due enemy, then moves on when its container is empty.
  void WaveStep(const engine::ComponentRef<WaveSpawner>& wave, GamePhase next);
  void AutoCollectGems();
  void ShowResultScreen();

  GamePhase phase = GamePhase::startPhase;
  float startTimeSeconds = 0;
  float lastManaGrantTime = 0;
  float currentMana = 0;
  // Each may be empty when the scene lacks the container; the steps that need it then do
  // nothing.
  engine::ComponentRef<WaveSpawner> firstWaveContainer;
  engine::ComponentRef<WaveSpawner> middleWaveContainer;
  engine::ComponentRef<WaveSpawner> lastWaveContainer;
  engine::ComponentRef<WaveSpawner> bossContainer;
  engine::ObjectRef resultScreen;  // may be empty
  int gemStash = 0;
};
