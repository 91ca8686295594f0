// Each grid cell remembers which layers it may hold, and a shot's contact search passes by a
// cell holding none it can touch. Should that record miss a layer the cell has just taken
// in (a unit walking in, a collider joining, one changing layer where it stands, a crowded
// cell thinning out), the shot would fly through a unit without a word. In every case here
// the shot creeps along its cell each frame, as shots do, so it is the shot's own search
// that has to find the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/support/named_colliders.h"

namespace engine {
namespace {

constexpr int kShot = 3;
constexpr int kOtherShot = 4;  // ignored by shots, like their own layer
constexpr int kEnemy = 1;
constexpr int kOtherEnemy = 2;
constexpr Vec3 kSmall{0.1f, 0.1f, 0.1f};
constexpr Vec3 kUnitHalf{0.4f, 0.4f, 0.4f};

struct Lane {
  PhysicsWorld world;
  ColliderId shot;
  float shotZ = 0.4f;

  Lane() {
    world.ignoreLayerCollision(kShot, kShot);
    world.ignoreLayerCollision(kShot, kOtherShot);
    shot = add({0.5f, 0.5f, shotZ}, kSmall, kShot, true);
    // A box on an ignored layer in the same cell, so the cell is never empty. Not a trigger:
    // with a trigger standing still, every moving unit would look for it and meet the shot too.
    add({0.5f, 0.5f, 0.6f}, kSmall, kOtherShot);
    frame();
  }
  ColliderId add(Vec3 center, Vec3 half, int layer, bool trigger = false) {
    return world.add(testing_support::boxDesc(center, half, layer, trigger));
  }
  // The shot creeps on within its cell, then the contacts of the frame: how many pairs with it.
  int frame() {
    shotZ += 0.001f;
    world.moveBox(shot, {0.5f, 0.5f, shotZ});
    std::vector<std::pair<ColliderId, ColliderId>> out;
    world.collectNewContacts(out);
    int n = 0;
    for (auto& [a, b] : out) n += (a == shot) | (b == shot);
    return n;
  }
};

TEST(CellLayers, AShotFindsWhateverTheCellHasTakenIn) {
  struct Case {
    const char* what;
    void (*run)(Lane&);
  };
  const Case cases[] = {
      {"an enemy leaves and one of another layer walks in",
       [](Lane& l) {
         const ColliderId e = l.add({0.5f, 0.5f, 3.5f}, kUnitHalf, kEnemy);
         l.world.moveBox(e, {0.5f, 0.5f, 0.5f});
         EXPECT_EQ(l.frame(), 1);
         l.world.moveBox(e, {0.5f, 0.5f, 3.5f});  // the cell keeps only shots
         EXPECT_EQ(l.frame(), 0);
         const ColliderId other = l.add({0.5f, 0.5f, 5.5f}, kUnitHalf, kOtherEnemy);
         EXPECT_EQ(l.frame(), 0);
         l.world.moveBox(other, {0.5f, 0.5f, 1.1f});  // one step in, straddling two cells
         EXPECT_EQ(l.frame(), 0);
         l.world.moveBox(other, {0.5f, 0.5f, 0.5f});
         EXPECT_EQ(l.frame(), 1);
       }},
      {"a collider joins the cell",
       [](Lane& l) {
         l.add({0.5f, 0.5f, 0.5f}, kUnitHalf, kEnemy);
         EXPECT_EQ(l.frame(), 1);
       }},
      {"a shot-layer box beside it turns enemy where it stands, and back, and again",
       [](Lane& l) {
         const ColliderId e = l.add({0.5f, 0.5f, 0.5f}, kUnitHalf, kOtherShot);
         EXPECT_EQ(l.frame(), 0);
         l.world.setLayer(e, kEnemy);
         EXPECT_EQ(l.frame(), 1);
         l.world.setLayer(e, kOtherShot);
         EXPECT_EQ(l.frame(), 0);
         l.world.setLayer(e, kOtherEnemy);
         EXPECT_EQ(l.frame(), 1);
       }},
      {"a crowded cell of shots, one turning enemy, then thinned out and another turning",
       [](Lane& l) {
         std::vector<ColliderId> crowd;
         for (int i = 0; i < 40; ++i) crowd.push_back(l.add({0.5f, 0.5f, 0.3f + 0.01f * i}, kSmall, kOtherShot));
         const ColliderId a = l.add({0.5f, 0.5f, 0.5f}, kUnitHalf, kOtherShot);
         const ColliderId b = l.add({0.5f, 0.5f, 0.5f}, kUnitHalf, kOtherShot);
         EXPECT_EQ(l.frame(), 0);
         l.world.setLayer(a, kEnemy);
         EXPECT_EQ(l.frame(), 1);
         l.world.remove(a);
         for (ColliderId c : crowd) l.world.remove(c);
         EXPECT_EQ(l.frame(), 0);
         l.world.setLayer(b, kOtherEnemy);
         EXPECT_EQ(l.frame(), 1);
       }},
      {"the grid drops its empty cells while an enemy waits beside the shot",
       [](Lane& l) {
         const ColliderId e = l.add({0.5f, 0.5f, 0.85f}, kSmall, kEnemy);
         EXPECT_EQ(l.frame(), 0);
         // A box walking a long way off leaves thousands of empty cells behind it, and the
         // grid sheds them, building its cells anew.
         const ColliderId walker = l.add({3.5f, 0.5f, 0.5f}, kSmall, kOtherShot);
         for (int z = 1; z < 6000; ++z) l.world.moveBox(walker, {3.5f, 0.5f, z + 0.5f});
         l.world.moveBox(e, {0.5f, 0.5f, l.shotZ + 0.05f});  // within its cell, onto the shot
         EXPECT_EQ(l.frame(), 1);
       }},
      {"a box far off the field makes the grid re-index its cells",
       [](Lane& l) {
         l.add({300.5f, 0.5f, -200.5f}, kSmall, kOtherShot);
         l.add({0.5f, 0.5f, 0.5f}, kUnitHalf, kEnemy);
         EXPECT_EQ(l.frame(), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lane lane;
    c.run(lane);
  }
}

}  // namespace
}  // namespace engine
