// The tick pass walks only components with a tick of their own, and the end-of-frame sweep
// takes removed objects out of the middle of its lists by creation order: neither may change
// who ticks, or in which order.
#include <gtest/gtest.h>

#include <functional>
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

// Objects with several tickers each, removed side by side and around survivors, some of them
// before they ever started: the sweep finds runs of neighbours as well as lone ones.
TEST(TickList, NeighbouringRemovalsTakeOutExactlyTheirOwnTickers) {
  g_ticks.clear();
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  auto make = [&](const char* name, std::vector<const char*> tickers) {
    SceneObject* o = w.createObject(name);
    for (const char* t : tickers) o->addComponent<Ticker>(t);
    return o;
  };
  SceneObject* p = make("p", {"p1", "p2"});
  SceneObject* q = make("q", {"q1", "q2", "q3"});
  make("r", {"r"});
  SceneObject* s = make("s", {"s1", "s2"});
  make("t", {"t1", "t2"});
  tw.step();
  // Made and destroyed within one frame, before their first tick, between two that go too.
  SceneObject* u = make("u", {"u1", "u2"});
  SceneObject* v = make("v", {"v1"});
  for (SceneObject* o : {s, v, q, p, u}) o->destroy();
  make("x", {"x1", "x2"});
  tw.step();
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"r", "t1", "t2", "x1", "x2"}));
}

// Each component keeps whether it ticks as one flag, told whenever it starts, is switched on
// or off, or its object's activity in the hierarchy changes: a missed change would tick a
// component that must rest, or leave one out. Every way of changing the three, one frame
// each, on a component under a parent; and a tick that switches a later one in the same pass.
TEST(TickList, TheTickFlagFollowsEveryChangeOfEnabledActiveAndParent) {
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  SceneObject* parent = w.createObject("parent");
  SceneObject* other = w.createObject("other");
  SceneObject* o = w.createObject("o", parent);
  Ticker* t = o->addComponent<Ticker>("t");
  auto ticksNextFrame = [&] {
    g_ticks.clear();
    tw.step();
    return !g_ticks.empty();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool ticks;
  };
  const Step steps[] = {
      {"as made", [] {}, true},
      {"switched off", [&] { t->setEnabled(false); }, false},
      {"object deactivated while off", [&] { o->setActive(false); }, false},
      {"switched on, object still inactive", [&] { t->setEnabled(true); }, false},
      {"object active again", [&] { o->setActive(true); }, true},
      {"parent deactivated", [&] { parent->setActive(false); }, false},
      {"moved under an active parent", [&] { o->setParent(other); }, true},
      {"moved back under the inactive one", [&] { o->setParent(parent); }, false},
      {"made a root", [&] { o->setParent(nullptr); }, true},
      {"under the inactive parent, which wakes", [&] {
         o->setParent(parent);
         parent->setActive(true);
       }, true},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(ticksNextFrame(), s.ticks) << s.what;
  }

  // Never started: made on an inactive object, it starts (and ticks) in the frame its
  // object wakes, and not before.
  SceneObject* sleeper = w.createObject("sleeper");
  sleeper->setActive(false);
  Ticker* late = sleeper->addComponent<Ticker>("late");
  tw.step();
  EXPECT_FALSE(late->started());
  sleeper->setActive(true);
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"t", "late"}));
}

// A component enters the tick list when it starts. One that waits (made on an inactive object
// or switched off) while those made after it start must still tick in its creation-order
// place once it starts, and follow its own changes from there like any other.
TEST(TickList, ALateStarterTicksInItsCreationOrderPlace) {
  g_ticks.clear();
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  auto asleep = [&](const char* name) {
    SceneObject* o = w.createObject(name);
    o->setActive(false);
    o->addComponent<Ticker>(name);
    return o;
  };
  SceneObject* first = asleep("first");
  w.createObject("x")->addComponent<Ticker>("x");
  SceneObject* middle = asleep("middle");
  Ticker* off = w.createObject("off")->addComponent<Ticker>("off");
  off->setEnabled(false);
  SceneObject* y = w.createObject("y");
  y->addComponent<Ticker>("y");
  SceneObject* last = asleep("last");
  tw.step();
  ASSERT_EQ(g_ticks, (std::vector<std::string>{"x", "y"}));

  // Woken out of order, one of them beside a neighbour that goes in the same frame.
  middle->setActive(true);
  tw.step();
  y->destroy();
  last->setActive(true);
  first->setActive(true);
  off->setEnabled(true);
  tw.step();
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"first", "x", "middle", "off", "last"}));

  // Each found again in its place: switched off, rested by its object, back on.
  middle->getComponent<Ticker>()->setEnabled(false);
  first->setActive(false);
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"x", "off", "last"}));
  middle->getComponent<Ticker>()->setEnabled(true);
  first->setActive(true);
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"first", "x", "middle", "off", "last"}));
}

// A tick earlier in the pass switches later components: they follow at once, in this pass.
class Switcher : public Component {
 public:
  void onTick() override {
    g_ticks.push_back("switcher");
    for (auto& [c, on] : switches) c->setEnabled(on);
    for (auto& [obj, on] : activations) obj->setActive(on);
  }
  std::vector<std::pair<Component*, bool>> switches;
  std::vector<std::pair<SceneObject*, bool>> activations;
};

TEST(TickList, ATickSwitchingALaterComponentCountsInTheSamePass) {
  g_ticks.clear();
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  auto* sw = w.createObject("switch")->addComponent<Switcher>();
  Ticker* offNow = w.createObject("a")->addComponent<Ticker>("a");
  Ticker* onNow = w.createObject("b")->addComponent<Ticker>("b");
  SceneObject* sleepy = w.createObject("c");
  sleepy->addComponent<Ticker>("c");
  tw.step();
  onNow->setEnabled(false);
  tw.step();  // b started in the first frame, then rested
  sw->switches = {{offNow, false}, {onNow, true}};
  sw->activations = {{sleepy, false}};
  g_ticks.clear();
  tw.step();
  EXPECT_EQ(g_ticks, (std::vector<std::string>{"switcher", "b"}));
}

}  // namespace
