// Relocating a placed wizard with a teleport scroll: pick it up, put it down, and what the
// HUD buttons do to a relocation under way.
#include <functional>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/ui/label.h"
#include "tests/field/field_fixture.h"

namespace {

using engine::Vec3;
using field_test::FieldTest;
using field_test::TestWorld;
using Units = Const::Units;

// These positions are compared with exact equality after a tap, so each must be exactly where the
// field puts a wizard. Halves have an exact float form, so no tolerance is needed.
constexpr Vec3 kWest{0.5f, 0.5f, 0.5f};    // where "West Wizard" stands
constexpr Vec3 kEast{-1.5f, 0.5f, 2.5f};   // where "East Wizard" stands
constexpr Vec3 kFree{1.5f, 0.5f, -3.5f};   // free cells
constexpr Vec3 kFree2{-0.5f, 0.5f, 6.5f};

// Each test owns its TestWorld and passes it to open(), which points the three members into that
// world. They are only good while that world lives, so a test that builds a second world has to
// call open() again before using them.
class RelocationTest : public FieldTest {
 protected:
  void open(TestWorld& tw) {
    field_test::openLevel(tw);
    field = field_test::fieldOf(tw);
    ASSERT_NE(field, nullptr);
    west = field_test::standTower(tw, "Prefabs/Towers/ArcaneTower", kWest, "West Wizard");
    east = field_test::standTower(tw, "Prefabs/Towers/ArcaneTower", kEast, "East Wizard");
    tw.step();
  }
  // Null stands for an empty hand, and a held wizard that was destroyed counts as that too. The
  // checks call this afresh each time, because the answer changes with every tap.
  const char* heldName() const {
    engine::SceneObject* held = field->heldTower();
    return held ? held->name().c_str() : nullptr;
  }
  FieldManager* field = nullptr;
  engine::SceneObject* west = nullptr;
  engine::SceneObject* east = nullptr;
};

TEST_F(RelocationTest, ThePickUpAndPutDownStates) {
  // One row of a running story: the rows share a world, so each starts from the state the previous
  // one left and their order matters. The log and newPuffs cover this step alone, while the other
  // expectations are the full state after it.
  struct Step {
    const char* what;
    std::function<void(TestWorld&)> act;
    const char* log;  // null: the step logs nothing of its own
    int newPuffs;
    bool teleporting;
    const char* held;  // null: nothing held
    Units selected;
    int scrolls;
    Vec3 westAt;
  };
  // Both helpers return a function to be run later, when the loop reaches the row. The inner
  // function returns nothing, as ASSERT_TRUE requires.
  auto click = [](const char* button) { return [button](TestWorld& tw) { ASSERT_TRUE(tw.click(button)); }; };
  auto tap = [](Vec3 cell) { return [cell](TestWorld& tw) { field_test::tapCell(tw, cell); }; };
  // The teleporting flag and the held wizard change separately: a tap on a free cell with an empty
  // hand keeps the flag, and a wizard button clears the flag while West stays held. With the flag
  // cleared, the tap on kFree places a new Arcane Wizard instead of moving West. That fills kFree,
  // which is why the final put-down goes to kFree2.
  const Step steps[] = {
      {"scroll button", click("TeleportationScrollButton"), nullptr, 0, true, nullptr, Units::none, 5, kWest},
      {"free cell, nothing held: the selection is summoned, the flag stays", tap(kFree), "Wizard not selected", 0,
       true, nullptr, Units::none, 5, kWest},
      {"pick up West", tap(kWest), "Floated tower: West Wizard", 0, true, "West Wizard", Units::none, 5, kWest},
      {"West again cancels", tap(kWest), "Cancelled teleport", 0, true, nullptr, Units::none, 5, kWest},
      {"pick up West once more", tap(kWest), "Floated tower: West Wizard", 0, true, "West Wizard", Units::none, 5,
       kWest},
      {"another wizard's cell is occupied", tap(kEast), "There's already a tower in this position", 1, true,
       "West Wizard", Units::none, 5, kWest},
      {"mana generator button keeps the relocation", click("ManaGeneratorButton"), nullptr, 0, true, "West Wizard",
       Units::manaGen, 5, kWest},
      {"a wizard button ends pick-up mode but West is still held", click("SelectArcane"), nullptr, 0, false,
       "West Wizard", Units::arcane, 5, kWest},
      {"so a free cell summons", tap(kFree), "Placed Arcane Wizard", 0, false, "West Wizard", Units::none, 5, kWest},
      {"scroll button again", click("TeleportationScrollButton"), nullptr, 0, true, "West Wizard", Units::none, 5,
       kWest},
      {"put West down: one scroll, now", tap(kFree2), "Relocated tower: West Wizard", 1, false, nullptr, Units::none,
       4, kFree2},
  };

  TestWorld tw;
  open(tw);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Puffs of earlier steps may still be in the scene, so the step is judged by the difference,
    // not the total.
    const int puffsBefore = field_test::puffs(tw);
    // Clearing comes before the action. Otherwise the first "Floated tower: West Wizard" would
    // also satisfy the later row that expects the same line.
    tw.clearLog();
    s.act(tw);
    if (s.log) {
      EXPECT_TRUE(tw.logged(s.log));
    }
    // A relocation message may appear only in a step that expects it. For "Floated tower: West
    // Wizard" the first entry is skipped and the other three must be absent; for "Placed Arcane
    // Wizard" or a null log, all four must be.
    for (const char* other : {"Floated tower", "Cancelled teleport", "Relocated tower", "Out of teleports"}) {
      if (!s.log || std::string_view(s.log).find(other) == std::string_view::npos) {
        EXPECT_FALSE(tw.logged(other));
      }
    }
    EXPECT_EQ(field_test::puffs(tw) - puffsBefore, s.newPuffs);
    EXPECT_EQ(field->teleporting, s.teleporting);
    if (s.held)
      EXPECT_STREQ(heldName(), s.held);
    else
      EXPECT_EQ(heldName(), nullptr);
    EXPECT_EQ(field->selectedWizard, s.selected);
    EXPECT_EQ(UserData::getTeleports(), s.scrolls);
    EXPECT_EQ(west->transform().position(), s.westAt);
  }

  // The put-down: the wizard keeps its rotation, the puff is where it landed, the sound
  // plays and the counter follows.
  EXPECT_EQ(west->transform().rotation(), engine::Quat{});
  // The occupied cell made a puff as well, so the search covers every puff. The flag is or-ed, so
  // one lying elsewhere cannot undo a match.
  bool puffAtLanding = false;
  tw->visit([&](engine::SceneObject& o) {
    puffAtLanding = puffAtLanding || (o.name() == "Puff" && o.transform().position() == kFree2);
    return false;
  });
  EXPECT_TRUE(puffAtLanding);
  EXPECT_TRUE(tw.logged("Scroll used"));
  // The story starts with 5 scrolls and only the put-down spends one, so the text must begin with
  // 4.
  EXPECT_EQ(tw.findTag("TeleportText")->getComponent<engine::Label>()->text(), "4 / 10");
  EXPECT_TRUE(tw.component<engine::AudioSource>("Teleport")->isPlaying());
  EXPECT_TRUE(field_test::towersAt(tw, kWest).empty());
}

TEST_F(RelocationTest, OutOfTeleportsTheWizardStaysAndTheRelocationEnds) {
  TestWorld tw;
  open(tw);
  // Removes exactly as many scrolls as the player has, leaving 0. The button and the pick-up below
  // still work with none: the shortage shows only at the put-down.
  ASSERT_TRUE(UserData::removeTeleports(UserData::getTeleports()));
  ASSERT_TRUE(tw.click("TeleportationScrollButton"));
  field_test::tapCell(tw, kWest);
  ASSERT_STREQ(heldName(), "West Wizard");
  const int puffsBefore = field_test::puffs(tw);
  tw.clearLog();

  field_test::tapCell(tw, kFree);
  EXPECT_TRUE(tw.logged("Out of teleports"));
  EXPECT_FALSE(tw.logged("Relocated tower"));
  EXPECT_FALSE(tw.logged("Scroll used"));
  // The refused put-down still makes a puff, although the wizard does not move.
  EXPECT_EQ(field_test::puffs(tw) - puffsBefore, 1);
  EXPECT_EQ(west->transform().position(), kWest);
  // Unlike a tap on an occupied cell, which keeps the relocation going, running out clears both
  // the flag and the hand.
  EXPECT_FALSE(field->teleporting);
  EXPECT_EQ(heldName(), nullptr);
  EXPECT_EQ(UserData::getTeleports(), 0);
}

// The held wizard dies; its object goes only at the end of the frame of the next tap, and
// that tap must already treat the hand as empty.
TEST_F(RelocationTest, AHeldWizardThatDiedCountsAsNone) {
  struct Case {
    const char* what;
    Vec3 cell;
    const char* log;
    const char* heldAfter;
  };
  const Case cases[] = {
      {"a free cell summons the selection", kFree, "Wizard not selected", nullptr},
      {"another wizard is picked up", kEast, "Floated tower: East Wizard", "East Wizard"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // UserData is reached through static calls and outlives each TestWorld, so it is reset before
    // the next world opens. Both cases then count from 5 scrolls.
    UserData::ResetForTests();
    TestWorld tw;
    open(tw);
    ASSERT_TRUE(tw.click("TeleportationScrollButton"));
    field_test::tapCell(tw, kWest);
    ASSERT_STREQ(heldName(), "West Wizard");

    // No frame runs between this call and the next check, so the hand must read as empty at once,
    // before the object is gone.
    west->destroy();
    EXPECT_EQ(heldName(), nullptr);
    tw.clearLog();
    field_test::tapCell(tw, c.cell);
    EXPECT_TRUE(tw.logged(c.log));
    EXPECT_FALSE(tw.logged("Relocated tower"));
    // Pick-up mode outlasts the dead wizard and no scroll is spent, so the same tap can lift East.
    EXPECT_EQ(UserData::getTeleports(), 5);
    EXPECT_TRUE(field->teleporting);
    if (c.heldAfter)
      EXPECT_STREQ(heldName(), c.heldAfter);
    else
      EXPECT_EQ(heldName(), nullptr);
    // Holds in both cases: West was not moved here, and with no wizard selected the summon placed
    // nothing.
    EXPECT_TRUE(field_test::towersAt(tw, kFree).empty());
  }
}

}  // namespace
