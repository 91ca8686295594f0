// The frame's collider sync keeps a root collider's turned and scaled box between frames and
// only adds the position. Whatever changes in between (a turn, a new scale, a new centre or
// size, a parent and back), the box the physics world holds must be exactly the one the full
// transform arithmetic gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/physics/box_collider.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

using engine::sameBits;

TEST(BoxColliderSync, TheListedBoxFollowsEveryChangeOfARootCollider) {
  TestWorld tw(1, "");
  engine::World& w = tw.world();
  engine::SceneObject* unit = w.createObject("unit");
  engine::SceneObject* cart = w.createObject("cart");
  cart->transform().setPosition({3, 0, -2});
  cart->transform().setLocalScale({2, 1, 0.5f});
  unit->transform().setPosition({0.5f, 0.5f, 0.5f});
  auto* c = unit->addComponent<engine::BoxCollider>();
  c->setCenter({0.25f, 0, 0.1f});
  c->setSize({0.6f, 1, 0.8f});
  engine::Transform& t = unit->transform();

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"a step along the lane", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.37f}); }},
      {"another step", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.37f}); }},
      {"a quarter turn", [&] { t.setLocalRotation(engine::Quat::euler(0, 90, 0)); }},
      {"a step after the turn", [&] { t.setPosition(t.position() + engine::Vec3{0.1f, 0, 0.2f}); }},
      {"a new scale", [&] { t.setLocalScale({1.5f, 1, -2}); }},
      {"a step after the scale", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.3f}); }},
      {"a new centre", [&] { c->setCenter({-0.3f, 0.2f, 0.4f}); }},
      {"a step after the centre", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, -0.6f}); }},
      {"a new size", [&] { c->setSize({0.2f, 0.5f, 1.7f}); }},
      {"a step after the size", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.9f}); }},
      {"onto a cart", [&] { unit->setParent(cart); }},
      {"the cart moves", [&] { cart->transform().setPosition({3, 0, 1}); }},
      {"turned while riding", [&] { t.setLocalRotation(engine::Quat::euler(0, -35, 0)); }},
      {"off the cart", [&] { unit->setParent(nullptr); }},
      {"a step on foot again", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.45f}); }},
      {"turned back", [&] { t.setLocalRotation(engine::Quat::identity()); }},
      {"the same turn and scale again", [&] {
         t.setLocalRotation(t.localRotation());
         t.setLocalScale(t.localScale());
       }},
      {"a step after them", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.2f}); }},
      {"turned and turned back between frames", [&] {
         const engine::Quat was = t.localRotation();
         t.setLocalRotation(engine::Quat::euler(0, 60, 0));
         t.setLocalRotation(was);
         t.setPosition(t.position() + engine::Vec3{0.1f, 0, 0});
       }},
      {"grown while stepping", [&] {
         t.setLocalScale({0.5f, 2, 1});
         t.setPosition(t.position() + engine::Vec3{0, 0, 0.3f});
       }},
  };
  for (const Step& s : steps) {
    s.change();
    tw.step();
    const engine::ColliderDesc* d = w.physics().get(c->id());
    ASSERT_NE(d, nullptr) << s.what;
    EXPECT_TRUE(sameBits(d->center, c->worldCenter())) << s.what;
    EXPECT_TRUE(sameBits(d->half, c->worldHalfExtents())) << s.what;
  }
}

// The sync takes a root's box as shaped while its transform's versions say that the rotation
// and the scale were not written in between: every write of either must say so, however many
// steps came before it, and a step or a ride on a parent must not. (Versions of a root: under a
// parent the chain's version mixes in the parent's.)
TEST(BoxColliderSync, TheVersionTellsATurnOrARescalingFromAStep) {
  TestWorld tw(1, "");
  engine::World& w = tw.world();
  engine::SceneObject* unit = w.createObject("unit");
  engine::SceneObject* cart = w.createObject("cart");
  engine::Transform& t = unit->transform();
  struct Write {
    const char* what;
    std::function<void()> write;
    bool shapeStays;
  };
  const Write writes[] = {
      {"a step", [&] { t.setLocalPosition({0, 0, 1}); }, true},
      {"a turn", [&] { t.setLocalRotation(engine::Quat::euler(0, 30, 0)); }, false},
      {"the same turn again", [&] { t.setLocalRotation(t.localRotation()); }, false},
      {"a thousand steps", [&] { for (int i = 0; i < 1000; ++i) t.setPosition({0, 0, i * 0.01f}); }, true},
      {"a rescaling after them", [&] { t.setLocalScale({2, 2, 2}); }, false},
      {"a turn right after it", [&] { t.setLocalRotation(engine::Quat::identity()); }, false},
      {"onto a cart and off again, keeping its local place", [&] {
         unit->setParent(cart, false);
         unit->setParent(nullptr, false);
       }, true},
      {"onto a cart and off again keeping its world place (which writes the rotation)", [&] {
         unit->setParent(cart);
         unit->setParent(nullptr);
       }, false},
      {"a step and a turn", [&] {
         t.setLocalPosition({1, 0, 0});
         t.setLocalRotation(engine::Quat::euler(0, 90, 0));
       }, false},
  };
  for (const Write& wr : writes) {
    const std::uint64_t before = t.chainVersion();
    wr.write();
    EXPECT_NE(t.chainVersion(), before) << wr.what;
    EXPECT_EQ(engine::Transform::sameShape(before, t.chainVersion()), wr.shapeStays) << wr.what;
  }
}

// A collider made by a loader enters the physics world once, in the state of that moment, and
// is then taken as synced: the box, the layer and the activity it entered with must be exactly
// what the later syncs would give, and the first move after it must still be followed.
TEST(BoxColliderSync, ALoadedColliderEntersInTheStateItsSyncWouldGive) {
  TestWorld tw(1, "");
  tw.loadSceneJson(R"({"objects": [
    {"name": "turned", "layer": 8, "position": [1.25, 0.5, 3], "rotation": [0, 90, 0], "scale": [1.5, 1, -2],
     "components": [{"type": "BoxCollider", "center": [0.25, 0, 0.1], "size": [0.6, 1, 0.8], "isTrigger": true}]},
    {"name": "cart", "position": [-2, 0, 4], "rotation": [0, 45, 0], "scale": [2, 1, 0.5], "children": [
      {"name": "rider", "layer": 9, "position": [0.5, 1, 0],
       "components": [{"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.4, 0.4, 0.4]}]}]},
    {"name": "switched off", "position": [0, 0, 6],
     "components": [{"type": "BoxCollider", "enabled": false}]},
    {"name": "asleep", "active": false, "position": [2, 0, 7], "components": [{"type": "BoxCollider"}]}]})");
  engine::World& w = tw.world();
  const char* const names[] = {"turned", "rider", "switched off", "asleep"};

  auto check = [&](const char* when) {
    for (const char* name : names) {
      auto* c = tw.component<engine::BoxCollider>(name);
      ASSERT_NE(c, nullptr) << name;
      const engine::ColliderDesc* d = w.physics().get(c->id());
      ASSERT_NE(d, nullptr) << name << ", " << when;
      EXPECT_TRUE(sameBits(d->center, c->worldCenter())) << name << ", " << when;
      EXPECT_TRUE(sameBits(d->half, c->worldHalfExtents())) << name << ", " << when;
      EXPECT_EQ(d->layer, c->object().layer()) << name << ", " << when;
      EXPECT_EQ(d->enabled, c->isActiveAndEnabled()) << name << ", " << when;
      EXPECT_EQ(d->trigger, c->isTrigger()) << name << ", " << when;
    }
  };
  check("as loaded");
  tw.step();
  check("after a frame");
  for (const char* name : names) {
    engine::Transform& t = tw.findAny(name)->transform();
    t.setLocalPosition(t.localPosition() + engine::Vec3{0.3f, 0, -0.7f});
  }
  tw.findAny("cart")->transform().setLocalRotation(engine::Quat::euler(0, -30, 0));
  tw.step();
  check("after the first moves");
  tw.findAny("switched off")->getComponent<engine::BoxCollider>()->setEnabled(true);
  tw.findAny("asleep")->setActive(true);
  check("switched on");
}

}  // namespace
