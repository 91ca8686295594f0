// Chain lightning: the struck enemy, then at most three others inside the cube around it, in
// the physics engine's report order (collider creation order).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/units/enemy.h"
#include "tests/units/tower_fixture.h"

namespace units_test {
namespace {

json slime(const std::string& name, engine::Vec3 at) { return box(name, kEnemyLayer, at, {{{"type", "SlimeEnemy"}}}); }

// Loads the slimes, holds them still, and fires one lightning shot up the lane x = 0.5 at the
// slime "Struck" standing at z = 5.5.
void strike(TestWorld& tw, const json& slimes) {
  tw.loadSceneJson(scene(slimes));
  tw.step();
  for (auto& o : slimes) tw.component<Enemy>(o["name"].get<std::string>())->SetSpeed(0);
  spawn(tw, "Prefabs/Projectiles/LightningProjectile", {0.5f, 0.5f, 1.5f});
  tw.seconds(0.5f);
}

std::vector<std::string> linesWith(const TestWorld& tw, const std::string& text) {
  std::vector<std::string> out;
  for (auto& l : tw.lines())
    if (l.find(text) != std::string::npos) out.push_back(l);
  return out;
}

TEST_F(TowerAndShotTest, LightningChainsToExactlyThreeOthersInReportOrderAndSkipsTheStruckOne) {
  TestWorld tw;
  // The struck slime is second in creation order, so the chain has to step over it.
  strike(tw, {slime("A", {1.5f, 0.5f, 5.5f}), slime("Struck", {0.5f, 0.5f, 5.5f}), slime("B", {-0.5f, 0.5f, 6.5f}),
              slime("C", {2.5f, 0.5f, 4.5f}), slime("D", {-1.5f, 0.5f, 7.5f}), slime("Far", {0.5f, 0.5f, 9.5f})});

  EXPECT_EQ(linesWith(tw, "Hit object at: "), std::vector<std::string>{"Hit object at: (0.5, 0.5, 5.5)"});
  EXPECT_EQ(linesWith(tw, "Chained to: "),
            (std::vector<std::string>{"Chained to: (1.5, 0.5, 5.5)", "Chained to: (-0.5, 0.5, 6.5)",
                                      "Chained to: (2.5, 0.5, 4.5)"}));
  struct Expect {
    const char* name;
    float health;
  };
  for (const Expect& e :
       {Expect{"Struck", 25}, Expect{"A", 95}, Expect{"B", 95}, Expect{"C", 95}, Expect{"D", 100}, Expect{"Far", 100}})
    EXPECT_EQ(tw.component<Enemy>(e.name)->health, e.health) << e.name;
}

TEST_F(TowerAndShotTest, LightningOnALoneEnemyChainsToNobody) {
  TestWorld tw;
  strike(tw, {slime("Struck", {0.5f, 0.5f, 5.5f}), slime("Far", {0.5f, 0.5f, 8.5f})});
  EXPECT_EQ(tw.count("Hit object at: (0.5, 0.5, 5.5)"), 1u);
  EXPECT_EQ(tw.count("Chained to: "), 0u);
  EXPECT_EQ(tw.component<Enemy>("Struck")->health, 25);
  EXPECT_EQ(tw.component<Enemy>("Far")->health, 100);
}

TEST_F(TowerAndShotTest, AStruckEnemyKilledByTheStrikeIsNotChainedTo) {
  TestWorld tw;
  tw.loadSceneJson(scene({slime("Struck", {0.5f, 0.5f, 5.5f}), slime("Near", {1.5f, 0.5f, 5.5f})}));
  tw.step();
  tw.component<Enemy>("Struck")->SetSpeed(0);
  tw.component<Enemy>("Near")->SetSpeed(0);
  tw.component<Enemy>("Struck")->health = 50;  // the strike of 75 kills it
  spawn(tw, "Prefabs/Projectiles/LightningProjectile", {0.5f, 0.5f, 1.5f});
  tw.seconds(0.5f);
  EXPECT_EQ(tw.findAny("Struck"), nullptr);
  EXPECT_EQ(tw.count("Chained to: "), 1u);
  EXPECT_EQ(tw.component<Enemy>("Near")->health, 95);
}

TEST_F(TowerAndShotTest, LightningPassesOverEnemyLayerBoxesWithoutHealth) {
  TestWorld tw;
  // Oldest first: two bare boxes on the enemies' layer, one of them ahead of every slime.
  tw.loadSceneJson(scene({box("Bare", kEnemyLayer, {1.5f, 0.5f, 6.5f}), slime("A", {1.5f, 0.5f, 5.5f}),
                          slime("Struck", {0.5f, 0.5f, 5.5f}), box("Bare2", kEnemyLayer, {-0.5f, 0.5f, 5.5f}),
                          slime("B", {-0.5f, 0.5f, 6.5f}), slime("C", {2.5f, 0.5f, 4.5f}),
                          slime("D", {-1.5f, 0.5f, 7.5f})}));
  tw.step();
  for (const char* name : {"A", "Struck", "B", "C", "D"}) tw.component<Enemy>(name)->SetSpeed(0);
  spawn(tw, "Prefabs/Projectiles/LightningProjectile", {0.5f, 0.5f, 1.5f});
  tw.seconds(0.5f);
  EXPECT_EQ(linesWith(tw, "Chained to: "),
            (std::vector<std::string>{"Chained to: (1.5, 0.5, 5.5)", "Chained to: (-0.5, 0.5, 6.5)",
                                      "Chained to: (2.5, 0.5, 4.5)"}));
  EXPECT_EQ(tw.component<Enemy>("D")->health, 100);
}

}  // namespace
}  // namespace units_test
