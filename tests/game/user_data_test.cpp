// The player store's limits and which operations refresh the HUD.
#include <gtest/gtest.h>

#include <functional>

#include "game/player/user_data.h"
#include "platform/ui/label.h"
#include "tests/game/level_fixture.h"

using testing_support::TestWorld;

namespace {

// Checks the player's stored gems, items and progress through the static UserData functions. The
// tested operations report with a bool whether they were accepted, and a refusal must leave the
// value as it was. The store belongs to no TestWorld, so it has to be reset between independent
// cases; a world with labels is loaded only where the HUD refresh is tested.
class UserDataTest : public game_test::GameTest {};

TEST_F(UserDataTest, AFirstStartHoldsTheInitialStock) {
  EXPECT_EQ(UserData::getGems(), 500);
  EXPECT_EQ(UserData::getTeleports(), 5);
  EXPECT_EQ(UserData::getManaGens(), 5);
  EXPECT_EQ(UserData::getDungeon1Progress(), 0);
  EXPECT_TRUE(UserData::IsUsableArcane());
  EXPECT_FALSE(UserData::IsUsableFire());
  EXPECT_FALSE(UserData::IsUsableIce());
  EXPECT_FALSE(UserData::IsUsableLightning());
}

TEST_F(UserDataTest, AddsAndRemovesKeepTheirLimits) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::function<bool()> op;
    std::function<int()> value;
    bool accepted;
    int after;
  };
  // Scrolls and generators start at 5 and are capped at 10: 5 + 4 + 1 = 10 is accepted, while
  // after 5 + 5 one more is refused and 10 stays.
  const Case cases[] = {
      {"remove all gems", [] {}, [] { return UserData::removeGems(500); }, UserData::getGems, true, 0},
      {"remove one gem too many", [] {}, [] { return UserData::removeGems(501); }, UserData::getGems, false, 500},
      {"scroll up to the cap", [] { UserData::addTeleports(4); }, [] { return UserData::addTeleports(1); },
       UserData::getTeleports, true, 10},
      {"scroll past the cap", [] { UserData::addTeleports(5); }, [] { return UserData::addTeleports(1); },
       UserData::getTeleports, false, 10},
      {"generator up to the cap", [] { UserData::addManaGens(4); }, [] { return UserData::addManaGens(1); },
       UserData::getManaGens, true, 10},
      {"generator past the cap", [] { UserData::addManaGens(5); }, [] { return UserData::addManaGens(1); },
       UserData::getManaGens, false, 10},
      {"use a scroll with none left", [] { UserData::removeTeleports(5); }, [] { return UserData::removeTeleports(1); },
       UserData::getTeleports, false, 0},
  };
  for (const Case& c : cases) {
    UserData::ResetForTests();
    c.prepare();
    // The operation runs before the value is read, so `after` is the stock it left.
    EXPECT_EQ(c.op(), c.accepted) << c.what;
    EXPECT_EQ(c.value(), c.after) << c.what;
  }
}

// Spending refreshes the HUD counter (and logs it); a refused spend leaves both alone.
TEST_F(UserDataTest, OnlyASuccessfulRemoveRefreshesTheHud) {
  TestWorld tw;
  tw.loadSceneJson(R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
      {"name": "Generators", "tag": "ManaGenText", "components": [{"type": "RectTransform"}, {"type": "Label"}]},
      {"name": "Scrolls", "tag": "TeleportText", "components": [{"type": "RectTransform"}, {"type": "Label"}]}]}]})");
  tw.step();
  // The label shows the stock against its cap: 5 - 1 = 4 of 10.
  ASSERT_TRUE(UserData::removeManaGens(1));
  EXPECT_EQ(tw.component<engine::Label>("Generators")->text(), "4 / 10");
  EXPECT_EQ(tw.count("Generator placed"), 1u);
  ASSERT_TRUE(UserData::removeTeleports(5));
  EXPECT_EQ(tw.component<engine::Label>("Scrolls")->text(), "0 / 10");
  EXPECT_FALSE(UserData::removeTeleports(1));
  // One line for the call that took five scrolls, none for the refused one: the log counts
  // successful calls, not items.
  EXPECT_EQ(tw.count("Scroll used"), 1u);
  EXPECT_EQ(tw.component<engine::Label>("Scrolls")->text(), "0 / 10");
}

TEST_F(UserDataTest, GemsSaturateInsteadOfWrapping) {
  // 500 plus the largest int does not fit, so the sum has to stop at the maximum.
  UserData::addGems(std::numeric_limits<int>::max());
  EXPECT_EQ(UserData::getGems(), std::numeric_limits<int>::max());
}

}  // namespace
