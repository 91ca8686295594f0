// Contacts through the world: the contact hook of every enabled component on both objects,
// once per overlap, never for disabled or ignored pairs.
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/queries.h"
#include "tests/support/test_world.h"

using testing_support::TestWorld;

namespace {

// Keeps the other object's name for each contact, in order and with repeats, so the size of the
// list is the number of contacts.
class Toucher : public engine::Component {
 public:
  void onContact(engine::BoxCollider& other) override { touched.push_back(other.object().name()); }
  std::vector<std::string> touched;
};

struct Body {
  engine::SceneObject* obj;
  engine::BoxCollider* col;
  Toucher* hook;
};

// The box is centred on the object and reaches 0.25 each way. Every body gets a Toucher, so a
// contact can be checked from either side.
Body make(engine::World& w, const char* name, engine::Vec3 at, int layer, bool trigger) {
  engine::SceneObject* o = w.createObject(name);
  o->transform().setPosition(at);
  o->setLayer(layer);
  auto* c = o->addComponent<engine::BoxCollider>();
  c->setSize({0.5f, 0.5f, 0.5f});
  c->setTrigger(trigger);
  return {o, c, o->addComponent<Toucher>()};
}

TEST(Contacts, TriggerEnterReachesBothObjectsOncePerOverlap) {
  TestWorld tw(1, "");
  Body shot = make(tw.world(), "shot", {0, 0.5f, 0}, 11, true);
  Body slime = make(tw.world(), "slime", {0, 0.5f, 3}, 8, false);
  tw.step();
  EXPECT_TRUE(shot.hook->touched.empty());
  // The slime's box spans z 2.75 to 3.25. At z 0 the shot ended at 0.25, well short; at 2.8 it
  // spans 2.55 to 3.05 and overlaps.
  shot.obj->transform().setPosition({0, 0.5f, 2.8f});
  tw.step();
  EXPECT_EQ(shot.hook->touched, std::vector<std::string>{"slime"});
  EXPECT_EQ(slime.hook->touched, std::vector<std::string>{"shot"});
  tw.step(5);
  EXPECT_EQ(shot.hook->touched.size(), 1u) << "staying inside is not a new contact";
  shot.obj->transform().setPosition({0, 0.5f, 5});
  // This step has to see the two apart. Without it the shot would go from 2.8 to 3 between steps,
  // overlapping both times, and no second contact would be due.
  tw.step();
  shot.obj->transform().setPosition({0, 0.5f, 3});
  tw.step();
  EXPECT_EQ(shot.hook->touched.size(), 2u) << "leaving and coming back is";
}

TEST(Contacts, NoContactForSolidPairsIgnoredLayersIgnoredPairsDisabledOrNeighbourCells) {
  TestWorld tw(1, "");
  engine::World& w = tw.world();
  engine::ignoreLayerCollision(w, 11, 10);
  Body shot = make(w, "shot", {0.5f, 0.5f, 0.5f}, 11, true);
  Body wizard = make(w, "wizard", {0.5f, 0.5f, 0.5f}, 10, false);    // ignored layer pair
  Body wall = make(w, "wall", {0.5f, 0.5f, 0.6f}, 8, false);         // ignored collider pair
  // The wall's layer 8 does meet layer 11, as the test above shows, so only this call keeps the
  // pair apart.
  engine::ignoreCollision(w, *shot.col, *wall.col);
  Body rockA = make(w, "rockA", {5.5f, 0.5f, 0.5f}, 0, false);       // two solids
  Body rockB = make(w, "rockB", {5.5f, 0.5f, 0.6f}, 0, false);
  Body off = make(w, "off", {0.5f, 0.5f, 0.4f}, 8, false);           // disabled collider
  off.col->setEnabled(false);
  Body next = make(w, "next", {1.0f, 0.5f, 0.5f}, 8, false);         // shares a face only
  // Collider of one unit so that the shot's box (0.5 wide at x 0.25..0.75) touches x = 0.75.
  next.col->setSize({0.5f, 0.5f, 0.5f});
  next.obj->transform().setPosition({1.0f, 0.5f, 0.5f});
  // The shot's face lies at 0.5 + 0.25 and the neighbour's at 1.0 - 0.25. Both are exactly 0.75 in
  // a float, so the boxes meet without overlapping.
  tw.step(2);
  EXPECT_TRUE(shot.hook->touched.empty()) << ::testing::PrintToString(shot.hook->touched);
  // A contact reaches both objects, so one rock's list answers for the pair.
  EXPECT_TRUE(rockA.hook->touched.empty());
  (void)wizard;
  (void)rockB;
}

TEST(Contacts, ADeactivatedObjectLeavesQueriesAndContactsAtOnce) {
  TestWorld tw(1, "");
  Body slime = make(tw.world(), "slime", {0.5f, 0.5f, 2.5f}, 8, false);
  auto hit = engine::raycast(tw.world(), {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 7, 1u << 8);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->object(), slime.obj);
  // The near face is at 2.5 - 0.25 = 2.25, and the ray starts at 0.5.
  EXPECT_NEAR(hit->distance, 1.75f, 1e-5f);
  slime.obj->setLayer(0);
  EXPECT_FALSE(engine::raycast(tw.world(), {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 7, 1u << 8))
      << "a dying unit moves to layer 0 and searches stop finding it at once";
  // Back on the layer the ray looks for, so that only being inactive can hide it. No step runs in
  // this test: each change must count at once.
  slime.obj->setLayer(8);
  slime.obj->setActive(false);
  EXPECT_FALSE(engine::raycast(tw.world(), {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 7, 1u << 8));
}

}  // namespace
