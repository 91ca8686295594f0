// Which button a tap reaches: stacking of elements and canvases, and what takes a button out.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::RenderMode;
using engine::Vec2;
using ui_test::kStretch;
using ui_test::UiWorld;

// The middle of the default 1080 x 1920 test screen. Elements laid out with kStretch all cover it,
// so stacking alone decides which button is hit there.
constexpr Vec2 kCentre{540, 960};

// All three large buttons overlap completely. The expected order from bottom to top is Back, its
// child, then Front.
TEST(UiHitTest, LaterInHierarchyIsOnTopWithinACanvas) {
  UiWorld ui;
  auto* canvas = ui.canvas("Canvas");
  Button* back = ui.button("Back", canvas, kStretch);
  Button* child = ui.button("BackChild", &back->object(), kStretch);
  Button* front = ui.button("Front", canvas, kStretch);
  EXPECT_EQ(ui.world->ui().buttonAt(kCentre), front);  // after Back's child, depth first
  front->object().setActive(false);
  EXPECT_EQ(ui.world->ui().buttonAt(kCentre), child);
  // Outside every rect.
  Button* small = ui.button("Small", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}});
  // The small button covers 0 to 100 on both axes and was added to the canvas last, so here it
  // beats Back's child, which also covers the point.
  EXPECT_EQ(ui.world->ui().buttonAt({50, 50}), small);
  // Deactivating Back takes its child out as well. Only the small button is left, and y = 1500 is
  // far outside it.
  back->object().setActive(false);
  EXPECT_EQ(ui.world->ui().buttonAt({540, 1500}), nullptr);
}

// The first canvas is always created before the second, so with equal mode and order the second is
// expected on top.
struct CanvasPair {
  const char* what;
  RenderMode firstMode;
  int firstOrder;
  RenderMode secondMode;
  int secondOrder;
  bool firstOnTop;
};

const CanvasPair kCanvasPairs[] = {
    {"overlay above a camera canvas of higher order", RenderMode::screenOverlay, 0, RenderMode::screenCamera, 5, true},
    {"higher sorting order on top", RenderMode::screenOverlay, 1, RenderMode::screenOverlay, 0, true},
    {"equal order: later canvas on top", RenderMode::screenOverlay, 0, RenderMode::screenOverlay, 0, false},
    {"camera canvases by order", RenderMode::screenCamera, 2, RenderMode::screenCamera, -1, true},
    {"camera canvas below a later overlay", RenderMode::screenCamera, 9, RenderMode::screenOverlay, -9, false},
};

// The render mode outranks the sorting order: an overlay of order -9 still beats a camera canvas
// of order 9. Order counts only within one mode, and hierarchy position only breaks ties.
TEST(UiHitTest, CanvasesStackByModeThenOrderThenHierarchy) {
  for (const auto& c : kCanvasPairs) {
    SCOPED_TRACE(c.what);
    UiWorld ui;
    Button* first = ui.button("First", ui.canvas("A", c.firstMode, c.firstOrder), kStretch);
    Button* second = ui.button("Second", ui.canvas("B", c.secondMode, c.secondOrder), kStretch);
    Button* top = c.firstOnTop ? first : second;
    EXPECT_EQ(ui.world->ui().buttonAt(kCentre), top);
    // Drawing stacks them the same way.
    auto order = ui.world->ui().canvasesBottomToTop();
    ASSERT_EQ(order.size(), 2u);
    // The list runs from bottom to top, so its last entry must be the canvas that holds the button
    // the tap reached. If the two disagreed, a player could tap something other than what is drawn
    // in front.
    EXPECT_EQ(order.back(), top->object().parent()->getComponent<engine::Canvas>());
  }
}

// Each entry changes one thing about the top button or its canvas. The entries reach the canvas
// through the button's parent, so the button must be created directly under it.
struct Blocker {
  const char* what;
  std::function<void(Button& top)> apply;
};

const Blocker kBlockers[] = {
    {"top canvas disabled", [](Button& b) { b.object().parent()->getComponent<engine::Canvas>()->setEnabled(false); }},
    {"top canvas object inactive", [](Button& b) { b.object().parent()->setActive(false); }},
    {"top button object inactive", [](Button& b) { b.object().setActive(false); }},
    {"top button not interactable", [](Button& b) { b.setInteractable(false); }},
    {"top Button component disabled", [](Button& b) { b.setEnabled(false); }},
};

TEST(UiHitTest, TapsPassToTheButtonBelowWhenTheTopOneCannotTakeThem) {
  for (const auto& c : kBlockers) {
    SCOPED_TRACE(c.what);
    UiWorld ui;
    int lowClicks = 0, topClicks = 0;
    // Orders 0 and 1 put Top above Low, so a click that reaches Low can only be the result of the
    // blocker.
    ui.button("Low", ui.canvas("Below", RenderMode::screenOverlay, 0), kStretch, &lowClicks);
    Button* top = ui.button("Top", ui.canvas("Above", RenderMode::screenOverlay, 1), kStretch, &topClicks);
    c.apply(*top);
    ui.tap(kCentre);
    // The tap must fall through to Low; a blocked top button that merely swallowed it would leave
    // both counts at zero.
    EXPECT_EQ(lowClicks, 1);
    EXPECT_EQ(topClicks, 0);
  }
}

TEST(UiHitTest, NestedDisabledCanvasHidesOnlyItsSubtree) {
  UiWorld ui;
  auto* root = ui.canvas("Root");
  int low = 0, popup = 0;
  ui.button("Low", root, kStretch, &low);
  // The popup is a plain element that gets a canvas of its own, so it can be switched off without
  // touching the root canvas or the Low button beside it.
  auto* inner = ui.element("Popup", root, kStretch);
  auto* innerCanvas = inner->addComponent<engine::Canvas>();
  ui.button("PopupButton", inner, kStretch, &popup);
  ui.tap(kCentre);
  innerCanvas->setEnabled(false);
  ui.tap(kCentre);
  // The first tap reached the popup, which comes later in the hierarchy. With the inner canvas
  // disabled, the second went to Low, so each count is exactly one.
  EXPECT_EQ(popup, 1);
  EXPECT_EQ(low, 1);
  // A button under a disabled canvas also has no screen centre, so callers must check the result
  // before using it.
  EXPECT_FALSE(ui.world->ui().screenCenterOf(*inner->child(0)).has_value());
}

TEST(UiHitTest, WorldSpaceCanvasIsHitThroughTheCamera) {
  UiWorld ui;
  auto* camObj = ui.world->createObject("Main Camera");
  camObj->setTag("MainCamera");
  camObj->transform().setLocalPosition({0, 8, -6});
  camObj->transform().setLocalRotation(engine::Quat::euler(40, 10, 0));
  auto* cam = camObj->addComponent<engine::Camera>();

  // A 2 x 1 world-unit board, tilted, at (1, 1, 4): 200 x 100 canvas units at scale 0.01.
  auto* board = ui.canvas("Board", RenderMode::worldSpace);
  board->transform().setLocalPosition({1, 1, 4});
  board->transform().setLocalRotation(engine::Quat::euler(60, 0, 0));
  board->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  board->addComponent<engine::RectTransform>()->setSizeDelta({200, 100});
  Button* b = ui.button("Cell", board, kStretch);

  // Turns a point in the board's own canvas units into a screen point through the board's
  // transform and the camera, so the expected positions do not come from the hit test itself.
  auto screenOf = [&](float lx, float ly) {
    engine::Vec3 s = cam->worldToScreenPoint(board->transform().transformPoint({lx, ly, 0}));
    return Vec2{s.x, s.y};
  };
  // The board spans -100 to 100 across and -50 to 50 up around its centre. These two points lie 5
  // units inside opposite corners, and the next two lie 5 units beyond the right and bottom edges.
  EXPECT_EQ(ui.world->ui().buttonAt(screenOf(95, 45)), b);
  EXPECT_EQ(ui.world->ui().buttonAt(screenOf(-95, -45)), b);
  EXPECT_EQ(ui.world->ui().buttonAt(screenOf(105, 0)), nullptr);
  EXPECT_EQ(ui.world->ui().buttonAt(screenOf(0, -55)), nullptr);
  auto centre = ui.world->ui().screenCenterOf(b->object());
  ASSERT_TRUE(centre.has_value());
  EXPECT_NEAR(centre->x, screenOf(0, 0).x, 1e-2f);
  EXPECT_NEAR(centre->y, screenOf(0, 0).y, 1e-2f);

  // The same board behind the camera, square to its view, is out of sight and out of reach.
  board->transform().setLocalPosition(camObj->transform().position() - camObj->transform().forward() * 5);
  // With the camera's rotation and a position straight behind it, the line through the screen
  // centre would meet the board's middle if extended backwards. Both checks therefore need hits
  // behind the camera to be rejected.
  board->transform().setLocalRotation(camObj->transform().rotation());
  EXPECT_EQ(ui.world->ui().buttonAt(kCentre), nullptr);
  EXPECT_FALSE(ui.world->ui().screenCenterOf(b->object()).has_value());
}

}  // namespace
