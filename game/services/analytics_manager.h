#pragma once
// AnalyticsManager: the game's two custom events, nothing more. What the service answers is
// only logged; play never depends on it.
class AnalyticsManager {
 public:
  AnalyticsManager() = delete;

  static void OnGemPickUp();     // "PickedGem", when a gem is collected
  static void SummonedWizard();  // "PlacedArcaneWizard", after an arcane wizard is summoned
};
