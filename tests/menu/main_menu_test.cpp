// The main menu on the real menu scene: what each button opens and closes, how (the pages by
// their active flags, the panels by their canvases only), the menu tap, and quitting.
#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

class MainMenuTest : public MenuTest {
 protected:
  // The tap is sounding and restarted by the last click: it is one frame in, even though an
  // earlier tap had already got further.
  void expectTapFromTheStart(const std::string& what) {
    ASSERT_NE(menuTap(), nullptr);
    EXPECT_TRUE(menuTap()->isPlaying()) << what;
    EXPECT_NEAR(menuTap()->time(), tw().dt, 1e-4f) << what;
  }
  // An earlier tap, three frames along, so a restart shows.
  void tapAlreadySounding() {
    menuTap()->play();
    tw().step(3);
  }
};

TEST_F(MainMenuTest, OpensOnTheMainPageWithThePanelsActiveButNotDrawn) {
  openMenu();
  EXPECT_TRUE(any("MenuCanvas")->activeSelf());
  EXPECT_FALSE(any("OptionsMenuUI")->activeSelf());
  for (const char* panel : {"LevelSelectUI", "ShopCanvas", "GalleryCanvas"}) {
    engine::SceneObject* o = any(panel);
    ASSERT_NE(o, nullptr) << panel;
    EXPECT_TRUE(o->activeSelf()) << panel << ": its components must run from the start";
    EXPECT_FALSE(o->getComponent<engine::Canvas>()->enabled()) << panel;
  }
}

TEST_F(MainMenuTest, EachPanelOpensByItsCanvasAndClosesBackToTheMainPage) {
  struct Case {
    const char* open;
    const char* close;
    const char* panel;
  };
  const Case cases[] = {
      {"PlayButton", "CloseLevelSelectButton", "LevelSelectUI"},
      {"ShopButton", "CloseShopButton", "ShopCanvas"},
      {"GalleryButton", "CloseGalleryButton", "GalleryCanvas"},
  };
  openMenu();
  engine::SceneObject* main = any("MenuCanvas");
  for (const Case& c : cases) {
    engine::SceneObject* panel = any(c.panel);
    tapAlreadySounding();
    ASSERT_TRUE(tw().click(c.open)) << c.open;
    EXPECT_FALSE(main->activeSelf()) << c.open;
    EXPECT_TRUE(canvasShown(panel)) << c.open;
    expectTapFromTheStart(c.open);
    for (const char* other : {"LevelSelectUI", "ShopCanvas", "GalleryCanvas"}) {
      if (other != std::string(c.panel)) {
        EXPECT_FALSE(canvasShown(any(other))) << c.open << " shows " << other;
      }
    }

    tapAlreadySounding();
    ASSERT_TRUE(tw().click(c.close)) << c.close;
    EXPECT_TRUE(main->activeSelf()) << c.close;
    EXPECT_TRUE(panel->activeSelf()) << c.close << ": a panel is hidden by its canvas, never deactivated";
    EXPECT_FALSE(panel->getComponent<engine::Canvas>()->enabled()) << c.close;
    expectTapFromTheStart(c.close);
  }
}

TEST_F(MainMenuTest, TheOptionsPageSwapsWithTheMainPageByTheirActiveFlags) {
  openMenu();
  engine::SceneObject* main = any("MenuCanvas");
  engine::SceneObject* options = any("OptionsMenuUI");
  tapAlreadySounding();
  ASSERT_TRUE(tw().click("OptionsButton"));
  EXPECT_FALSE(main->activeSelf());
  EXPECT_TRUE(options->activeSelf());
  expectTapFromTheStart("open options");
  tapAlreadySounding();
  ASSERT_TRUE(tw().click("CloseOptionsButton"));
  EXPECT_TRUE(main->activeSelf());
  EXPECT_FALSE(options->activeSelf());
  expectTapFromTheStart("close options");
}

TEST_F(MainMenuTest, QuitLogsThenAsksTheAppToClose) {
  openMenu();
  tw().clearLog();
  ASSERT_TRUE(tw().click("QuitButton"));
  EXPECT_EQ(tw().count("QUIT!"), 1u);
  EXPECT_TRUE(tw()->quitRequested());
  expectTapFromTheStart("quit");
}

}  // namespace
}  // namespace menu_test
