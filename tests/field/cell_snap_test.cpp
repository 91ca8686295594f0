// Snapping a floor point to the centre of its cell, and the cell as the log writes it.
#include <gtest/gtest.h>

#include "game/field/field_cell.h"
#include "game/player/user_data.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "tests/field/pick_scene.h"
#include "tests/support/test_world.h"

namespace {

using engine::Vec3;

TEST(CellSnap, FloorPointsGoToTheirCellCentreAsTheLogWritesIt) {
  struct Case {
    Vec3 picked;
    const char* cell;
  };
  const Case cases[] = {
      {{2.7f, 0.2f, -3.1f}, "(2.5, 0.5, -3.5)"},
      // A floor at 0.5 is at height 0: halves go to the even neighbour.
      {{-0.2f, 0.5f, 4.0f}, "(-0.5, 0.5, 4.5)"},
      {{0.0f, 1.5f, 0.0f}, "(0.5, 2.5, 0.5)"},
      {{0.0f, 2.5f, 0.0f}, "(0.5, 2.5, 0.5)"},
      {{0.0f, -0.5f, 0.0f}, "(0.5, 0.5, 0.5)"},
      {{0.0f, -1.5f, 0.0f}, "(0.5, -1.5, 0.5)"},
      {{0.0f, 0.49f, 0.0f}, "(0.5, 0.5, 0.5)"},
      {{0.0f, 0.51f, 0.0f}, "(0.5, 1.5, 0.5)"},
      // x and z always go down, also below zero and on a cell's edge.
      {{-1.0f, 0.0f, -6.0f}, "(-0.5, 0.5, -5.5)"},
      {{-1.01f, 0.0f, 13.99f}, "(-1.5, 0.5, 13.5)"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::fmtVec(snapToCell(c.picked)), c.cell) << engine::fmtVec(c.picked);
}

TEST(CellSnap, ATapLogsItsCellCentre) {
  UserData::ResetForTests();
  testing_support::TestWorld tw;
  tw.loadSceneJson(field_test::pickScene({}, /*fieldManager=*/true));
  tw.step();
  tw.clearLog();
  tw.tapWorld({2.7f, field_test::kFloorTop, -3.1f});
  ASSERT_GE(tw.lines().size(), 2u);
  EXPECT_EQ(tw.lines()[0], "Did Hit");
  EXPECT_EQ(tw.lines()[1], "(2.5, 0.5, -3.5)");
}

}  // namespace
