/*
 * Sends the game's two events by name to the engine's analytics service and logs each answer,
 * without passing any result back to the caller.
 */
#include "game/services/analytics_manager.h"

#include <string>

#include "platform/core/log.h"
#include "platform/services/analytics.h"

namespace {
void send(const char* eventName) {
  const engine::AnalyticsResult result = engine::analytics().customEvent(eventName);
  engine::Log::write(std::string("analyticsResult: ") + engine::toString(result));
}
}  // namespace

void AnalyticsManager::OnGemPickUp() { send("PickedGem"); }

void AnalyticsManager::SummonedWizard() { send("PlacedArcaneWizard"); }
