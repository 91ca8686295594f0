// Anchor layout against the canvas and parent rects, and scale-to-fit on different screens.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using ui_test::Layout;
using ui_test::UiWorld;

// The tolerance is in the units of the rects compared; the checks on scaled screens pass a looser
// one.
void expectRect(const Rect& got, const Rect& want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.width, want.width, tol);
  EXPECT_NEAR(got.height, want.height, tol);
}

struct LayoutCase {
  const char* what;
  Layout layout;
  Rect want;  // in canvas units, on the 1080 x 1920 reference screen
};

// Each layout lists minimum anchor, maximum anchor, pivot, size delta and position. The size is
// the anchor span plus the delta: the last case spans 270 to 810, so 540 + 10 = 550 wide. The
// pivot is placed at the matching point of that span plus the position, here 270 + 5 = 275. In the
// top-right case the pivot lands on (1070, 1910), and subtracting the size of 100 gives (970,
// 1810).
const LayoutCase kLayoutCases[] = {
    {"centred, fixed size", {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}}, {440, 910, 200, 100}},
    {"bottom-left corner, offset", {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}}, {10, 20, 100, 50}},
    {"top-right corner, pivot at its own corner", {{1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}},
     {970, 1810, 100, 100}},
    {"full stretch with 20 inset", {{0, 0}, {1, 1}, {.5f, .5f}, {-40, -40}, {0, 0}}, {20, 20, 1040, 1880}},
    {"top bar stretched across", {{0, 1}, {1, 1}, {.5f, 1}, {0, 200}, {0, 0}}, {0, 1720, 1080, 200}},
    {"middle half stretched, pivot on the left", {{.25f, .5f}, {.75f, .5f}, {0, .5f}, {10, 100}, {5, 0}},
     {275, 910, 550, 100}},
};

TEST(UiLayout, AnchorsPivotSizeAndPositionAgainstTheCanvas) {
  for (const auto& c : kLayoutCases) {
    SCOPED_TRACE(c.what);
    UiWorld ui;
    auto* rt = ui.element("E", ui.canvas("Canvas"), c.layout)->getComponent<engine::RectTransform>();
    expectRect(rt->rectInCanvas(), c.want);
  }
}

TEST(UiLayout, ChildrenLayOutAgainstTheirParentRect) {
  UiWorld ui;
  auto* canvas = ui.canvas("Canvas");
  // A 400 x 300 panel with its bottom-left corner at (100, 200).
  auto* panel = ui.element("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 200}});
  // Half of the panel's 400 width less 10 is 190, and its full 300 height less 10 is 290. The
  // offset of 5 starts from the panel's corner, giving (105, 205) in canvas units.
  auto* fill = ui.element("Fill", panel, {{0, 0}, {.5f, 1}, {0, 0}, {-10, -10}, {5, 5}});
  // An object in between without a RectTransform (here a nested canvas) does not change
  // what the grandchild lays out against.
  auto* holder = ui.world->createObject("Holder", panel);
  holder->addComponent<engine::Canvas>();
  // Anchored to the panel's top-right corner at (500, 500) with a centred pivot, so half of its 40
  // units is taken off each axis, giving (480, 480).
  auto* badge = ui.element("Badge", holder, {{1, 1}, {1, 1}, {.5f, .5f}, {40, 40}, {0, 0}});
  expectRect(fill->getComponent<engine::RectTransform>()->rectInCanvas(), {105, 205, 190, 290});
  expectRect(badge->getComponent<engine::RectTransform>()->rectInCanvas(), {480, 480, 40, 40});
}

struct ScreenCase {
  Vec2 screen;
  float scale;
  Vec2 canvasSize;
};

// Portrait reference, double size, a landscape window and a taller phone.
const ScreenCase kScreenCases[] = {
    {{1080, 1920}, 1, {1080, 1920}},
    {{2160, 3840}, 2, {1080, 1920}},
    {{1920, 1080}, 0.5625f, {3413.333f, 1920}},
    {{1170, 2532}, 1170.f / 1080, {1080, 2337.231f}},
};

// The scale is the smaller of width / 1080 and height / 1920, so the whole reference area fits.
// For 1920 x 1080 that is min(1.78, 0.5625) = 0.5625, and the canvas grows to 1920 / 0.5625 =
// 3413.333 units wide. For 1170 x 2532 the width decides, and the extra room goes into the height.
TEST(UiLayout, ScreenCanvasesScaleToFitTheReference) {
  for (const auto& c : kScreenCases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    UiWorld ui(c.screen);
    auto* canvasObj = ui.canvas("Canvas");
    auto* canvas = canvasObj->getComponent<engine::Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    expectRect(canvas->rect(), {0, 0, c.canvasSize.x, c.canvasSize.y}, 1e-2f);

    // A stretched element covers the screen; a centred one keeps its reference size, scaled.
    auto* full = ui.element("Full", canvasObj, ui_test::kStretch)->getComponent<engine::RectTransform>();
    expectRect(*full->screenRect(), {0, 0, c.screen.x, c.screen.y}, 1e-2f);
    auto* box = ui.element("Box", canvasObj, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {0, 0}})
                    ->getComponent<engine::RectTransform>();
    // On the landscape screen the box becomes 112.5 x 56.25 pixels, so its corner is at (903.75,
    // 511.875).
    Vec2 size{200 * c.scale, 100 * c.scale};
    expectRect(*box->screenRect(), {c.screen.x / 2 - size.x / 2, c.screen.y / 2 - size.y / 2, size.x, size.y}, 1e-2f);
  }
}

TEST(UiLayout, WorldSpaceCanvasLaysOutInItsLocalPlane) {
  UiWorld ui;
  auto* canvasObj = ui.canvas("Board", engine::RenderMode::worldSpace);
  canvasObj->transform().setLocalPosition({3, 0, 10});
  canvasObj->transform().setLocalScale({0.01f, 0.01f, 1});
  // A world-space canvas takes its size from its own RectTransform instead of the screen, so the
  // expected rects do not depend on a screen scale.
  auto* rt = canvasObj->addComponent<engine::RectTransform>();
  rt->setSizeDelta({400, 200});
  // A pivot at the corner puts local (0, 0) at the board's bottom-left, so its rect starts at the
  // origin. The centred tile then starts at 200 - 50 = 150 across and 100 - 50 = 50 up.
  rt->setPivot({0, 0});
  auto* child = ui.element("Tile", canvasObj, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {0, 0}});
  expectRect(rt->rectInCanvas(), {0, 0, 400, 200});
  auto* tile = child->getComponent<engine::RectTransform>();
  expectRect(tile->rectInCanvas(), {150, 50, 100, 100});

  // Seen through the main camera: the tile's centre (200, 100) is local, so world (5, 1, 10).
  auto* camObj = ui.world->createObject("Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<engine::Camera>();
  // The tile's centre is scaled by 0.01 and then moved by the board's position: 3 + 2 = 5 and 0 +
  // 1 = 1, at depth 10.
  engine::Vec3 want = cam->worldToScreenPoint({5, 1, 10});
  auto centre = tile->screenCenter();
  // Stops the test here when there is no centre, since the lines below dereference it.
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, want.x, 1e-2f);
  EXPECT_NEAR(centre->y, want.y, 1e-2f);
}

}  // namespace
