// The field manager on the first level: a tap on a free cell summons the selection, every
// refusal says why (and puffs where the player needs to see it), and the HUD buttons wire
// the selection.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/queries.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "tests/field/field_fixture.h"

namespace {

using engine::Vec3;
using field_test::FieldTest;
using field_test::TestWorld;
using Units = Const::Units;

// The exact centre of a floor cell, half a unit above the floor's top at y 0. towersAt compares
// positions with ==, so this has to be the very value snapping gives: a tap at (1.5, 0, -3.5)
// snaps to (1.5, 0.5, -3.5).
constexpr Vec3 kCell{1.5f, 0.5f, -3.5f};

class FieldManagerTest : public FieldTest {};

// Follows a single tap through its traces: the order of the log lines, the mana, the tower, the
// analytics event, the sound and the cleared selection.
TEST_F(FieldManagerTest, TheRoadOfOneTap) {
  TestWorld tw;
  field_test::openLevel(tw);
  FieldManager* field = field_test::fieldOf(tw);
  LevelMain* level = field_test::levelOf(tw);
  ASSERT_NE(field, nullptr);
  ASSERT_NE(level, nullptr);
  // Before the start button the game stands still; taps are handled all the same.
  ASSERT_EQ(tw->timeScale(), 0);
  ASSERT_EQ(level->GetCurrentMana(), 40);

  ASSERT_TRUE(tw.click("SelectArcane"));
  EXPECT_EQ(field->selectedWizard, Units::arcane);
  EXPECT_FALSE(tw.logged("Did Hit")) << "the select button lies over floor";

  // Drops the lines of the button click, so the indices below belong to the tap on the field
  // alone.
  tw.clearLog();
  field_test::tapCell(tw, kCell);
  const int hit = tw.indexOf("Did Hit");
  // Each search is handed the index of the line before it, and the strict comparisons below then
  // demand the order hit, cell, placement, report.
  const int cell = tw.indexOf("(1.5, 0.5, -3.5)", hit);
  const int placed = tw.indexOf("Placed Arcane Wizard", cell);
  const int reported = tw.indexOf("analyticsResult: Ok", placed);
  EXPECT_GE(hit, 0);
  EXPECT_GT(cell, hit);
  EXPECT_GT(placed, cell);
  EXPECT_GT(reported, placed);

  // The arcane wizard costs 20, so the opening 40 mana drops to 20.
  EXPECT_EQ(level->GetCurrentMana(), 20);
  const auto towers = field_test::towersAt(tw, kCell);
  ASSERT_EQ(towers.size(), 1u);
  EXPECT_EQ(towers[0]->name(), "ArcaneTower");
  EXPECT_EQ(towers[0]->transform().rotation(), engine::Quat{});
  // Comparing the whole list also fails on a second event, not just on a missing one.
  EXPECT_EQ(field_test::analyticsEvents(), std::vector<std::string>{"PlacedArcaneWizard"});
  auto* summon = tw.component<engine::AudioSource>("Summon Sounds");
  ASSERT_NE(summon, nullptr);
  EXPECT_TRUE(summon->isPlaying());
  ASSERT_NE(summon->clip(), nullptr);
  // One of the arcane wizard's own summoning clips, whichever the random pick chose.
  const auto& clips = field->placeArcaneArray;
  EXPECT_NE(std::find(clips.begin(), clips.end(), summon->clip()), clips.end()) << summon->clip()->path;
  // rfind with position 0 can match only at the start of the string, so this is a "starts with"
  // check on the clip's path.
  EXPECT_EQ(summon->clip()->path.rfind("OmbrelAssets/Sounds/Wizards/summon", 0), 0u) << summon->clip()->path;
  EXPECT_EQ(field->selectedWizard, Units::none);
  EXPECT_EQ(field_test::puffs(tw), 0);

  // Every summon needs a new selection.
  tw.clearLog();
  // Another cell, with no tower on it, and the 20 mana left would still pay for an arcane wizard.
  // The spent selection is thus the one thing that can refuse this tap.
  field_test::tapCell(tw, {-1.5f, 0.5f, 2.5f});
  EXPECT_TRUE(tw.logged("Wizard not selected"));
  EXPECT_EQ(level->GetCurrentMana(), 20);
}

TEST_F(FieldManagerTest, WithExactlyTheCostInManaTheSummonLeavesNothing) {
  TestWorld tw;
  field_test::openLevel(tw);
  // The boundary of the price check: 20 mana against a cost of 20 must pass and leave 0, where a
  // check for strictly more than the cost would refuse.
  field_test::setMana(tw, 20);
  ASSERT_TRUE(tw.click("SelectArcane"));
  field_test::tapCell(tw, kCell);
  EXPECT_TRUE(tw.logged("Placed Arcane Wizard"));
  EXPECT_EQ(field_test::levelOf(tw)->GetCurrentMana(), 0);
  EXPECT_EQ(field_test::towersAt(tw, kCell).size(), 1u);
}

TEST_F(FieldManagerTest, EveryRefusalSaysWhyAndPuffsWhereTheTableSays) {
  // One refusal: setUp runs on the opened level and creates the obstacle, log is the line the tap
  // must write, and puff says whether the tap must add one puff. setUp returns void because the
  // ASSERT macros inside it need that.
  struct Case {
    const char* what;
    std::function<void(TestWorld&, FieldManager&)> setUp;
    const char* log;
    bool puff;
  };
  const Case cases[] = {
      {"a gem on the cell",
       [](TestWorld& tw, FieldManager&) {
         // With the arcane wizard selected and 40 mana in the pool, only the gem stands in the way
         // of a summon.
         tw->instantiate(tw->loadTemplate("Prefabs/Tappables/Gem"), kCell);
         tw.step();
         ASSERT_TRUE(tw.click("SelectArcane"));
       },
       "Picking Gem", false},
      {"a gem and a wizard on the cell",
       [](TestWorld& tw, FieldManager&) {
         // With both on the cell the gem must win: the tap logs the pick and adds no puff, while
         // the wizard alone, in the next case, gives one.
         field_test::standTower(tw, "Prefabs/Towers/ArcaneTower", kCell, "Standing Wizard");
         tw->instantiate(tw->loadTemplate("Prefabs/Tappables/Gem"), kCell);
         tw.step();
         ASSERT_TRUE(tw.click("SelectArcane"));
       },
       "Picking Gem", false},
      {"a wizard on the cell",
       [](TestWorld& tw, FieldManager&) {
         field_test::standTower(tw, "Prefabs/Towers/ArcaneTower", kCell, "Standing Wizard");
         tw.step();
         ASSERT_TRUE(tw.click("SelectArcane"));
       },
       "There's already a tower in this position", true},
      {"nothing selected", [](TestWorld&, FieldManager&) {}, "Wizard not selected", false},
      {"arcane with 19.5 mana",
       [](TestWorld& tw, FieldManager&) {
         // Half a point under the arcane cost of 20, so a pool rounded to whole mana before the
         // check would show up here.
         field_test::setMana(tw, 19.5f);
         ASSERT_TRUE(tw.click("SelectArcane"));
       },
       "Not enough mana", true},
      {"healer with 29 mana",
       [](TestWorld& tw, FieldManager& field) {
         // One point under the healer's cost of 30. The selection is set directly on the field
         // manager instead of through a HUD button, and this shortage is refused without a puff.
         field_test::setMana(tw, 29);
         field.setSelectedWizard(Units::heal);
       },
       "Not enough mana", false},
      {"no mana generator left",
       [](TestWorld& tw, FieldManager&) {
         // The generators live in UserData, outside the test world, and the loop below does not
         // reset them between cases. This case stands last, so no other case starts with an
         // emptied stock.
         ASSERT_TRUE(UserData::removeManaGens(UserData::getManaGens()));
         ASSERT_TRUE(tw.click("ManaGeneratorButton"));
       },
       "No Mana Generators Left", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld tw;
    field_test::openLevel(tw);
    FieldManager* field = field_test::fieldOf(tw);
    ASSERT_NE(field, nullptr);
    c.setUp(tw, *field);
    // The state is noted after setUp, so what setUp itself changed (mana taken, generators
    // removed, a tower placed) is not blamed on the tap. With a wizard already on the cell, for
    // example, the tower count must be 1 before and 1 after.
    const Units selected = field->selectedWizard;
    const float mana = field_test::levelOf(tw)->GetCurrentMana();
    const int gens = UserData::getManaGens();
    const std::size_t towers = field_test::towersAt(tw, kCell).size();
    const int puffsBefore = field_test::puffs(tw);
    tw.clearLog();

    field_test::tapCell(tw, kCell);
    EXPECT_TRUE(tw.logged(c.log));
    // Only the difference counts, so a puff already there before the tap does not matter.
    EXPECT_EQ(field_test::puffs(tw) - puffsBefore, c.puff ? 1 : 0);
    // The bare prefix matches the placement line of each wizard and of the generator.
    EXPECT_FALSE(tw.logged("Placed "));
    // A refusal costs nothing and keeps the selection for the next try.
    EXPECT_EQ(field->selectedWizard, selected);
    EXPECT_EQ(field_test::levelOf(tw)->GetCurrentMana(), mana);
    EXPECT_EQ(UserData::getManaGens(), gens);
    EXPECT_EQ(field_test::towersAt(tw, kCell).size(), towers);
  }
}

TEST_F(FieldManagerTest, OnlyTheArcaneSummonIsReported) {
  // What one summon must leave of the opening 40 mana and 5 generators. Fire and the healer cost
  // 30 (10 left), lightning 35 (5 left) and ice all 40, while the mana generator takes no mana but
  // one of the stock (4 left).
  struct Case {
    const char* what;
    std::function<void(TestWorld&, FieldManager&)> select;
    const char* log;
    const char* tower;
    float manaLeft;
    int generatorsLeft;
  };
  const Case cases[] = {
      {"fire", [](TestWorld& tw, FieldManager&) { ASSERT_TRUE(tw.click("SelectFire")); }, "Placed Fire Wizard",
       "FireTower", 10, 5},
      {"ice", [](TestWorld& tw, FieldManager&) { ASSERT_TRUE(tw.click("SelectIce")); }, "Placed Ice Wizard",
       "IceTower", 0, 5},
      {"lightning", [](TestWorld& tw, FieldManager&) { ASSERT_TRUE(tw.click("SelectLightning")); },
       "Placed Lightning Wizard", "LightningTower", 5, 5},
      {"healer", [](TestWorld&, FieldManager& field) { field.setSelectedWizard(Units::heal); }, "Placed Heal Wizard",
       "HealTower", 10, 5},
      {"mana generator", [](TestWorld& tw, FieldManager&) { ASSERT_TRUE(tw.click("ManaGeneratorButton")); },
       "Placed Mana Generator", "ManaGenerator", 40, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::setAnalytics(nullptr);
    // UserData outlives the test world, so without this reset the stock and the unlocks of one
    // case would carry over into the next.
    UserData::ResetForTests();
    // The unlocks must come before the level opens, because the select buttons take their state
    // from these flags on the level's first tick.
    UserData::SetIsUsableFire(true);
    UserData::SetIsUsableIce(true);
    UserData::SetIsUsableLightning(true);
    TestWorld tw;
    field_test::openLevel(tw);
    FieldManager* field = field_test::fieldOf(tw);
    c.select(tw, *field);
    tw.clearLog();
    field_test::tapCell(tw, kCell);

    EXPECT_TRUE(tw.logged(c.log));
    const auto towers = field_test::towersAt(tw, kCell);
    ASSERT_EQ(towers.size(), 1u);
    EXPECT_EQ(towers[0]->name(), c.tower);
    EXPECT_EQ(field_test::levelOf(tw)->GetCurrentMana(), c.manaLeft);
    EXPECT_EQ(UserData::getManaGens(), c.generatorsLeft);
    EXPECT_EQ(field->selectedWizard, Units::none);
    // A report leaves two traces, a result line in the log and an entry in the event list; neither
    // may appear for these units.
    EXPECT_FALSE(tw.logged("analyticsResult"));
    EXPECT_TRUE(field_test::analyticsEvents().empty());
    EXPECT_EQ(field_test::puffs(tw), 0);
  }
}

TEST_F(FieldManagerTest, TheManaGeneratorLandsWithItsEffectAndTheCounterDrops) {
  TestWorld tw;
  field_test::openLevel(tw);
  ASSERT_TRUE(tw.click("ManaGeneratorButton"));
  tw.clearLog();
  field_test::tapCell(tw, kCell);
  const int placed = tw.indexOf("Placed Mana Generator");
  EXPECT_GE(placed, 0);
  // The same presence check as for the line above; the order of the two lines is left open.
  EXPECT_GT(tw.indexOf("Generator placed"), -1);
  EXPECT_EQ(field_test::countNamed(tw, "ManaGeneratorLandParticle"), 1);
  // The stock goes from 5 to 4. No further step runs between the tap and this read, so the label
  // has to be up to date by the time the tap returns.
  EXPECT_EQ(tw.findTag("ManaGenText")->getComponent<engine::Label>()->text(), "4 / 10");
}

TEST_F(FieldManagerTest, SelectButtonsFollowTheUsableFlagsOfTheLevelsFirstTick) {
  struct Case {
    bool fire, ice, lightning;
  };
  // The rows that set fire against the other two would catch a button wired to the wrong flag.
  const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, true}, {true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "fire " << c.fire << " ice " << c.ice << " lightning " << c.lightning);
    UserData::ResetForTests();
    UserData::SetIsUsableFire(c.fire);
    UserData::SetIsUsableIce(c.ice);
    UserData::SetIsUsableLightning(c.lightning);
    TestWorld tw;
    field_test::openLevel(tw);
    auto interactable = [&](const char* name) { return tw.component<engine::Button>(name)->interactable(); };
    // The arcane wizard has no flag, so its button must work even in the row where all three are
    // false.
    EXPECT_TRUE(interactable("SelectArcane"));
    EXPECT_EQ(interactable("SelectFire"), c.fire);
    EXPECT_EQ(interactable("SelectIce"), c.ice);
    EXPECT_EQ(interactable("SelectLightning"), c.lightning);

    // An unlock during the level shows only in the next one.
    UserData::SetIsUsableFire(!c.fire);
    // Gives the level another frame with the flag flipped. In the first row fire is now unlocked,
    // yet its button must stay off.
    tw.step();
    EXPECT_EQ(interactable("SelectFire"), c.fire);
  }
}

TEST_F(FieldManagerTest, ALockedWizardCannotBeSelected) {
  TestWorld tw;
  field_test::openLevel(tw);
  FieldManager* field = field_test::fieldOf(tw);
  ASSERT_TRUE(tw.click("SelectFire"));  // greyed out: the tap falls through to the field
  EXPECT_EQ(field->selectedWizard, Units::none);
  // The cell is free and the mana untouched, so the refusal shows that the click on the locked
  // button selected nothing.
  field_test::tapCell(tw, kCell);
  EXPECT_TRUE(tw.logged("Wizard not selected"));
  EXPECT_TRUE(field_test::towersAt(tw, kCell).empty());
}

// The HUD sits in the strip below the field's near edge, so a tap on it reaches the field
// manager as a tap on nothing.
TEST_F(FieldManagerTest, TheHudLiesWhereNoFloorIsUnderIt) {
  TestWorld tw;
  field_test::openLevel(tw);
  engine::Camera* cam = engine::Camera::main(tw.world());
  ASSERT_NE(cam, nullptr);
  const char* hud[] = {"SelectArcane", "SelectFire",  "SelectIce",   "SelectLightning", "TeleportationScrollButton",
                       "ManaGeneratorButton", "CurrencyText", "ManaGenText", "TeleportText"};
  // Grows to the highest top edge among the HUD elements, which the floor's near edge is measured
  // against further down.
  float hudTop = 0;
  for (const char* name : hud) {
    SCOPED_TRACE(name);
    engine::SceneObject* o = tw.find(name);
    // Some HUD elements are found by tag and not by object name, so the tag is tried second.
    if (!o) o = tw.findTag(name);
    ASSERT_NE(o, nullptr);
    auto rect = o->getComponent<engine::RectTransform>()->screenRect();
    ASSERT_TRUE(rect.has_value());
    hudTop = std::max(hudTop, rect->max().y);
    // Casts a ray through the four corners and the centre of the element, since a rectangle could
    // clear the floor in the middle and still overlap it at one edge.
    for (engine::Vec2 p : {rect->min(), rect->max(), rect->center(), engine::Vec2{rect->x, rect->max().y},
                           engine::Vec2{rect->max().x, rect->y}}) {
      const auto ray = cam->screenPointToRay(p);
      EXPECT_FALSE(engine::raycast(tw.world(), ray.origin, ray.direction, 1000, 1u << 9).has_value())
          << "floor under " << p.x << ", " << p.y;
    }
  }
  // The floor's near edge, top and bottom, is drawn above the HUD all across the field.
  for (float x : {-2.0f, 0.0f, 2.0f})
    for (float y : {0.0f, -1.0f}) EXPECT_GT(cam->worldToScreenPoint({x, y, -6}).y, hudTop);

  const char* buttons[] = {"SelectArcane", "TeleportationScrollButton", "ManaGeneratorButton"};
  for (const char* b : buttons) {
    // Cleared for each button, so a line found below comes from this click. "Did Hit" would mean
    // the tap reached the floor, and "Wizard not selected" that the field took it as a try to
    // summon.
    tw.clearLog();
    ASSERT_TRUE(tw.click(b));
    EXPECT_FALSE(tw.logged("Did Hit")) << b;
    EXPECT_FALSE(tw.logged("Wizard not selected")) << b;
  }
}

}  // namespace
