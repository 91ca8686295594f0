// The contact pass keeps, per collider, whether it has any contact left to drop, and only a
// collider that says so has its contacts checked when it moves. These cases cut one of two
// contacts in every way there is, then move the collider that kept the other one away and
// back: had it forgotten that it still touches something, the pair would never part and its
// return would go unreported.
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "tests/support/named_colliders.h"

namespace engine {
namespace {

Vec3 cell(int x, int z) { return {x + 0.5f, 0.5f, z + 0.5f}; }
using testing_support::kUnitHalf;

using Field = testing_support::NamedColliders;

TEST(ContactPass, ACutContactLeavesTheOtherOneToDrop) {
  struct Cut {
    const char* what;
    void (*apply)(Field&);
  };
  const Cut cuts[] = {
      {"the unit walks off", [](Field& f) { f.world.setBox(f.ids["a"], cell(-3, 0), kUnitHalf); }},
      {"the unit is removed", [](Field& f) { f.world.remove(f.ids["a"]); }},
      {"the unit is disabled", [](Field& f) { f.world.setEnabled(f.ids["a"], false); }},
      {"the pair is ignored", [](Field& f) { f.world.ignoreCollision(f.ids["zone"], f.ids["a"]); }},
      {"the unit's layer is ignored", [](Field& f) { f.world.setLayer(f.ids["a"], 5); }},
      {"the unit's layer is ignored later", [](Field& f) { f.world.ignoreLayerCollision(1, 0); }},
  };
  for (const Cut& c : cuts) {
    Field f;
    f.world.ignoreLayerCollision(5, 0);
    f.add("zone", cell(0, 0), kUnitHalf, 0, true);
    f.add("a", {0.5f, 0.5f, 0.1f}, kUnitHalf, 1);
    f.add("b", {0.5f, 0.5f, 0.9f}, kUnitHalf, 2);
    ASSERT_EQ(f.contacts(), "zone+a zone+b") << c.what;
    c.apply(f);
    EXPECT_EQ(f.contacts(), "") << c.what;
    // Only the zone moves: its own record is all that says its contact with b has to go.
    f.world.setBox(f.ids["zone"], cell(0, 4), kUnitHalf);
    EXPECT_EQ(f.contacts(), "") << c.what;
    f.world.setBox(f.ids["zone"], cell(0, 0), kUnitHalf);
    EXPECT_EQ(f.contacts(), "zone+b") << c.what;
  }
}

// Boxes too big for the cells (the floor and the like) are passed by, without a look at each,
// by a box wholly above or below all of them. Each probe here reaches into nothing but the
// highest top or the lowest bottom among three slabs at different heights, where a slip in
// those heights would let it through unreported; the searches of moving shots and of a
// moving unit both walk the slabs.
TEST(ContactPass, BigBoxesAreMetRightUpToTheirHighestTopAndLowestBottom) {
  struct Probe {
    const char* what;
    Vec3 center;
    bool trigger;
    const char* contacts;
  };
  const Probe probes[] = {
      {"a shot grazing the lowest slab from below", {0.5f, -1.0f, 0.5f}, true, "low+probe"},
      {"a shot between the slabs", {0.5f, 1.0f, 0.5f}, true, ""},
      {"a shot grazing the standing zone from above", {0.5f, 6.0f, 0.5f}, true, "zone+probe"},
      {"a unit grazing the standing zone from above", {0.5f, 6.0f, 0.5f}, false, "zone+probe"},
      {"a unit above everything", {0.5f, 6.2f, 0.5f}, false, ""},
  };
  constexpr Vec3 kSlab{10, 0.5f, 15};
  for (const Probe& p : probes) {
    Field f;
    f.add("low", {0, -0.5f, 0}, kSlab);          // y from -1 to 0
    f.add("mid", {0, 2.5f, 0}, kSlab);           // y from 2 to 3
    f.add("zone", {0, 5.5f, 0}, kSlab, 0, true);  // y from 5 to 6, a trigger that stands still
    f.add("probe", {0.5f, 20, 0.5f}, {0.1f, 0.1f, 0.1f}, 0, p.trigger);
    ASSERT_EQ(f.contacts(), "") << p.what;
    f.world.setBox(f.ids["probe"], p.center, {0.1f, 0.1f, 0.1f});
    EXPECT_EQ(f.contacts(), p.contacts) << p.what;
  }
}

}  // namespace
}  // namespace engine
