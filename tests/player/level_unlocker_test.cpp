// The level-select slider on the real menu scene, fitted to each dungeon progress.
#include <gtest/gtest.h>

#include "game/player/level_unlocker.h"
#include "game/player/user_data.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "tests/player/player_fixture.h"

namespace {

struct Fit {
  float max;
  engine::Vec2 size, position;
};

std::ostream& operator<<(std::ostream& os, const Fit& f) {
  return os << "max " << f.max << ", size (" << f.size.x << ", " << f.size.y << "), position (" << f.position.x
            << ", " << f.position.y << ")";
}
bool operator==(const Fit& a, const Fit& b) { return a.max == b.max && a.size == b.size && a.position == b.position; }

class LevelUnlockerTest : public player_test::PlayerTest {
 protected:
  void openMenu() { tw().loadScene("Menu"); }
  engine::Slider* slider() { return tw().findTag("LevelSelectSlider")->getComponent<engine::Slider>(); }
  engine::RectTransform* area() { return tw().findTag("SliderHandleArea")->getComponent<engine::RectTransform>(); }
  LevelUnlocker* unlocker() { return tw().findTag("LevelSelectUI")->getComponent<LevelUnlocker>(); }
  Fit fit() { return {slider()->maxValue(), area()->size(), area()->anchoredPosition()}; }
};

const Fit kFits[] = {
    {0, {0, 82}, {12, 0}}, {1, {71, 82}, {48, 0}}, {2, {141, 82}, {83, 0}}, {3, {210, 82}, {117, 0}}, {4, {282, 82}, {154, 0}},
};

TEST_F(LevelUnlockerTest, TheFirstTickSelectsLevelOneAndOpensOnlyTheWonLevels) {
  for (int progress = 0; progress <= 4; ++progress) {
    openMenu();
    UserData::SetDungeon1Progress(progress);
    // A level left selected on a wider track, so the reset to level 1 shows.
    slider()->setMaxValue(4);
    slider()->setValue(3);
    tw().step();
    EXPECT_EQ(slider()->value(), 0) << progress;
    EXPECT_EQ(slider()->minValue(), 0) << progress;
    EXPECT_EQ(fit(), kFits[progress]) << progress;
    // Levels 1 to progress + 1 can be picked, no further.
    slider()->setValue(9);
    EXPECT_EQ(slider()->value(), progress) << progress;
  }
}

TEST_F(LevelUnlockerTest, AProgressOutOfRangeLeavesTheSliderAsItWas) {
  openMenu();
  UserData::SetDungeon1Progress(2);
  tw().step();
  ASSERT_EQ(fit(), kFits[2]);
  for (int progress : {-1, 5, 100}) {
    UserData::SetDungeon1Progress(progress);
    unlocker()->Slider();
    EXPECT_EQ(fit(), kFits[2]) << progress;
  }
}

// The menu singleton may call it first; before the unlocker has found its parts it waits.
TEST_F(LevelUnlockerTest, ACallBeforeTheFirstTickDoesNothing) {
  openMenu();
  UserData::SetDungeon1Progress(3);
  const Fit asInTheScene = fit();
  unlocker()->Slider();
  EXPECT_EQ(fit(), asInTheScene);
  tw().step();
  EXPECT_EQ(fit(), kFits[3]);
  unlocker()->Slider();
  EXPECT_EQ(fit(), kFits[3]);
}

}  // namespace
