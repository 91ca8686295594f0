#pragma once
// WaveSpawner: releases a wave's enemies. The wave is authored in the scene: its enemies are
// the container's children, placed inactive, each with its own spawnTime. The level
// controller calls SpawnEnemies once per frame of the wave's phase; the spawner activates the
// children one at a time, strictly in child order, as the wave's own clock reaches each one's
// spawnTime, and switches itself off on the step after the last release.
//
// The wave's clock only runs inside SpawnEnemies, so it starts at 0 when the wave's phase
// begins and stands still while the controller is held (paused game, tutorial).
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class WaveSpawner : public engine::Component {
 public:
  // First tick: an empty container switches the spawner off; otherwise the children are
  // stacked so that the first child is due first, and it is logged.
  void onFirstTick() override;

  // One release step; at most one enemy per call.
  void SpawnEnemies();

  float waveTime() const { return startWaveTimer; }

 private:
  float startWaveTimer = 0;  // seconds the wave has been running, summed from frame deltas
  // Enemies not yet taken up for release; the back is the top of the stack.
  std::vector<engine::ObjectRef> enemies;
  // The enemy due next, or the last enemy once the stack is empty. Reads empty when that
  // enemy has been destroyed.
  engine::ObjectRef enemy;
};
