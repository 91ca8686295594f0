// A tap on a button reaches the field manager too (it reads the pointer itself). So every
// button of the level's own screens sits where no floor lies under it from the main camera:
// a tap on "Resume" or "Menu" must never also summon or move a wizard.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/queries.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/levelui/level_ui_fixture.h"

using namespace levelui_test;

namespace {

constexpr unsigned kFloorMask = 1u << 9;

// The floor under any of a grid of points over the rect (the floor's outline on screen is a
// convex shape whose corner could poke into a rect between its corners).
bool floorUnder(TestWorld& tw, engine::Rect r) {
  engine::Camera* camera = engine::Camera::main(tw.world());
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j) {
      engine::Vec2 p{r.x + r.width * i / kSteps, r.y + r.height * j / kSteps};
      engine::Camera::Ray ray = camera->screenPointToRay(p);
      if (engine::raycast(tw.world(), ray.origin, ray.direction, 1000, kFloorMask)) return true;
    }
  return false;
}

// Shows every panel of a screen so its buttons can be laid out.
void showAll(engine::SceneObject& root) {
  root.setActive(true);
  if (auto* canvas = root.getComponent<engine::Canvas>()) canvas->setEnabled(true);
  for (engine::SceneObject* child : root.children()) showAll(*child);
}

std::vector<engine::Button*> buttonsUnder(engine::SceneObject& root) {
  std::vector<engine::Button*> out;
  if (auto* b = root.getComponent<engine::Button>()) out.push_back(b);
  for (engine::SceneObject* child : root.children())
    for (engine::Button* b : buttonsUnder(*child)) out.push_back(b);
  return out;
}

TEST_F(LevelUiTest, NoButtonOfTheLevelsScreensHasFloorUnderIt) {
  TestWorld tw;
  openLevel(tw);
  ASSERT_TRUE(floorUnder(tw, {530, 950, 20, 20})) << "the middle of the screen shows the field";
  struct Screen {
    const char* root;
    std::size_t atLeast;  // buttons expected, so a renamed screen cannot pass by being empty
  };
  for (const Screen& s : {Screen{"PauseMenu", 10}, Screen{"ResultScreen", 4}, Screen{"StartingWindow", 1}}) {
    engine::SceneObject* root = tw.findAny(s.root);
    ASSERT_NE(root, nullptr) << s.root;
    showAll(*root);
    const auto buttons = buttonsUnder(*root);
    EXPECT_GE(buttons.size(), s.atLeast) << s.root;
    for (engine::Button* b : buttons) {
      auto rect = b->getComponent<engine::RectTransform>()->screenRect();
      ASSERT_TRUE(rect.has_value()) << b->object().name();
      EXPECT_FALSE(floorUnder(tw, *rect)) << s.root << ": " << b->object().name();
    }
  }
  engine::SceneObject* pause = tw.findAny("PauseButton");
  ASSERT_NE(pause, nullptr);
  EXPECT_FALSE(floorUnder(tw, *pause->getComponent<engine::RectTransform>()->screenRect()));
}

}  // namespace
