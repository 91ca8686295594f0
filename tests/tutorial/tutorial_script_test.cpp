// The tutorial of the first level, walked on the real scene by tapping what each message names.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "game/battle/const.h"
#include "game/battle/level_main.h"
#include "game/field/field_manager.h"
#include "game/player/user_data.h"
#include "game/tutorial/tutorial.h"
#include "game/units/arcane_tower.h"
#include "game/units/enemy.h"
#include "game/units/mana_generator.h"
#include "platform/render/animator.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "tests/tutorial/tutorial_walk.h"

namespace tutorial_test {
namespace {

using testing_support::TestWorld;

// The tower standing on a cell (any "Tower"-tagged object there), or null.
engine::SceneObject* towerAt(TestWorld& tw, engine::Vec3 cell) {
  for (engine::SceneObject* o : tw->findAllWithTag("Tower")) {
    engine::Vec3 p = o->transform().position();
    if (std::fabs(p.x - cell.x) < 0.01f && std::fabs(p.y - 0.5f) < 0.01f && std::fabs(p.z - cell.z) < 0.01f) return o;
  }
  return nullptr;
}

class TutorialScriptTest : public ::testing::TestWithParam<std::uint64_t> {
 protected:
  void SetUp() override { UserData::ResetForTests(); }
  void TearDown() override { UserData::ResetForTests(); }
};

TEST_P(TutorialScriptTest, WalkedEndToEndByTappingWhatEachMessageNames) {
  TestWorld tw(GetParam());
  TutorialWalk walk(tw);
  const int scrolls = UserData::getTeleports();
  const int generators = UserData::getManaGens();
  const int banked = UserData::getGems();

  // The first enemy: held from its release until the phase-8 message is dismissed.
  engine::ObjectRef enemy;
  bool lookedUp = false;
  std::optional<engine::Vec3> releasedAt;
  bool letGo = false;
  int framesSinceLetGo = 0;
  float zAt10 = 0, zAt70 = 0;
  walk.onFrame = [&] {
    if (!lookedUp) {
      enemy = tw.findAny("FirstWave")->child(0);
      lookedUp = true;
    }
    engine::SceneObject* e = enemy.get();
    if (!e || !e->activeInHierarchy()) return;
    auto* slime = e->getComponent<Enemy>();
    if (!letGo) {
      if (!releasedAt) releasedAt = e->transform().position();
      EXPECT_EQ(e->transform().position(), *releasedAt) << "the first enemy moved before the phase-8 message";
      if (slime->started()) {
        EXPECT_EQ(slime->speed, 0);
        EXPECT_EQ(slime->gemRate, 1);
      }
      return;
    }
    ++framesSinceLetGo;
    if (framesSinceLetGo == 10) zAt10 = e->transform().position().z;
    if (framesSinceLetGo == 70) zAt70 = e->transform().position().z;
  };
  float manaWhileHeld = -1;
  engine::ObjectRef gem;
  walk.beforeTap = [&](int phase) {
    auto* frame = tw.component<engine::Image>("WizardSelectUI");
    if (phase == 3 || phase == 4) {
      EXPECT_TRUE(frame->enabled()) << phase << ": the spell bar is highlighted";
    }
    if (phase == 2 || phase == 5) {
      EXPECT_FALSE(frame->enabled()) << phase;
    }
    if (phase == 5) manaWhileHeld = tw.component<LevelMain>("LevelMain")->GetCurrentMana();
    // Until the generator of phase 12 stands, nothing adds mana, and the wizard cost none.
    if (phase == 12) {
      EXPECT_EQ(tw.component<LevelMain>("LevelMain")->GetCurrentMana(), manaWhileHeld);
    }
    if (phase == 8) letGo = true;
    if (phase == 9) {
      gem = tw.findTag("Gem");
      EXPECT_TRUE(gem) << "the first enemy always drops a gem";
      EXPECT_TRUE(tw.component<Tutorial>("LevelMain")->firstGem == gem);
    }
  };
  ASSERT_TRUE(walk.walk());

  // Its release, its stand and its walk at the slime's speed.
  ASSERT_TRUE(releasedAt.has_value());
  EXPECT_EQ(*releasedAt, engine::Vec3(-0.5f, 0.5f, 10.5f));
  EXPECT_NEAR(zAt10 - zAt70, Const::SlimeEnemy::movementSpeed, 1e-3f);
  EXPECT_FALSE(enemy);
  EXPECT_FALSE(gem) << "collected by its tap";

  // The HUD elements it pointed at: the spell bar shook in phases 4, 5 and 6, the generator's
  // holder in 10 and 11, the scroll's holder in 10 and 13.
  struct Shakes {
    const char* element;
    const char* animated;
    int count;
  };
  for (const Shakes& s : {Shakes{"WizardSelectUI", "SelectArcane", 3}, Shakes{"WizardTowerHolder", "ManaGeneratorButton", 2},
                          Shakes{"TeleportHolder", "TeleportationScrollButton", 2}}) {
    EXPECT_EQ(tw.component<engine::Animator>(s.animated)->triggerCount("HighlightShake"), s.count) << s.element;
    EXPECT_FALSE(tw.component<engine::Image>(s.element)->enabled()) << s.element << ": its frame is off";
  }

  // The log: the first enemy, then one line per phase, in order, each once.
  const int first = tw.indexOf(phaseLine(1));
  ASSERT_GT(first, 0);
  EXPECT_EQ(tw.lines()[first - 1], "FirstWave Slime 1 (SceneObject)");
  int previous = first;
  for (int n = 1; n <= Tutorial::kLastPhase; ++n) {
    EXPECT_EQ(tw.count(phaseLine(n)), 1u) << n;
    const int at = tw.indexOf(phaseLine(n));
    EXPECT_GE(at, previous) << n;
    previous = at;
  }
  EXPECT_EQ(tw.count("Running phase "), 16u);

  // What the player holds afterwards, for nothing from the stock.
  engine::SceneObject* moved = towerAt(tw, kTeleportCell);
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved->getComponent<ArcaneTower>(), nullptr);
  engine::SceneObject* generator = towerAt(tw, kGeneratorCell);
  ASSERT_NE(generator, nullptr);
  EXPECT_NE(generator->getComponent<ManaGenerator>(), nullptr);
  EXPECT_EQ(towerAt(tw, kWizardCell), nullptr);
  EXPECT_EQ(tw->findAllWithTag("Tower").size(), 2u);
  auto* level = tw.component<LevelMain>("LevelMain");
  EXPECT_GE(level->GetCurrentMana(), manaWhileHeld) << "the generator and the teleport cost nothing";
  EXPECT_EQ(UserData::getTeleports(), scrolls);
  EXPECT_EQ(UserData::getManaGens(), generators);
  EXPECT_EQ(UserData::getGems(), banked);

  // The battle is handed back.
  EXPECT_EQ(tw->timeScale(), 1);
  EXPECT_TRUE(level->enabled());
  auto* field = tw.component<FieldManager>("Field");
  EXPECT_TRUE(field->engine::Component::enabled());
  EXPECT_TRUE(field->isEnabled);
  ASSERT_TRUE(tw.click("SelectArcane"));
  const float before = level->GetCurrentMana();
  tw.tapWorld({1.5f, 0, -2.5f});
  EXPECT_TRUE(tw.logged("Placed Arcane Wizard"));
  EXPECT_NE(towerAt(tw, {1.5f, 0, -2.5f}), nullptr);
  EXPECT_EQ(level->GetCurrentMana(), before - 20);
  tw.seconds(1.1f);
  EXPECT_GT(level->GetCurrentMana(), before - 20) << "mana grants run again";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TutorialScriptTest, ::testing::Values(1u, 7u, 42u));

class TutorialTapsTest : public ::testing::Test {
 protected:
  void SetUp() override { UserData::ResetForTests(); }
  void TearDown() override { UserData::ResetForTests(); }
};

// A box that is not tappable stays put, and the script waits for the control its message names.
TEST_F(TutorialTapsTest, BoxesThatAreNotTappableIgnoreTaps) {
  TestWorld tw;
  TutorialWalk walk(tw);
  std::vector<int> tried;
  walk.beforeTap = [&](int phase) {
    Tutorial* tutorial = tw.component<Tutorial>("LevelMain");
    engine::SceneObject* popUp = tutorial->temp.get();
    ASSERT_NE(popUp, nullptr) << phase;
    engine::SceneObject* box = popUp->findChild("Button");
    if (box->getComponent<engine::Button>()->interactable()) return;
    tried.push_back(phase);
    auto centre = tw->ui().screenCenterOf(*box);
    ASSERT_TRUE(centre.has_value()) << phase;
    tw.tapScreen(*centre);
    for (int i = 0; i < 5; ++i) walk.step();
    EXPECT_TRUE(tutorial->temp == engine::ObjectRef(popUp)) << phase;
    EXPECT_NE(tutorial->temp.get(), nullptr) << phase;
    EXPECT_EQ(tutorial->phase, phase);
    EXPECT_FALSE(tw.logged(phaseLine(phase + 1))) << phase;
  };
  ASSERT_TRUE(walk.walk());
  EXPECT_EQ(tried, (std::vector<int>{6, 7, 9, 11, 12, 13, 14, 15}));
  // Nothing those taps reached did anything on the field either.
  EXPECT_EQ(tw->findAllWithTag("Tower").size(), 2u);
}

// Phase 15 moves the arcane wizard, even when the mana generator (tagged "Tower" as well) is
// the first "Tower" in the scene's order.
TEST_F(TutorialTapsTest, TheTeleportMovesTheWizardNotTheGenerator) {
  TestWorld tw;
  TutorialWalk walk(tw);
  engine::ObjectRef generator;
  walk.beforeTap = [&](int phase) {
    if (phase != 14) return;
    generator = towerAt(tw, kGeneratorCell);
    ASSERT_TRUE(generator);
    generator->setParent(tw.find("Field"));  // an early object: the generator now comes first
    ASSERT_NE(tw.findTag("Tower")->getComponent<ManaGenerator>(), nullptr);
  };
  ASSERT_TRUE(walk.walk());
  EXPECT_TRUE(generator);
  EXPECT_EQ(towerAt(tw, kGeneratorCell), generator.get());
  EXPECT_EQ(towerAt(tw, kWizardCell), nullptr);
  ASSERT_NE(towerAt(tw, kTeleportCell), nullptr);
  EXPECT_NE(towerAt(tw, kTeleportCell)->getComponent<ArcaneTower>(), nullptr);
}

}  // namespace
}  // namespace tutorial_test
