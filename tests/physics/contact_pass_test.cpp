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

}  // namespace
}  // namespace engine
