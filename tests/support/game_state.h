#pragma once
// Every process-wide store of the game back to how a new run of the app starts: the player
// store, the lost-tower count, the sound switches, the single-instance handles, and a fresh
// in-memory analytics service. Fixtures derive from GameStateTest so no test sees another's.
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

void resetGameState();

// The names of the analytics events sent since the last reset.
std::vector<std::string> analyticsEvents();

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override { resetGameState(); }
  void TearDown() override { resetGameState(); }
};

}  // namespace testing_support
