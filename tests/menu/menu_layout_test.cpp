// The menu scene's layout: in every state the player can reach, the buttons on screen lie
// inside the 1080 x 1920 reference screen and no two of them overlap or touch (a tap on a
// shared edge would land on both), so every click reaches the button under the finger.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "tests/menu/menu_fixture.h"

namespace menu_test {
namespace {

struct Shown {
  std::string name;
  engine::Rect rect;
};

std::vector<Shown> buttonsOnScreen(TestWorld& tw) {
  std::vector<Shown> out;
  tw->visit([&](engine::SceneObject& o) {
    auto* b = o.getComponent<engine::Button>();
    if (b && b->enabled() && engine::Canvas::shows(o))
      if (auto r = o.getComponent<engine::RectTransform>()->screenRect()) out.push_back({o.name(), *r});
    return false;
  });
  return out;
}

bool apart(const engine::Rect& a, const engine::Rect& b) {
  return a.max().x < b.x || b.max().x < a.x || a.max().y < b.y || b.max().y < a.y;
}

class MenuLayoutTest : public MenuTest {};

TEST_F(MenuLayoutTest, NoTwoButtonsOnScreenOverlapInAnyState) {
  struct State {
    const char* name;
    std::vector<const char*> clicks;  // from the main page
    std::size_t buttons;              // on screen, so a state that shows nothing cannot pass
  };
  const std::vector<State> states = {
      {"main page", {}, 7},
      {"options", {"OptionsButton"}, 3},
      {"level select", {"PlayButton"}, 2},
      {"shop", {"ShopButton"}, 7},
      {"shop confirmation", {"ShopButton", "PurchaseSingleGem"}, 9},
      {"gallery", {"GalleryButton"}, 1},
  };
  for (const State& s : states) {
    SCOPED_TRACE(s.name);
    openMenu();
    for (const char* c : s.clicks) ASSERT_TRUE(tw().click(c)) << c;
    const std::vector<Shown> shown = buttonsOnScreen(tw());
    EXPECT_EQ(shown.size(), s.buttons);
    const engine::Rect screen{0, 0, 1080, 1920};
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const engine::Rect& r = shown[i].rect;
      EXPECT_TRUE(screen.contains(r.min()) && screen.contains(r.max())) << shown[i].name << " leaves the screen";
      for (std::size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_TRUE(apart(r, shown[j].rect)) << shown[i].name << " overlaps " << shown[j].name;
    }
  }
}

}  // namespace
}  // namespace menu_test
