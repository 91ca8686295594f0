/*
 * Puts the process-wide stores back to a fresh start between tests, and reads back the names of
 * the analytics events recorded since.
 */
#include "tests/support/game_state.h"

#include "game/player/user_data.h"
#include "game/services/facebook_manager.h"
#include "game/ui/menu_singleton.h"
#include "game/ui/sound_option_manager.h"
#include "game/ui/star_rating.h"
#include "platform/services/analytics.h"

namespace testing_support {

void resetGameState() {
  UserData::ResetForTests();
  StarRating::ResetForTests();
  SoundOptionManager::ResetForTests();
  MenuSingleton::ResetForTests();
  FacebookManager::ResetForTests();
  engine::setAnalytics(nullptr);
}

std::vector<std::string> analyticsEvents() {
  std::vector<std::string> names;
  // With a service of another type in place the cast gives null, and the result is an empty list.
  if (auto* local = dynamic_cast<engine::LocalAnalytics*>(&engine::analytics()))
    for (const auto& e : local->events()) names.push_back(e.name);
  return names;
}

}  // namespace testing_support
