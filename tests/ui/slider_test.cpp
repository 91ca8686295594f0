// Slider values stay within the range, and on whole numbers when asked.
#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace {

struct SliderCase {
  float min, max;
  bool whole;
  float set, want;
};

const SliderCase kCases[] = {
    {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},   {0, 1, false, -1, 0},
    {0, 10, true, 2.5f, 2},      {0, 10, true, 3.5f, 4},   {0, 10, true, 2.51f, 3},
    {0, 10, true, 11, 10},       {-5, 5, true, -2.5f, -2}, {-5, 5, true, -3.5f, -4},
};

TEST(UiSlider, SettingTheValueClampsAndSteps) {
  ui_test::UiWorld ui;
  auto* s = ui.world->createObject("S")->addComponent<engine::Slider>();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "] whole=" << c.whole << " set " << c.set);
    // One slider serves all cases, so stepping left on by the previous case is cleared before the
    // range changes. The value is set last, under the case's full rule.
    s->setWholeNumbers(false);
    s->setMinValue(c.min);
    s->setMaxValue(c.max);
    s->setWholeNumbers(c.whole);
    s->setValue(c.set);
    EXPECT_EQ(s->value(), c.want);
  }
}

TEST(UiSlider, ChangingTheRangeOrStepReappliesTheRule) {
  ui_test::UiWorld ui;
  auto* s = ui.world->createObject("S")->addComponent<engine::Slider>();
  s->setMaxValue(10);
  s->setValue(8.5f);
  s->setMaxValue(6);
  EXPECT_EQ(s->value(), 6);
  s->setMinValue(7);  // the range is now 6..7 read in order
  EXPECT_EQ(s->value(), 6);
  s->setMinValue(0);
  s->setValue(4.5f);
  // No setValue follows: switching the step on must itself round the stored 4.5, a tie, to the
  // even 4.
  s->setWholeNumbers(true);
  EXPECT_EQ(s->value(), 4);
}

}  // namespace
