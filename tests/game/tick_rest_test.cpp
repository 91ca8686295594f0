// The flash and the push rest from the frame tick while they have nothing to do, and a hit or
// a push wakes them. A wake must land on the same frame the old every-frame check would have
// caught it: this frame when the waking tick comes earlier in creation order, the next one
// when it comes later, and the next one too when the wake arrives after the tick pass (as a
// contact's does).
#include <gtest/gtest.h>

#include <functional>

#include "game/effects/hurt_animation.h"
#include "game/units/push_back.h"
#include "platform/core/scene_object.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

// Calls `wake` from its own frame tick, once, when armed.
class Waker : public engine::Component {
 public:
  std::function<void()> wake;
  bool armed = false;
  void onTick() override {
    if (!armed) return;
    armed = false;
    wake();
  }
};

// One resting component under test: how to build it, wake it, and see that it moved on.
struct Subject {
  const char* name;
  std::function<void(engine::SceneObject&)> build;
  std::function<void(engine::SceneObject&)> wake;
  std::function<float(engine::SceneObject&)> look;  // changes on every frame the work goes on
};

const Subject kPush{"push",
                    [](engine::SceneObject& o) { o.addComponent<PushBack>(); },
                    [](engine::SceneObject& o) { o.getComponent<PushBack>()->ApplyPush(1, 1.5f); },
                    [](engine::SceneObject& o) { return o.transform().position().z; }};

const Subject kFlash{"flash",
                     [](engine::SceneObject& o) {
                       o.addComponent<HurtAnimation>();
                       o.world().createObject("Sprite", &o)->addComponent<engine::SpriteRenderer>();
                     },
                     [](engine::SceneObject& o) {
                       o.getComponent<HurtAnimation>()->setFlashing(true, engine::Color{1, 0, 0, 1});
                     },
                     [](engine::SceneObject& o) {
                       return o.findChild("Sprite")->getComponent<engine::SpriteRenderer>()->color().g;
                     }};

enum class From { EarlierTick, LaterTick, BetweenFrames };

TEST(TickRestTest, AWakeLandsOnTheFrameAnEveryFrameCheckWouldHaveSeenIt) {
  struct Case {
    const Subject* subject;
    From from;
    bool movesThisFrame;
  };
  for (const Case& c : {Case{&kPush, From::EarlierTick, true}, Case{&kPush, From::LaterTick, false},
                        Case{&kPush, From::BetweenFrames, true}, Case{&kFlash, From::EarlierTick, true},
                        Case{&kFlash, From::LaterTick, false}, Case{&kFlash, From::BetweenFrames, true}}) {
    SCOPED_TRACE(std::string(c.subject->name) + " woken from case " + std::to_string(static_cast<int>(c.from)));
    TestWorld tw;
    auto makeWaker = [&] { return tw->createObject("Waker")->addComponent<Waker>(); };
    Waker* waker = c.from == From::EarlierTick ? makeWaker() : nullptr;
    engine::SceneObject* unit = tw->createObject("Unit");
    c.subject->build(*unit);
    if (!waker) waker = makeWaker();
    waker->wake = [&] { c.subject->wake(*unit); };
    tw.step(3);  // started, found idle, resting

    // Twice: the second wake comes after the work has run out and the component rested again.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      const float before = c.subject->look(*unit);
      if (c.from == From::BetweenFrames)
        c.subject->wake(*unit);
      else
        waker->armed = true;
      tw.step();  // frame N: the waker's, or the first after the wake between frames
      EXPECT_EQ(c.subject->look(*unit) != before, c.movesThisFrame);
      tw.step();
      EXPECT_NE(c.subject->look(*unit), before);
      tw.seconds(1);  // the glide or the flash is over
      const float settled = c.subject->look(*unit);
      tw.step(2);
      EXPECT_EQ(c.subject->look(*unit), settled);
    }
  }
}

}  // namespace
