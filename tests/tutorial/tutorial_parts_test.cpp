// The tutorial's means of talking: tiles that place units, pop-ups, highlighters.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "game/player/user_data.h"
#include "game/tutorial/highlighter.h"
#include "game/tutorial/pop_up.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_tile.h"
#include "game/units/arcane_tower.h"
#include "platform/assets/media.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "tests/support/test_world.h"

namespace tutorial_test {
namespace {

using testing_support::TestWorld;

// The level's camera, the level's floor, and (when asked) a camera tagged "UICamera".
std::string fieldScene(bool uiCamera = false) {
  // The floor's box is 1 high around y -0.5, so its top lies at y 0. It reaches from x -2 to 2 and
  // from z -6 to 14, which takes in the points where the tests put tiles.
  std::string objects =
      R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 12, -11], "rotation": [50, 0, 0],
          "components": [{"type": "Camera"}]},
         {"name": "Floor", "layer": "Floor", "position": [0, -0.5, 4],
          "components": [{"type": "BoxCollider", "size": [4, 1, 20]}]})";
  // Joins the end of the object list, hence the leading comma. It has its own tag, so the first
  // camera stays the main one.
  if (uiCamera) objects += R"(, {"name": "UI Camera", "tag": "UICamera", "components": [{"type": "Camera"}]})";
  return R"({"name": "field", "objects": [)" + objects + "]}";
}

// The player store is process-wide, so it is reset on both sides of each test. Each test makes its
// own TestWorld, and a tile or pop-up needs one stepped frame after creation before it is tapped.
class TutorialPartsTest : public ::testing::Test {
 protected:
  void SetUp() override { UserData::ResetForTests(); }
  void TearDown() override { UserData::ResetForTests(); }

  engine::SceneObject* tileAt(TestWorld& tw, engine::Vec3 at) {
    return tw->instantiate(tw->loadTemplate("Prefabs/LevelElements/TutorialTile"), at, engine::Quat{});
  }
  // The button sits two levels down, on the first child of the tile's first child. The same object
  // carries the Image that the sprite test reads.
  static engine::Button* buttonOf(engine::SceneObject* tile) {
    return tile->child(0)->child(0)->getComponent<engine::Button>();
  }
};

TEST_F(TutorialPartsTest, ATappedTileCreatesItsUnitAboveItAndGoes) {
  struct Case {
    const char* label;
    bool keepDefault;
    std::optional<std::string> summon;
    bool creates;
  } cases[] = {
      {"default: an arcane wizard", true, std::nullopt, true},
      {"none: nothing", false, std::nullopt, false},
      {"a template that does not load: nothing", false, "Prefabs/Towers/NoSuchTower", false},
  };
  // A fresh world for each case, so the towers counted at the end can only come from that case's
  // tile.
  for (const Case& c : cases) {
    TestWorld tw;
    tw.loadSceneJson(fieldScene());
    const engine::Vec3 at{0.5f, 0, -3.5f};
    engine::SceneObject* tile = tileAt(tw, at);
    ASSERT_NE(tile, nullptr);
    // The default case leaves the tile's own summon untouched; passing nullopt is a different
    // thing and means that no unit is created.
    if (!c.keepDefault) tile->getComponent<TutorialTile>()->setSummon(c.summon);
    // A listener added right after creation runs before the tile's own.
    std::size_t towersSeenFirst = 99;
    // The count starts at 99, which no case reaches, so a 0 afterwards shows both that this
    // listener ran and that no tower existed yet when it did.
    buttonOf(tile)->addListener([&] { towersSeenFirst = tw->findAllWithTag("Tower").size(); });
    // The tile is destroyed by the tap, so from then on it may only be asked about through this
    // reference, which turns false; the raw pointer must not be used.
    engine::ObjectRef ref(tile);
    tw.step();  // the tile's first tick
    tw.tapWorld(at);
    EXPECT_EQ(towersSeenFirst, 0u) << c.label;
    EXPECT_FALSE(ref) << c.label;
    auto towers = tw->findAllWithTag("Tower");
    ASSERT_EQ(towers.size(), c.creates ? 1u : 0u) << c.label;
    if (c.creates) {
      EXPECT_NE(towers[0]->getComponent<ArcaneTower>(), nullptr);
      // The tile lies at y 0 and the wizard stands at y 0.5, with x and z unchanged.
      EXPECT_EQ(towers[0]->transform().position(), engine::Vec3(0.5f, 0.5f, -3.5f));
    }
  }
}

TEST_F(TutorialPartsTest, TileCanvasIsSeenThroughTheMainCamera) {
  TestWorld tw;
  tw.loadSceneJson(fieldScene());
  engine::SceneObject* tile = tileAt(tw, {-1.5f, 0, -3.5f});
  tw.step();
  EXPECT_EQ(tile->findChild("Canvas")->getComponent<engine::Canvas>()->camera(), engine::Camera::main(tw.world()));
}

TEST_F(TutorialPartsTest, TileImageTakesTheSpriteAtItsPathOrNone) {
  TestWorld tw;
  tw.loadSceneJson(fieldScene());
  engine::SceneObject* tile = tileAt(tw, {0.5f, 0, -3.5f});
  auto* t = tile->getComponent<TutorialTile>();
  auto* image = tile->child(0)->child(0)->getComponent<engine::Image>();
  t->setImage(std::string("OmbrelAssets/Wizards/Managenerator_sprite"));
  // A fatal check, because the next line reads through the pointer.
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_GT(image->sprite()->width, 0);
  t->setImage(std::nullopt);
  EXPECT_EQ(image->sprite(), nullptr);
  t->setImage(std::string("OmbrelAssets/Wizards/NoSuchSprite"));
  EXPECT_EQ(image->sprite(), nullptr);
}

// Pop-ups made the way the script makes them.
class PopUpTest : public TutorialPartsTest {
 protected:
  // Puts a Tutorial component on an object of its own and calls its SummonPopup directly, so no
  // level is needed. The template has to be set before the call, since a script made here in code
  // has not had it filled in from a scene.
  engine::SceneObject* summon(TestWorld& tw, engine::Vec2 at, bool tappable) {
    engine::SceneObject* holder = tw->createObject("Script");
    auto* script = holder->addComponent<Tutorial>();
    script->popupTemplate = tw->loadTemplate("Prefabs/UI/Tutorial/PopUp");
    return script->SummonPopup(at, "Hello\n- Tap to continue -", tappable);
  }
};

TEST_F(PopUpTest, TheBoxIsPinnedAtItsRelativePointOfTheScreen) {
  TestWorld tw;
  tw.loadSceneJson(fieldScene());
  for (engine::Vec2 at : {engine::Vec2{0.5f, 0.1f}, engine::Vec2{0.5f, 0.75f}, engine::Vec2{0.2f, 0.5f}}) {
    engine::SceneObject* popUp = summon(tw, at, true);
    engine::SceneObject* box = popUp->findChild("Button");
    EXPECT_EQ(box->findChild("Text")->getComponent<engine::Label>()->text(), "Hello\n- Tap to continue -");
    auto rect = box->getComponent<engine::RectTransform>()->screenRect();
    ASSERT_TRUE(rect.has_value());
    const engine::Vec2 screen = engine::Camera::screenSizeOf(tw.world());
    // The point at fraction x of the box must lie at fraction x of the screen. With a screen 1000
    // wide, a box 300 wide and x 0.2, the left edge is at 140, as 140 + 60 = 200. A box smaller
    // than the screen therefore stays wholly on it for fractions from 0 to 1.
    EXPECT_NEAR(rect->x + rect->width * at.x, screen.x * at.x, 0.01f);
    EXPECT_NEAR(rect->y + rect->height * at.y, screen.y * at.y, 0.01f);
    EXPECT_EQ(popUp->transform().position(), engine::Vec3(0, 0, 0));
    popUp->destroy();
    tw.step();
  }
}

TEST_F(PopUpTest, OnlyATappableBoxClosesOnATap) {
  for (bool tappable : {true, false}) {
    TestWorld tw;
    tw.loadSceneJson(fieldScene());
    engine::ObjectRef popUp(summon(tw, {0.5f, 0.5f}, tappable));
    tw.step();  // its first tick wires the box
    ASSERT_TRUE(tw.click("Button"));
    tw.step();
    // The click finds the button in both cases, so the difference lies in what the tap does: the
    // reference is empty after a tappable box and still holds the other.
    EXPECT_EQ(static_cast<bool>(popUp), !tappable) << tappable;
  }
}

TEST_F(PopUpTest, DrawnByTheUiCameraWhenThereIsOne) {
  for (bool uiCamera : {true, false}) {
    TestWorld tw;
    tw.loadSceneJson(fieldScene(uiCamera));
    engine::SceneObject* popUp = summon(tw, {0.5f, 0.5f}, true);
    tw.step();
    // Without a camera tagged UICamera the canvas is expected to have none at all, not to fall
    // back on the main camera.
    engine::Camera* expected = uiCamera ? tw.find("UI Camera")->getComponent<engine::Camera>() : nullptr;
    EXPECT_EQ(popUp->getComponent<engine::Canvas>()->camera(), expected) << uiCamera;
    // Clicking goes through the button's place on the screen, so this also checks that the box can
    // be hit under either way of drawing.
    ASSERT_TRUE(tw.click("Button")) << uiCamera;
    tw.step();
    EXPECT_EQ(tw.find("PopUp"), nullptr) << uiCamera << ": its tap still closes it";
  }
}

// A HUD element with its frame switched off and an animated first child.
constexpr const char* kHud = R"({"name": "hud", "objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "enabled": false}, {"type": "Highlighter"}],
     "children": [{"name": "First", "components": [{"type": "RectTransform"}, {"type": "Button"}, {"type": "Animator"}]}]}]}]})";

// Bar's own Image is the frame and starts disabled, while the Animator is on its child First. That
// keeps the two effects apart: highlighting switches the frame, shaking fires a trigger on the
// child.
TEST_F(TutorialPartsTest, HighlightFrameAndShake) {
  TestWorld tw;
  tw.loadSceneJson(kHud);
  tw.step();
  auto* h = tw.component<Highlighter>("Bar");
  auto* frame = tw.component<engine::Image>("Bar");
  auto* animator = tw.component<engine::Animator>("First");
  // The scene does not name an animator for the Highlighter; after one frame it must hold the one
  // on its first child.
  ASSERT_EQ(h->animator.get(), animator);
  h->ShakeIt();
  EXPECT_EQ(animator->triggerCount("HighlightShake"), 1);
  EXPECT_FALSE(frame->enabled()) << "a shake does not show the frame";
  h->HighlightIt();
  // Called twice on purpose, to show that highlights are not counted: the single unHighlightIt
  // below has to switch the frame off.
  h->HighlightIt();
  EXPECT_TRUE(frame->enabled());
  h->ShakeIt();
  EXPECT_TRUE(frame->enabled()) << "nor hide it";
  h->unHighlightIt();
  EXPECT_FALSE(frame->enabled()) << "one unHighlightIt undoes any number of HighlightIt";
  // Two calls of ShakeIt give two triggers, so neither HighlightIt nor unHighlightIt fired one.
  EXPECT_EQ(animator->triggerCount("HighlightShake"), 2);
}

}  // namespace
}  // namespace tutorial_test
