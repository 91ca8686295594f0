// The shortcuts the frame takes must answer exactly what the long way would: component
// lookups that remember which classes a type is not, the collider sync list with its holes,
// the root list found by key, the objects' creation-order list, colliders that enter the
// world when their object is built, the animator's last flag and the log's shortcut for whole
// numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"
#include "platform/render/animator.h"
#include "tests/support/printf_format.h"
#include "tests/support/test_world.h"

using engine::Component;
using engine::SceneObject;
using testing_support::TestWorld;

namespace {

class Hurtable {
 public:
  virtual ~Hurtable() = default;
  virtual int hp() const = 0;
};
class Walker : public Component {};
class Slime : public Walker, public Hurtable {
 public:
  int hp() const override { return 3; }
};
class Rock : public Component {};

TEST(FrameBookkeeping, LookupsAfterMissesStillFindBasesInterfacesAndExactClasses) {
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  // Misses first, so every class below has been turned down by some other lookup before.
  SceneObject* rock = w.createObject("rock");
  rock->addComponent<Rock>();
  rock->addComponent<engine::BoxCollider>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(rock->getComponent<Hurtable>(), nullptr);
    EXPECT_EQ(rock->getComponent<Walker>(), nullptr);
    EXPECT_EQ(rock->getComponent<Slime>(), nullptr);
  }
  SceneObject* slime = w.createObject("slime");
  slime->addComponent<Rock>();
  Slime* s = slime->addComponent<Slime>();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(slime->getComponent<Hurtable>(), static_cast<Hurtable*>(s));
    EXPECT_EQ(slime->getComponent<Walker>(), static_cast<Walker*>(s));
    EXPECT_EQ(slime->getComponent<Slime>(), s);
    EXPECT_EQ(slime->getComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(slime->getComponents<Component>().size(), 2u);
    EXPECT_EQ(rock->getComponent<Hurtable>(), nullptr);
  }
  EXPECT_EQ(slime->getComponent<Hurtable>()->hp(), 3);
}

TEST(FrameBookkeeping, CollidersKeepFollowingTheirObjectsAroundRemovedOnes) {
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    SceneObject* o = w.createObject("box" + std::to_string(i));
    o->transform().setPosition({static_cast<float>(i) * 3, 0, 0});
    o->addComponent<engine::BoxCollider>();
    boxes.push_back(o);
  }
  tw.step();
  // Take out the first, one in the middle and the last in one frame, then move the rest
  // (a root and, under a moving parent, a child) and ask where they are.
  for (int i : {0, 3, 5}) boxes[i]->destroy();
  tw.step();
  boxes[2]->setParent(boxes[1], true);
  boxes[1]->transform().setPosition({0, 0, 10});
  boxes[4]->transform().setPosition({0, 0, 20});
  tw.step();
  auto hitAt = [&](float z) -> std::string {
    auto hit = engine::raycast(w, {0, 0, z - 5}, {0, 0, 1}, 10);
    return hit ? hit->object().name() : "";
  };
  EXPECT_EQ(hitAt(10), "box1");
  EXPECT_EQ(hitAt(20), "box4");
  // box2 kept its world place (3 to the right of box1) when it took box1 as parent, and
  // moved with it.
  auto hit = engine::raycast(w, {3, 0, 5}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object().name(), "box2");
  EXPECT_EQ(hitAt(0), "") << "nothing is left where box0 stood";
}

TEST(FrameBookkeeping, AnInstantiatedColliderEntersTheWorldWithItsFinalBox) {
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  engine::Resources& res = w.resources();
  const char* path = "Prefabs/Test/HeldBox";
  res.preload({{res.fileFor(path, ".json"), R"({
    "name": "Held", "layer": 8,
    "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}],
    "children": [{"name": "Off", "position": [0, 0, 4],
                  "components": [{"type": "BoxCollider", "enabled": false}]}]
  })"}});
  const engine::Template* tmpl = w.loadTemplate(path);
  ASSERT_NE(tmpl, nullptr);
  SceneObject* held = w.instantiate(tmpl, {10, 0, 0});
  // Asked at once, in the frame that made it: where it stands, as big as its field says.
  auto hit = engine::raycast(w, {10, 0, -5}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), held);
  EXPECT_FLOAT_EQ(hit->distance, 4);
  EXPECT_TRUE(hit->collider->isTrigger());
  EXPECT_EQ(w.physics().get(hit->collider->id())->layer, 8);
  EXPECT_FALSE(engine::raycast(w, {0, 0, -5}, {0, 0, 1}, 20)) << "nothing where the template was authored";
  // The switched-off child has its body (so switching it on works) but is not found.
  auto* off = held->child(0)->getComponent<engine::BoxCollider>();
  ASSERT_NE(w.physics().get(off->id()), nullptr);
  EXPECT_FALSE(w.physics().get(off->id())->enabled);
  off->setEnabled(true);
  hit = engine::raycast(w, {10, 0, 2}, {0, 0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->object(), held->child(0));
}

TEST(FrameBookkeeping, RootsStayInOrderThroughRemovalsAndReparenting) {
  TestWorld tw{1, ""};
  engine::World& w = tw.world();
  std::vector<SceneObject*> o;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) o.push_back(w.createObject(name));
  o[1]->setParent(o[0]);  // b leaves the roots
  o[1]->setParent(nullptr);  // and comes back at the end
  o[0]->destroy();
  o[4]->destroy();
  tw.step();
  o[2]->setParent(o[3]);
  SceneObject* g = w.createObject("g");
  std::vector<std::string> names;
  for (SceneObject* r : w.roots()) names.push_back(r->name());
  EXPECT_EQ(names, (std::vector<std::string>{"d", "f", "b", "g"}));
  o[5]->destroy();
  g->destroy();
  tw.step();
  names.clear();
  for (SceneObject* r : w.roots()) names.push_back(r->name());
  EXPECT_EQ(names, (std::vector<std::string>{"d", "b"}));
  EXPECT_EQ(w.find("c"), o[2]);
}

// Says which object it was on when it goes: the order in which objects are deleted.
std::vector<std::string> g_deleted;
class Mark : public Component {
 public:
  ~Mark() override { g_deleted.push_back(object().name()); }
};

TEST(FrameBookkeeping, ObjectsAreDeletedInCreationOrderWhereverInTheListTheyWere) {
  g_deleted.clear();
  {
    TestWorld tw{1, ""};
    engine::World& w = tw.world();
    const std::size_t before = w.objectCount();
    auto make = [&](const char* name, SceneObject* parent = nullptr) {
      SceneObject* o = w.createObject(name, parent);
      o->addComponent<Mark>();
      return o;
    };
    std::vector<SceneObject*> o;
    for (const char* name : {"a", "b", "c", "d", "e"}) o.push_back(make(name));
    make("b.child", o[1]);
    // The newest, the oldest and one between (whose child is newer than all), newest first.
    for (SceneObject* x : {o[4], o[0], o[1]}) x->destroy();
    tw.step();
    EXPECT_EQ(g_deleted, (std::vector<std::string>{"a", "b", "e", "b.child"}));
    EXPECT_EQ(w.objectCount(), before + 2);
    // What is left closes up: a newcomer joins the end, the new first and last can go, and the
    // world deletes the rest in creation order when it goes.
    SceneObject* f = make("f");
    f->destroy();
    o[2]->destroy();
    tw.step();
    EXPECT_EQ(g_deleted.size(), 6u);
    make("g");
    EXPECT_EQ(w.objectCount(), before + 2);
    g_deleted.clear();
  }
  EXPECT_EQ(g_deleted, (std::vector<std::string>{"d", "g"}));
}

TEST(FrameBookkeeping, AnimatorFlagsReadBackWhateverWasSetLastUnderEachName) {
  TestWorld tw{1, ""};
  auto* a = tw.world().createObject("sprite")->addComponent<engine::Animator>();
  EXPECT_FALSE(a->getBool("Target"));
  a->setBool("Target", true);
  a->setBool("Target", false);
  a->setBool("Target", true);
  a->setBool("Walking", true);
  a->setBool("Target", false);  // back to one kept aside, with a new value
  EXPECT_FALSE(a->getBool("Target"));
  EXPECT_TRUE(a->getBool("Walking"));
  a->setBool("Walking", false);
  a->setBool("Frozen", true);
  EXPECT_FALSE(a->getBool("Walking"));
  EXPECT_FALSE(a->getBool("Target"));
  EXPECT_TRUE(a->getBool("Frozen"));
  EXPECT_FALSE(a->getBool("Never"));
  const std::string name = "Target";
  a->setBool(std::string_view(name).substr(0, 3), true);  // "Tar" is a flag of its own
  EXPECT_TRUE(a->getBool("Tar"));
  EXPECT_FALSE(a->getBool("Target"));
}

TEST(FrameBookkeeping, WholeNumbersInTheLogReadAsTheGeneralFormatWritesThem) {
  std::vector<float> values = {0.0f, -0.0f, 1, -1, 9999999, -9999999, 1e7f, -1e7f, 16777216, 0.5f, -2.5f, 1e-5f};
  for (int i = -1000; i <= 1000; i += 7) values.push_back(static_cast<float>(i));
  for (float v = 1; v < 1e7f; v *= 3.7f) values.push_back(std::floor(v));
  for (float v : values) EXPECT_EQ(engine::fmtFloat(v), testing_support::printfGeneral(v)) << v;
}

}  // namespace
