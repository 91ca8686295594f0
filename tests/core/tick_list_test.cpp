// The tick pass walks only components with a tick of their own, and the end-of-frame sweep
// takes removed objects out of the middle of its lists by creation order: neither may change
// who ticks, or in which order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/registry.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

using engine::Component;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

std::vector<std::string> g_ticks;

class Ticker : public Component {
 public:
  explicit Ticker(std::string n = "registered") : name(std::move(n)) {}
  void onTick() override { g_ticks.push_back(name); }
  std::string name;
};
class InheritsTicker : public Ticker {};  // ticks through its base
class Quiet : public Component {
 public:
  void onFirstTick() override {}
};

const auto regTicker = engine::registerType<Ticker>("TickListTicker");
const auto regQuiet = engine::registerType<Quiet>("TickListQuiet");

TEST(TickList, OnlyTypesWithATickOfTheirOwnAreMarkedAsTicking) {
  static_assert(!engine::inheritsEmptyTick<Ticker>());
  static_assert(!engine::inheritsEmptyTick<InheritsTicker>());
  static_assert(engine::inheritsEmptyTick<Quiet>());
  TestWorld tw{1, ""};
  SceneObject* o = tw.world().createObject("o");
  EXPECT_TRUE(o->addComponent<InheritsTicker>()->hasTick());
  EXPECT_FALSE(o->addComponent<Quiet>()->hasTick());
  // Made by the registry, as scene and template files make them.
  EXPECT_TRUE(engine::Registry::find("TickListTicker")->make()->hasTick());
  EXPECT_FALSE(engine::Registry::find("TickListQuiet")->make()->hasTick());
}

TEST(TickList, RemovalsAnywhereKeepTheOthersTickingInCreationOrder) {
  g_ticks.clear();
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  std::vector<SceneObject*> objects;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    SceneObject* o = w.createObject(name);
    o->addComponent<Quiet>();
    o->addComponent<Ticker>(name);
    objects.push_back(o);
  }
  SceneObject* child = w.createObject("c.child", objects[2]);
  child->addComponent<Ticker>("c.child");
  SceneObject* parent = objects[3];
  SceneObject* grandchild = w.createObject("d.child", parent);
  grandchild->addComponent<Ticker>("d.child");
  tw.step();
  ASSERT_EQ(g_ticks, (std::vector<std::string>{"a", "b", "c", "d", "e", "c.child", "d.child"}));

  // The oldest, a parent with its child, a child of a survivor and the newest root, all in one
  // frame, with a newcomer made in the same frame.
  const engine::ObjectRef gone[] = {objects[0], parent, grandchild, child, objects[4]};
  const std::size_t before = w.objectCount();
  for (SceneObject* o : {objects[4], child, objects[0], parent}) o->destroy();
  w.createObject("f")->addComponent<Ticker>("f");
  tw.step();
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"b", "c", "f"}));
  for (const engine::ObjectRef& r : gone) EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(w.objectCount(), before - 5 + 1);
  EXPECT_EQ(w.find("c")->childCount(), 0u);
}

}  // namespace
