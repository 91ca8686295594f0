// The frame's collider sync keeps a root collider's turned and scaled box between frames and
// only adds the position. Whatever changes in between (a turn, a new scale, a new centre or
// size, a parent and back), the box the physics world holds must be exactly the one the full
// transform arithmetic gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/physics/box_collider.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

bool sameBits(engine::Vec3 a, engine::Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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
      {"off the cart", [&] { unit->setParent(nullptr); }},
      {"a step on foot again", [&] { t.setPosition(t.position() + engine::Vec3{0, 0, 0.45f}); }},
      {"turned back", [&] { t.setLocalRotation(engine::Quat::identity()); }},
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

}  // namespace
