// Buttons whose action a scene names: they call it on their target, and a name nobody
// registered is said once, at the start, with the object it sits on.
#include <gtest/gtest.h>

#include "game/ui/button_action.h"
#include "platform/ui/button.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

// Wires a button in a small JSON scene to an action by its registered name, then clicks it and
// reads the outcome from g_calls and the log lines. One registered action is a plain function, the
// other a component method, and both add to the same counter. That counter outlives a single test,
// so SetUp zeroes it.
int g_calls = 0;
// The bool is there so that the registration runs during static initialisation, before a test
// loads a scene naming it.
const bool kCount = ButtonActions::add("ButtonActionTest.Count", [](engine::SceneObject&) { ++g_calls; });

class Counter : public engine::Component {
 public:
  void Count() { ++g_calls; }
};
const bool kMethod = ButtonActions::addMethod("ButtonActionTest.CounterCount", &Counter::Count);

// The name is pasted in unescaped, so it must hold no quote or backslash.
std::string scene(const std::string& method) {
  return R"({"objects": [
    {"name": "Target", "id": "t"},
    {"name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
        {"type": "ButtonAction", "target": {"object": "t"}, "method": ")" +
         method + R"("}]}]}]})";
}

class ButtonActionTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = 0; }
};

TEST_F(ButtonActionTest, AClickRunsTheNamedActionOnTheTarget) {
  TestWorld tw;
  tw.loadSceneJson(scene("ButtonActionTest.Count"));
  tw.step();
  ASSERT_TRUE(tw.click("Go"));
  ASSERT_TRUE(tw.click("Go"));
  EXPECT_EQ(g_calls, 2);
  EXPECT_FALSE(tw.logged("ButtonAction"));
}

TEST_F(ButtonActionTest, AnUnknownMethodIsOneLineNamingTheObject) {
  TestWorld tw;
  tw.loadSceneJson(scene("Nobody.Knows"));
  tw.step(3);
  ASSERT_TRUE(tw.click("Go"));
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(tw.count("ButtonAction on Go: unknown method 'Nobody.Knows'"), 1u);
  // Matches the line above too, so three steps and a click added no second complaint.
  EXPECT_EQ(tw.count("ButtonAction"), 1u);
}

TEST_F(ButtonActionTest, ATargetWithoutTheComponentOrGoneDoesNothing) {
  TestWorld tw;
  tw.loadSceneJson(scene("ButtonActionTest.CounterCount"));
  tw.step();
  ASSERT_TRUE(tw.click("Go"));
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(tw.count("Button action ButtonActionTest.CounterCount: Target has no component for it"), 1u);
  // Added after a failed click: the next one finds it, so the component is looked up per click.
  tw.find("Target")->addComponent<Counter>();
  ASSERT_TRUE(tw.click("Go"));
  EXPECT_EQ(g_calls, 1);
  tw.find("Target")->destroy();
  tw.step();
  ASSERT_TRUE(tw.click("Go"));
  EXPECT_EQ(g_calls, 1);
}

}  // namespace
