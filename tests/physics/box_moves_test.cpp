// The frame's sync hands its moves to the physics world in batches, with the odd resize in
// between handed over at once. Should a batch lose a move, reorder one against a resize, or
// stamp the layers in another order, a lane cache or a ray watch comparing stamps would keep a
// stale answer. Two twin worlds take the same changes, one through BoxMoves and one call at a
// time, and must agree on every box, every stamp and every contact.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/physics/physics_world.h"
#include "tests/support/named_colliders.h"

namespace engine {
namespace {

constexpr int kLayers = 4;

struct Twins {
  PhysicsWorld batched, direct;
  std::vector<ColliderId> ids;  // the same in both: they take the same adds in the same order

  void add(Vec3 center, Vec3 half, int layer, bool trigger) {
    const ColliderDesc d = testing_support::boxDesc(center, half, layer, trigger);
    ids.push_back(batched.add(d));
    EXPECT_EQ(direct.add(d), ids.back());
  }
};

TEST(BoxMoves, ABatchLeavesTheWorldAsOneCallPerMoveDoes) {
  Twins t;
  // Units and shots along four lanes, a couple of them disabled, one removed (its id goes stale).
  for (int i = 0; i < 90; ++i)
    t.add({static_cast<float>(i % 4) + 0.5f, 0.5f, static_cast<float>(i % 23) * 0.7f}, {0.4f, 0.5f, 0.3f}, i % kLayers,
          i % 3 == 0);
  t.batched.setEnabled(t.ids[7], false);
  t.direct.setEnabled(t.ids[7], false);
  t.batched.remove(t.ids[11]);
  t.direct.remove(t.ids[11]);
  std::vector<std::pair<ColliderId, ColliderId>> pairsA, pairsB;
  t.batched.collectNewContacts(pairsA);
  t.direct.collectNewContacts(pairsB);
  const std::uint64_t before = t.batched.changeStamp();
  ASSERT_EQ(before, t.direct.changeStamp());

  // Three frames of more moves than a batch holds: steps within a cell, steps across cells,
  // moves to where a collider already is, and a resize now and then in between.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int frame = 0; frame < 3; ++frame) {
    {
      BoxMoves moves(t.batched);
      for (int k = 0; k < 200; ++k) {
        const ColliderId id = t.ids[next() % t.ids.size()];
        const std::uint32_t r = next();
        const ColliderDesc* d = t.direct.get(id);
        const Vec3 from = d ? d->center : Vec3{0.5f, 0.5f, 0.5f};
        const Vec3 to = r % 5 == 0 ? from : from + Vec3{0, 0, static_cast<float>(r % 7) * 0.15f - 0.3f};
        if (r % 11 == 0) {
          const Vec3 half{0.4f, 0.5f, static_cast<float>(r % 4) * 0.2f};
          moves.world().setBox(id, to, half);
          t.direct.setBox(id, to, half);
        } else {
          moves.move(id, to);
          t.direct.moveBox(id, to);
        }
      }
    }
    for (std::size_t i = 0; i < t.ids.size(); ++i) {
      const ColliderDesc* a = t.batched.get(t.ids[i]);
      const ColliderDesc* b = t.direct.get(t.ids[i]);
      ASSERT_EQ(a == nullptr, b == nullptr) << i;
      if (!a) continue;
      EXPECT_TRUE(sameBits(a->center, b->center) && sameBits(a->half, b->half)) << "frame " << frame << " collider " << i;
    }
    ASSERT_EQ(t.batched.changeStamp(), t.direct.changeStamp()) << frame;
    for (int layer = 0; layer < kLayers; ++layer)
      for (std::uint64_t s = before; s <= t.direct.changeStamp(); ++s)
        ASSERT_EQ(t.batched.changedSince(1u << layer, s), t.direct.changedSince(1u << layer, s))
            << "frame " << frame << " layer " << layer << " stamp " << s;
    t.batched.collectNewContacts(pairsA);
    t.direct.collectNewContacts(pairsB);
    EXPECT_EQ(pairsA, pairsB) << frame;
    for (int lane = 0; lane < 4; ++lane) {
      std::vector<ColliderId> a, b;
      const Vec3 look{static_cast<float>(lane) + 0.5f, 0.5f, 8};
      t.batched.overlapBox(look, {0.5f, 1, 9}, kAllLayers, a);
      t.direct.overlapBox(look, {0.5f, 1, 9}, kAllLayers, b);
      EXPECT_EQ(a, b) << "frame " << frame << " lane " << lane;
    }
  }
}

// The world keeps the count of its contact queue's rounds in a small number that starts again
// after tens of thousands of frames. A collider queued in a round long past must not read as
// queued still when the count comes round to that round again: its move would go unseen by the
// contact pass, and the contact it makes with it.
TEST(BoxMoves, AColliderLeftStillForTensOfThousandsOfFramesIsSeenWhenItMovesAgain) {
  using testing_support::boxDesc;
  PhysicsWorld world;
  const Vec3 half{0.4f, 0.4f, 0.4f};
  // A trigger that never moves, so only a solid's own move can find it; and far from it, a
  // solid that moves every frame, as something always does.
  const ColliderId trigger = world.add(boxDesc({0.5f, 0.5f, 0.5f}, half, 0, true));
  const ColliderId ticker = world.add(boxDesc({-50.5f, 0.5f, 0.5f}, half));
  // Solids far off, each moved once in a frame of its own and then left still.
  constexpr int kSolids = 16;
  std::vector<ColliderId> solids;
  for (int j = 0; j < kSolids; ++j) solids.push_back(world.add(boxDesc({100.5f + 3.0f * j, 0.5f, 0.5f}, half)));
  std::vector<std::pair<ColliderId, ColliderId>> pairs;
  world.collectNewContacts(pairs);
  for (int j = 0; j < kSolids; ++j) {
    world.moveBox(solids[j], {100.5f + 3.0f * j, 0.5f, 1.5f});
    world.collectNewContacts(pairs);
    ASSERT_TRUE(pairs.empty());
  }
  // The solids step onto the trigger one by one some 65,536 frames after their own move, each
  // two frames after the one before: the gaps since their moves run over a few frames either
  // side of that, so that one of them comes back on the very frame its old round comes up.
  auto tick = [&](int frame) { world.moveBox(ticker, {frame % 2 ? -50.49f : -50.5f, 0.5f, 0.5f}); };
  int frame = kSolids;
  for (int j = 0; j < kSolids; ++j) {
    const int due = 65536 + 2 * j - 8;
    for (; frame < due; ++frame) {
      tick(frame);
      world.collectNewContacts(pairs);
      ASSERT_TRUE(pairs.empty()) << frame;
    }
    tick(frame);
    world.moveBox(solids[j], {0.5f, 0.5f, 0.5f});
    world.collectNewContacts(pairs);
    const std::vector<std::pair<ColliderId, ColliderId>> expected{{trigger, solids[j]}};
    EXPECT_EQ(pairs, expected) << "solid " << j << " frame " << frame;
    ++frame;
  }
}

}  // namespace
}  // namespace engine
