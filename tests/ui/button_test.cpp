// Click listeners, and a click as the pointer's press and release over the same button.
#include <deque>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Button;
using engine::Vec2;

TEST(UiButton, ListenersRunInOrderAndMayChangeTheListWhileRunning) {
  ui_test::UiWorld ui;
  Button* b = ui.button("B", ui.canvas("Canvas"), ui_test::kStretch);
  std::vector<int> ran;
  // Both ids exist before either lambda because the first listener captures them by reference. The
  // second id is filled in only after that listener is registered, and is read when the click
  // runs.
  Button::ListenerId first{}, second{};
  first = b->addListener([&] {
    ran.push_back(1);
    b->removeListener(first);   // itself
    b->removeListener(second);  // one that has not run yet this click
    b->addListener([&] { ran.push_back(4); });
  });
  second = b->addListener([&] { ran.push_back(2); });
  b->addListener([&] { ran.push_back(3); });

  b->click();
  // Listener 2 was removed before its turn, and listener 4, added during this click, waits for the
  // next one.
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  ran.clear();
  b->click();
  EXPECT_EQ(ran, (std::vector<int>{3, 4}));
  // Listener 1 removed itself on the first click, so the second click adds no further copy of 4
  // and only 3 and 4 remain.
  EXPECT_EQ(b->listenerCount(), 2u);
}

// Presses and releases on frames of the test's choosing (the null backend only taps).
class PointerBackend : public engine::NullBackend {
 public:
  // Plays one queued step per poll, so a press and a release never share a poll. An empty queue
  // still begins the input frame.
  void pollInput(engine::Input& in) override {
    in.beginFrame();
    if (steps_.empty()) return;
    steps_.front()(in);
    steps_.pop_front();
  }
  void press(Vec2 p) { steps_.push_back([p](engine::Input& in) { in.press(p, false); }); }
  void release(Vec2 p) { steps_.push_back([p](engine::Input& in) { in.release(p); }); }
  void idleFrame() { steps_.push_back([](engine::Input&) {}); }

 private:
  std::deque<std::function<void(engine::Input&)>> steps_;
};

struct Gesture {
  const char* what;
  bool releaseOnOther;
  bool holdAFrame;
  int leftClicks, rightClicks;
};

const Gesture kGestures[] = {
    {"press and release over the same button, frames apart", false, true, 1, 0},
    {"released over another button", true, false, 0, 0},
};

TEST(UiButton, AClickNeedsPressAndReleaseOverTheSameButton) {
  for (const auto& g : kGestures) {
    SCOPED_TRACE(g.what);
    // Declared before the world that is given its address, so it is destroyed after the world.
    PointerBackend pointer;
    engine::WorldOptions o;
    o.backend = &pointer;
    engine::World world(o);
    auto* canvas = world.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    int left = 0, right = 0;
    auto addHalf = [&](const char* name, float anchorX, int* clicks) {
      auto* rt = world.createObject(name, canvas)->addComponent<engine::RectTransform>();
      rt->setAnchors({anchorX, 0}, {anchorX + 0.5f, 1});
      rt->setSizeDelta({0, 0});
      rt->object().addComponent<Button>()->addListener([clicks] { ++*clicks; });
    };
    addHalf("Left", 0, &left);
    addHalf("Right", 0.5f, &right);

    pointer.press({200, 900});
    if (g.holdAFrame) pointer.idleFrame();
    // A release 10 pixels off on both axes is still over the left half. At x = 800 it is over the
    // right one, and then neither button may count a click.
    pointer.release(g.releaseOnOther ? Vec2{800, 900} : Vec2{210, 910});
    // The longest gesture queues three steps (press, idle, release), so four frames play it out.
    for (int i = 0; i < 4; ++i) world.frame(1 / 60.f);
    EXPECT_EQ(left, g.leftClicks);
    EXPECT_EQ(right, g.rightClicks);
  }
}

}  // namespace
