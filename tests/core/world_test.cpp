// The frame's contracts: hook order and first-tick timing, deferred destruction, timers on
// game time, lookups in hierarchy order, handles that empty on removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "tests/support/test_world.h"

using engine::Component;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

// Drives a small world frame by frame and compares what happened with exact expected sequences or
// values. Recorder components append each hook they see to this shared list, and their callbacks
// make changes from inside a hook, so one sequence shows both order and timing. The list is a
// global that outlives each test's world, so the fixture empties it before every test. Tests about
// timers, handles and transforms read the world's state or a local log instead. A step is a
// sixtieth of a second of game time at scale 1, which is how frame counts and due times are
// matched.
std::vector<std::string> g_events;

// Pushes "<name>:<hook>" for every hook it sees; optional callbacks run inside the hooks.
class Recorder : public Component {
 public:
  explicit Recorder(std::string n) : name(std::move(n)) {}
  void onLoad() override { g_events.push_back(name + ":load"); }
  // The event is pushed before the callback runs, so whatever the callback causes, such as another
  // component's load, is listed after it.
  void onFirstTick() override {
    g_events.push_back(name + ":first");
    if (onFirst) onFirst();
  }
  void onTick() override {
    g_events.push_back(name + ":tick");
    if (onTickFn) onTickFn();
  }
  std::string name;
  std::function<void()> onFirst, onTickFn;
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events.clear(); }
  TestWorld tw{1, ""};
  // Bound to the world inside tw, so it must stay declared after tw: members are initialised in
  // declaration order.
  engine::World& w = tw.world();
};

TEST_F(WorldTest, HooksRunLoadThenFirstTickThenTickInCreationOrder) {
  auto* a = w.createObject("a")->addComponent<Recorder>("a");
  auto* b = w.createObject("b")->addComponent<Recorder>("b");
  (void)a;
  (void)b;
  // No frame has run yet: on an active object the load hook runs within addComponent.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:load", "b:load"}));
  g_events.clear();
  tw.step();
  // First ticks form a pass of their own: b's comes before a's tick, though a is older.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:first", "b:first", "a:tick", "b:tick"}));
}

TEST_F(WorldTest, ComponentCreatedDuringFirstTickPassStartsNextFrame) {
  auto* a = w.createObject("a")->addComponent<Recorder>("a");
  a->onFirst = [&] { w.createObject("late")->addComponent<Recorder>("late"); };
  tw.step();
  // The newcomer loads at once, inside a's first tick, but gets neither its first tick nor a tick
  // in this frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a:load", "a:first", "late:load", "a:tick"}));
  g_events.clear();
  tw.step();
  // The first-tick pass precedes the tick pass, so late:first comes ahead of the older a's tick.
  EXPECT_EQ(g_events, (std::vector<std::string>{"late:first", "a:tick", "late:tick"}));
}

TEST_F(WorldTest, InactiveObjectLoadsAtFirstActivationAndDisabledComponentWaitsToStart) {
  SceneObject* o = w.createObject("o");
  // Must come before addComponent: on an active object the load would run right there.
  o->setActive(false);
  auto* r = o->addComponent<Recorder>("r");
  tw.step();
  EXPECT_TRUE(g_events.empty());
  o->setActive(true);
  // The load runs inside setActive, without waiting for a frame.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r:load"}));
  // Switched off before any frame has passed, so the first tick is still owed; the load stays the
  // only event for three frames.
  r->setEnabled(false);
  tw.step(3);
  EXPECT_EQ(g_events.size(), 1u);
  r->setEnabled(true);
  tw.step();
  // Enabling brings the owed first tick and a tick in the same frame, with no second load.
  EXPECT_EQ(g_events, (std::vector<std::string>{"r:load", "r:first", "r:tick"}));
}

TEST_F(WorldTest, DestroyedObjectStillTicksThatFrameDeactivatedOneDoesNot) {
  auto* killer = w.createObject("killer")->addComponent<Recorder>("killer");
  SceneObject* doomed = w.createObject("doomed");
  SceneObject* sleeper = w.createObject("sleeper");
  doomed->addComponent<Recorder>("doomed");
  sleeper->addComponent<Recorder>("sleeper");
  tw.step();
  g_events.clear();
  engine::ObjectRef ref(doomed);
  // The killer was created first, so it ticks ahead of the other two and its changes land
  // mid-pass: destroy only marks doomed, which still ticks, while setActive silences sleeper at
  // once.
  killer->onTickFn = [&] {
    if (ref) ref->destroy();
    if (sleeper->activeSelf()) sleeper->setActive(false);
  };
  tw.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"killer:tick", "doomed:tick"}));
  EXPECT_FALSE(ref) << "a handle reads empty once the object is removed at the end of the frame";
  EXPECT_EQ(w.find("doomed"), nullptr);
}

TEST_F(WorldTest, DestroyRemovesChildrenFirstAndUpdatesTheParentsChildList) {
  SceneObject* wave = w.createObject("wave");
  SceneObject* e1 = w.createObject("e1", wave);
  SceneObject* e2 = w.createObject("e2", wave);
  SceneObject* leaf = w.createObject("leaf", e1);
  engine::ObjectRef leafRef(leaf), e2Ref(e2);
  e1->destroy();
  EXPECT_EQ(wave->childCount(), 2u) << "removal waits for the end of the frame";
  tw.step();
  EXPECT_EQ(wave->childCount(), 1u);
  // e2 moves up from index 1 to 0 once e1 is taken out.
  EXPECT_EQ(wave->child(0), e2);
  // The leaf was never destroyed by name; it goes with its parent e1.
  EXPECT_FALSE(leafRef);
  EXPECT_TRUE(e2Ref);
}

TEST_F(WorldTest, DelayedCallsRunOnGameTimeInDueOrderAndStopWhileTimeStandsStill) {
  SceneObject* o = w.createObject("o");
  auto* r = o->addComponent<Recorder>("r");
  std::vector<std::string> calls;
  // Asked for before the earlier one, so running in the order of asking would be caught.
  w.invokeLater(r, "Late", 0.5f, [&] { calls.push_back("late@" + engine::fmtFloat(w.time())); });
  w.invokeLater(r, "Early", 0.1f, [&] { calls.push_back("early"); });
  w.invokeLater(r, "Cancelled", 0.2f, [&] { calls.push_back("cancelled"); });
  w.cancelInvoke(r, "Cancelled");
  EXPECT_TRUE(w.isInvoking(r, "Late"));
  tw.step(6);  // 0.1 s
  EXPECT_EQ(calls, (std::vector<std::string>{"early"}));
  // At scale 0 these 120 frames add no game time, so Late stays pending at 0.1 s.
  w.setTimeScale(0);
  tw.step(120);
  EXPECT_EQ(calls.size(), 1u);
  w.setTimeScale(1);
  // 6 + 25 frames make about 0.517 s, one frame past the 0.5 s due time, so rounding in the summed
  // deltas can't decide the result.
  tw.step(25);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].substr(0, 5), "late@");
  EXPECT_GE(w.time(), 0.5f);
  EXPECT_FALSE(w.isInvoking(r));
}

// The coroutine keeps both references across its waits, so the world and the log must outlive it
// or its cancellation.
engine::Routine waiter(engine::World& w, std::vector<std::string>& log) {
  log.push_back("start");
  co_await engine::wait(w, 0.8f);
  log.push_back("after wait");
  co_await engine::nextFrame(w);
  log.push_back("next frame");
}

TEST_F(WorldTest, RoutinesRunUntilFirstWaitThenResumeOnGameTime) {
  SceneObject* o = w.createObject("o");
  auto* r = o->addComponent<Recorder>("r");
  std::vector<std::string> log;
  w.startRoutine(r, waiter(w, log));
  // startRoutine runs the body up to its first wait before returning.
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  tw.step(47);  // 0.783 s
  EXPECT_EQ(log.size(), 1u);
  tw.step(2);  // 0.8 s of summed frame deltas lies within these two frames
  // Had the wait ended in the first of the two frames, the second would already have logged "next
  // frame", so this also pins the resumption to the second.
  EXPECT_EQ(log.back(), "after wait");
  EXPECT_GE(w.time(), 0.8f);
  tw.step(1);
  EXPECT_EQ(log.back(), "next frame");
  EXPECT_EQ(w.pendingRoutines(), 0u);
}

TEST_F(WorldTest, DestroyCancelsPendingDelayedCallsAndRoutinesOfTheObject) {
  SceneObject* o = w.createObject("boss");
  auto* r = o->addComponent<Recorder>("r");
  std::vector<std::string> log;
  bool called = false;
  w.invokeLater(r, "SpawnCrack", 1.0f, [&] { called = true; });
  w.startRoutine(r, waiter(w, log));
  o->destroy();
  // Two seconds pass both the 1.0 s call and the 0.8 s wait, so either would have shown had it
  // survived.
  tw.seconds(2);
  EXPECT_FALSE(called);
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_EQ(w.pendingRoutines(), 0u);
}

TEST_F(WorldTest, DelayedDestroyWaitsOnGameTime) {
  SceneObject* gem = w.createObject("gem");
  engine::ObjectRef ref(gem);
  gem->destroy(0.05f);
  tw.step(3);  // 0.05 s
  EXPECT_FALSE(ref);
}

// Delayed destroys asked for out of their due order, one whose object goes another way first,
// one asked for from a delayed call while another destroy is due in the same pass, and calls
// due at the very moment of a destroy, asked for before and after it.
TEST_F(WorldTest, DelayedDestroysGoInDueOrderWhateverOrderTheyWereAskedIn) {
  auto* r = w.createObject("timer")->addComponent<Recorder>("r");
  std::vector<std::pair<std::string, engine::ObjectRef>> waiting;
  auto make = [&](const char* name) {
    SceneObject* o = w.createObject(name);
    waiting.push_back({name, engine::ObjectRef(o)});
    return o;
  };
  SceneObject* a = make("a");
  SceneObject* b = make("b");
  SceneObject* c = make("c");
  SceneObject* d = make("d");
  SceneObject* e = make("e");
  a->destroy(0.29f);
  // Runs in frame 6, at 0.1 s. The new delay counts from that frame's time, not from the call's
  // due time: 0.1 + 0.02 = 0.12 s falls in frame 8, where 0.09 + 0.02 would have fallen in frame
  // 7.
  w.invokeLater(r, "Chain", 0.09f, [&] { e->destroy(0.02f); });  // runs just before b goes
  b->destroy(0.09f);
  std::vector<std::string> seen;
  // Due at the same moment as c's destroy and asked for before it, so it runs first and finds c
  // alive; the call asked for afterwards finds it marked destroyed. Removal waits for the end of
  // the frame, so c can still be asked.
  w.invokeLater(r, "Before", 0.19f, [&] { seen.push_back(c->isDestroyed() ? "destroyed" : "alive"); });
  c->destroy(0.19f);
  w.invokeLater(r, "After", 0.19f, [&] { seen.push_back(c->isDestroyed() ? "destroyed" : "alive"); });
  d->destroy(0.1f);
  // Overtakes the delayed destroy: d goes in frame 1, and the request still due at 0.1 s must do
  // no harm.
  d->destroy();
  std::vector<std::string> gone;
  for (int frame = 1; frame <= 20; ++frame) {
    tw.step();
    // A cleared name marks an object already reported, so each is listed once, with the frame it
    // went in.
    for (auto& [name, ref] : waiting)
      if (!name.empty() && !ref) {
        gone.push_back(name + "@" + std::to_string(frame));
        name.clear();
      }
  }
  // Each goes in the first frame to reach its due time: 0.09 s is 5.4 frames, so 6; 0.19 s is
  // 11.4, so 12; 0.29 s is 17.4, so 18.
  EXPECT_EQ(gone, (std::vector<std::string>{"d@1", "b@6", "e@8", "c@12", "a@18"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"alive", "destroyed"}));
}

// A handle kept past its world (a static store's) reads empty, and stays empty when a new
// world's object takes over the handle's old place.
TEST(WorldHandles, AHandleEmptiesWithItsWorldAndDoesNotReadTheNextOne) {
  // Declared outside the block so that it outlives the first world.
  engine::ObjectRef kept;
  {
    TestWorld first{1, ""};
    kept = engine::ObjectRef(first.world().createObject("old"));
    ASSERT_TRUE(kept);
  }
  EXPECT_FALSE(kept);
  TestWorld second{1, ""};
  for (int i = 0; i < 4; ++i) second.world().createObject("new");
  EXPECT_EQ(kept.get(), nullptr);
}

// Whether a handle's object is there is read apart from the object itself: both answers must
// follow removals, places taken over by new objects and the table growing under old handles.
TEST_F(WorldTest, HandlesAgreeOnWhetherTheirObjectIsThereThroughRemovalReuseAndGrowth) {
  SceneObject* early = w.createObject("early");
  engine::ComponentRef<Recorder> earlyRecorder(early->addComponent<Recorder>("early"));
  engine::ObjectRef earlyRef(early);
  std::vector<engine::ObjectRef> crowd;
  for (int i = 0; i < 3000; ++i) crowd.emplace_back(w.createObject("crowd"));
  early->destroy();
  // Every even index goes, which with early makes 1501 removals; odd ones must survive.
  for (int i = 0; i < 3000; i += 2) crowd[i]->destroy();
  tw.step();
  EXPECT_FALSE(earlyRef);
  EXPECT_EQ(earlyRef.get(), nullptr);
  EXPECT_EQ(earlyRecorder.get(), nullptr);
  // The freed places go to new objects; the old handles stay empty, the new ones read true.
  std::vector<std::pair<SceneObject*, engine::ObjectRef>> fresh;
  // More than the 1501 places freed, so there are enough new objects to refill them all.
  for (int i = 0; i < 1600; ++i) {
    SceneObject* o = w.createObject("fresh");
    fresh.push_back({o, engine::ObjectRef(o)});
  }
  EXPECT_FALSE(earlyRef);
  EXPECT_EQ(earlyRecorder.get(), nullptr);
  // Both ways of asking are checked, as they read different data: the bool test and get() must
  // agree for each index.
  for (int i = 0; i < 3000; ++i) {
    EXPECT_EQ(static_cast<bool>(crowd[i]), i % 2 == 1) << i;
    EXPECT_EQ(crowd[i].get() != nullptr, i % 2 == 1) << i;
  }
  for (auto& [o, ref] : fresh) {
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.get(), o);
  }
}

TEST_F(WorldTest, TimeScaleAppliesFromTheNextFrameAndUnscaledTimeKeepsRunning) {
  tw.step(60);
  EXPECT_NEAR(w.time(), 1.0f, 1e-4f);
  w.setTimeScale(0);
  tw.step(60);
  EXPECT_NEAR(w.time(), 1.0f, 1e-4f);
  EXPECT_EQ(w.deltaTime(), 0.0f);
  // One second at each scale: unscaled time counts both, game time only the first.
  EXPECT_NEAR(w.unscaledTime(), 2.0f, 1e-4f);
}

TEST_F(WorldTest, LookupsSeeActiveObjectsInHierarchyOrder) {
  // root1 { a(tag T) { deep(tag T) } , b(tag T, inactive) }, root2(tag T)
  SceneObject* root1 = w.createObject("root1");
  SceneObject* a = w.createObject("a", root1);
  SceneObject* deep = w.createObject("deep", a);
  SceneObject* b = w.createObject("b", root1);
  SceneObject* root2 = w.createObject("root2");
  for (SceneObject* o : {a, deep, b, root2}) o->setTag("T");
  b->setActive(false);
  // Depth first: deep comes right after its parent a, ahead of root2. b has the tag but is
  // inactive, so it is left out.
  EXPECT_EQ(w.findAllWithTag("T"), (std::vector<SceneObject*>{a, deep, root2}));
  EXPECT_EQ(w.findWithTag("T"), a);
  EXPECT_EQ(w.find("b"), nullptr);
  EXPECT_EQ(root1->findChild("b"), b) << "children by name see inactive ones";
  EXPECT_EQ(root1->child(1), b);
  a->setActive(false);
  // deep's own active flag was not touched; a being inactive is enough to hide it.
  EXPECT_EQ(w.findAllWithTag("T"), (std::vector<SceneObject*>{root2})) << "an inactive parent hides its subtree";
}

TEST_F(WorldTest, TransformHierarchyComposesPositionRotationAndScale) {
  SceneObject* parent = w.createObject("p");
  parent->transform().setLocalPosition({1, 0, 0});
  parent->transform().setLocalRotation(engine::Quat::euler(0, 90, 0));
  parent->transform().setLocalScale({2, 2, 2});
  SceneObject* child = w.createObject("c", parent);
  child->transform().setLocalPosition({0, 0, 1});
  engine::Vec3 p = child->transform().position();
  // Scale, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), turns to (2, 0, 0), and the
  // parent's position makes it (3, 0, 0).
  EXPECT_NEAR(p.x, 3, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  engine::Vec3 f = child->transform().forward();
  // Only the turn shows here: the parent's scale of 2 does not lengthen the direction.
  EXPECT_NEAR(f.x, 1, 1e-5);
  child->transform().setPosition({5, 1, 5});
  EXPECT_NEAR(child->transform().position().x, 5, 1e-5);
  EXPECT_NEAR(child->transform().position().y, 1, 1e-5);
  child->transform().translateLocal({0, 0, 1});  // along the parent's turned +z = world +x
  // A step of 1 moves it from 5 to 6 in the world, so the parent's scale does not stretch the
  // step.
  EXPECT_NEAR(child->transform().position().x, 6, 1e-5);
}

TEST_F(WorldTest, SeededRandomRepeatsAndKeepsItsBounds) {
  // Equal seeds give equal sequences only while both draw the same ranges in the same order, so
  // each draw from a is matched by one from b.
  engine::Random a(42), b(42);
  for (int i = 0; i < 1000; ++i) {
    float f = a.range(0.95f, 1.05f);
    ASSERT_EQ(f, b.range(0.95f, 1.05f));
    ASSERT_GE(f, 0.95f);
    ASSERT_LE(f, 1.05f);
    int n = a.range(10, 50);
    ASSERT_EQ(n, b.range(10, 50));
    // The whole-number range leaves out its upper bound, while the float check above allows it.
    ASSERT_GE(n, 10);
    ASSERT_LT(n, 50);
  }
  engine::Random c(7);
  bool sawZero = false, sawOne = false;
  // The conditional picks which flag to set: a draw of 0 sets sawZero, anything else sawOne. Both
  // must turn up, or the range would be stuck at one value.
  for (int i = 0; i < 200; ++i) (c.range(0, 2) == 0 ? sawZero : sawOne) = true;
  EXPECT_TRUE(sawZero && sawOne);
}

TEST(LogFormat, VectorsAndGeneralFloats) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {{42, "42"}, {0.5f, "0.5"}, {-20, "-20"}, {55.555557f, "55.55556"}, {110, "110"}, {7.5f, "7.5"},
               {1e7f, "1E+07"}};
  // Seven significant digits are kept: 55.555557 rounds to 55.55556, and 1e7, needing eight,
  // switches to exponent form.
  for (auto& c : cases) EXPECT_EQ(engine::fmtFloat(c.v), c.text);
  EXPECT_EQ(engine::fmtVec({2.5f, 0.5f, -3.5f}), "(2.5, 0.5, -3.5)");
}

}  // namespace
