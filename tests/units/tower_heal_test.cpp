// The healer: when it has a target, and whom it heals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/units/ice_wall.h"
#include "game/units/unit_base.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

constexpr engine::Vec3 kHealer{0.5f, 0.5f, 0.5f};

// Matches the prefix at position 0 only, and keeps log order. The log is not cleared between
// calls, so a later call also returns the lines of earlier heals.
std::vector<std::string> healLines(const TestWorld& tw) {
  std::vector<std::string> out;
  for (auto& l : tw.lines())
    if (l.rfind("healed tower at: ", 0) == 0) out.push_back(l);
  return out;
}

TEST_F(TowerAndShotTest, HealerHealsEveryDefenderOfItsLaneWithinTenEitherWayEveryEightSeconds) {
  TestWorld tw;
  tw.loadSceneJson(scene({instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, -8.5f}, "Behind"),
                          instance("Prefabs/Towers/HealTower", kHealer, "Healer"),
                          instance("Prefabs/Towers/ArcaneTower", {1.5f, 0.5f, 0.5f}, "Next Lane"),
                          instance("Prefabs/Towers/ArcaneTower", {0.5f, 0.5f, 11.5f}, "Too Far")}));
  tw.step();
  auto unit = [&](const char* name) { return tw.component<UnitBase>(name); };
  // Starting at 90 makes a heal of 20 run into the maximum of 100, while 50 leaves room for the
  // full amount.
  unit("Behind")->health = 90;
  unit("Healer")->health = 50;
  unit("Next Lane")->health = 50;
  unit("Too Far")->health = 50;
  tw.seconds(7.5f);
  // The wall comes late because it melts: it has to be standing at the 8 s heal and gone before
  // the one at 16 s. With 95 health it ends above the towers' limit of 100.
  auto* wall = spawn(tw, "Prefabs/Projectiles/IceWall", {0.5f, 0.5f, 3.5f})->getComponent<IceWall>();
  wall->health = 95;
  tw.seconds(0.4f);  // 7.9 s of game time
  EXPECT_TRUE(healLines(tw).empty());

  tw.seconds(0.2f);
  // Comparing whole vectors also pins the order, here by rising z, and rules out lines for the two
  // towers that must be skipped.
  EXPECT_EQ(healLines(tw),
            (std::vector<std::string>{"healed tower at: (0.5, 0.5, -8.5)", "healed tower at: (0.5, 0.5, 0.5)",
                                      "healed tower at: (0.5, 0.5, 3.5)"}));
  EXPECT_EQ(unit("Behind")->health, 100);  // capped at its maximum
  EXPECT_EQ(unit("Healer")->health, 70);   // itself included
  EXPECT_EQ(wall->health, 115);            // a wall has no maximum
  EXPECT_EQ(unit("Next Lane")->health, 50);
  EXPECT_EQ(unit("Too Far")->health, 50);

  tw.seconds(8);
  EXPECT_EQ(unit("Healer")->health, 90);
  // Three lines from the first heal plus two from the second: a defender already at full health,
  // as Behind is by now, is still logged.
  EXPECT_EQ(healLines(tw).size(), 5u);  // the wall has melted by then
}

TEST_F(TowerAndShotTest, HealerNeedsAnotherDefenderWithinRangeAheadOrBehind) {
  struct Case {
    const char* what;
    std::vector<engine::Vec3> others;
    bool heals;
  };
  // Distances are from the healer at z 0.5, so 9.5 and -8.5 are both 9 away and 11.5 is 11 away.
  const Case cases[] = {{"9 ahead", {{0.5f, 0.5f, 9.5f}}, true},
                        {"9 behind", {{0.5f, 0.5f, -8.5f}}, true},
                        {"alone", {}, false},
                        {"only in the next lane", {{1.5f, 0.5f, 0.5f}}, false},
                        {"11 ahead", {{0.5f, 0.5f, 11.5f}}, false}};
  for (const Case& c : cases) {
    // A new world for each case restarts the clock and the log, so no heal carries over.
    TestWorld tw;
    json objects = json::array({instance("Prefabs/Towers/HealTower", kHealer, "Healer")});
    for (auto& at : c.others) objects.push_back(instance("Prefabs/Towers/ArcaneTower", at));
    tw.loadSceneJson(scene(objects));
    tw.step();
    tw.component<UnitBase>("Healer")->health = 50;
    tw.seconds(8.1f);
    // The healer's own health is the gauge: it gains 20 only when another defender gives it a
    // target, so being hurt itself is not enough.
    EXPECT_EQ(tw.component<UnitBase>("Healer")->health, c.heals ? 70 : 50) << c.what;
    EXPECT_EQ(healLines(tw).empty(), !c.heals) << c.what;
  }
}

}  // namespace
}  // namespace units_test
