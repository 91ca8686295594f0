// Where a moved box is listed: the short cut for a box that keeps its columns must give
// exactly what working the cells out from scratch gives, on cell edges, for boxes of no
// width, for boxes too big to list and for boxes past the grid's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/physics/cell_grid.h"

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Aabb box(float x0, float x1, float z0, float z1) { return {{x0, 0.0f, z0}, {x1, 1.0f, z1}}; }

// The new box against the old one's cells and hints, as the physics world holds them.
void expectSamePlace(const Aabb& old, const Aabb& moved) {
  CellRect oldCells;
  ASSERT_EQ(CellGrid::place(old, oldCells), Placement::kCells);
  CellHints hints;
  hints.cover(oldCells);
  CellRect full, quick;
  const Placement want = CellGrid::place(moved, full);
  const Placement got = CellGrid::placeFrom(moved, oldCells, hints, quick);
  ASSERT_EQ(got, want) << moved.min.x << ".." << moved.max.x << " x " << moved.min.z << ".." << moved.max.z;
  if (want == Placement::kCells) {
    EXPECT_EQ(quick, full) << moved.min.x << " " << moved.min.z;
  }
}

TEST(PhysicsCellPlace, KeepingTheColumnsGivesWhatPlaceGives) {
  const Aabb old = box(2.25f, 2.75f, 5.5f, 6.0f);
  const std::vector<Aabb> moves = {
      box(2.25f, 2.75f, 6.0f, 6.5f),        // into the next row
      box(2.0f, 3.0f, 6.0f, 7.0f),          // exactly on the column's edges
      box(2.0f, 3.0f, 7.0f, 7.0f),          // no length, on a row's edge
      box(2.5f, 2.5f, 1.0f, 2.0f),          // no width
      box(1.999f, 2.5f, 6.0f, 6.5f),        // one column to the left now
      box(2.5f, 3.001f, 6.0f, 6.5f),        // one to the right
      box(2.25f, 2.75f, -40.0f, 40.0f),     // too long to list
      box(2.25f, 2.75f, 6.5f, 6.0f),        // turned inside out
      box(2.25f, 2.75f, kNaN, 6.0f),        // lost
      box(2.25f, 2.75f, 6.0f, 5e7f),        // past the limits
      box(2.25f, 2.75f, -5e7f, 6.0f),
      box(kNaN, 2.75f, 6.0f, 6.5f),
  };
  for (const Aabb& m : moves) expectSamePlace(old, m);
}

TEST(PhysicsCellPlace, RandomMovesOnQuarterUnitsAgreeWithPlace) {
  std::mt19937 rng{4471u};
  auto quarter = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo * 4, hi * 4)(rng) / 4.0f; };
  for (int i = 0; i < 4000; ++i) {
    const float x = quarter(-6, 6), z = quarter(-6, 6);
    const Aabb old = box(x, x + quarter(0, 2), z, z + quarter(0, 2));
    CellRect c;
    if (CellGrid::place(old, c) != Placement::kCells) continue;
    const float dx = rng() % 3 == 0 ? quarter(-1, 1) : 0.0f;
    const Aabb moved = box(old.min.x + dx, old.max.x + dx + (rng() % 4 == 0 ? quarter(-1, 1) : 0.0f),
                           old.min.z + quarter(-2, 2), old.max.z + quarter(-2, 2));
    expectSamePlace(old, moved);
  }
}

}  // namespace
}  // namespace engine
