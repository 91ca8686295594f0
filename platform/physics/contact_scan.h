#pragma once
// The contact pass's own look at the cells a collider is listed in.
//
// Nearly every search of the contact pass is a shot looking around the cell or two it flies
// through, and nearly every one of them finds nothing: the boxes there are on layers it
// ignores, or do not reach it. So what counts is the cost of finding nothing, and this walk
// keeps it small where the general rectangle walk cannot: the probe's lanes are made once
// for the whole search rather than per block, the cells come straight from the collider's
// own rectangle (no choosing between ways of walking), a search of one cell that finds
// nothing is settled inline in the contact pass (any other is one call), and which lanes
// count in a later cell of the rectangle is only worked out for a block that has an overlap
// at all.
//
// It reports exactly what CellGrid::walkListed would hand a visitor as counted and
// overlapping. A crowded cell is searched by the grid itself, as its own walks do.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/physics/box_math.h"
#include "platform/physics/cell_columns.h"
#include "platform/physics/cell_grid.h"

namespace engine {

struct ContactScan {
  // take(slot, trigger) for every entry of the cells `r` (what place() gave `box`) whose box
  // overlaps `box` and whose layer is in `want`, once each: in the first of its cells inside
  // `r`, as the grid's rectangle walks count it. With kMaySearch false the grid must hold no
  // crowded cell (CellGrid::hasCrowdedCells()), and the walk leaves out the code for them.
  //
  // The few finds in ordinary cells are noted first and handed to `take` once the cells are
  // done: with no call inside the walk, the probe's lanes stay in registers all the way
  // through it. (A crowded cell's finds go to `take` as its search makes them.)
  template <bool kMaySearch, class Take>
  PHYSICS_INLINE static void listed(const CellGrid& grid, const CellRect& r, const Aabb& box, LayerMask want,
                                    Take take) {
    // The usual search of all: one cell, holding none of the layers wanted. That is settled
    // here with nothing else set up; any other search is walked out of line, so none of what
    // the walk keeps at hand has to be kept for this one. (`take` comes by value and goes on
    // as a copy: nothing of the caller's is handed over by address.)
    if ((r.x0 == r.x1) & (r.z0 == r.z1) && grid.cellMeeting(r.x0, r.z0, want).size == 0) return;
    walk<kMaySearch>(grid, r, box, want, take);
  }

 private:
  template <bool kMaySearch, class Take>
  PHYSICS_COLD static void walk(const CellGrid& grid, const CellRect& r, const Aabb& box, LayerMask want, Take take) {
    constexpr std::size_t kLanes = ColBlock::kLanes;
    struct Find {
      std::uint32_t slot;
      bool trigger;
    };
    // Every cell here is ordinary, so holds fewer than kSearchMin entries, and a listed box
    // covers no more than kMaxFootprint cells.
    Find found[CellGrid::kMaxFootprint * CellGrid::kSearchMin];
    std::size_t count = 0;
    // A cell with none of the layers wanted reads as empty: in a lane that is most cells,
    // holding only other shots. Most searches meet no other cell at all, and those stop
    // before the probe is even made.
    int x = r.x0, z = r.z0;
    auto next = [&]() PHYSICS_LAMBDA_INLINE {  // the rectangle's next cell, false past its last
      if (x < r.x1) {
        ++x;
        return true;
      }
      x = r.x0;
      return ++z <= r.z1;
    };
    CellGrid::CellView c = grid.cellMeeting(x, z, want);
    while (c.size == 0) {
      if (!next()) return;
      c = grid.cellMeeting(x, z, want);
    }
    const columns::OverlapLanes probe = columns::OverlapLanes::make(box, want);
    for (;;) {
      const bool crowded = kMaySearch && c.size >= CellGrid::kSearchMin;
      if (crowded) searchCrowded(grid, c, x, z, r, box, want, take);
      const ColBlock* block = c.cols;
      for (std::size_t left = crowded ? 0 : c.size; left > 0; ++block) {
        const ColBlock& b = *block;
        const std::size_t lanes = left < kLanes ? left : kLanes;
        left -= lanes;
        unsigned hits = columns::overlapBlock(probe, b, lanes);
        if (hits == 0) continue;  // the usual block
        // Past the rectangle's first cell an entry counts only if it does not reach back
        // into a cell already walked.
        const bool firstX = x == r.x0, firstZ = z == r.z0;
        if (!(firstX & firstZ))
          hits &= columns::firstInRectBlock(b, lanes, static_cast<float>(x), static_cast<float>(z), firstX, firstZ);
        for (; hits != 0; hits &= hits - 1) {
          const int l = std::countr_zero(hits);
          found[count++] = {b.index[l], b.trigger[l] != 0};
        }
      }
      if (!next()) break;
      c = grid.cellMeeting(x, z, want);
    }
    for (std::size_t i = 0; i < count; ++i) take(found[i].slot, found[i].trigger);
  }

  // A crowded cell of the rectangle, searched along z for the run of boxes that can reach
  // `box` (CellGrid::searchRectCell), each tested as the overlap walks test it.
  template <class Take>
  PHYSICS_COLD static void searchCrowded(const CellGrid& grid, CellGrid::CellView c, int x, int z, const CellRect& r,
                                         const Aabb& box, LayerMask want, Take& take) {
    struct Visit {
      const Aabb& box;
      LayerMask want;
      Take& take;
      PHYSICS_INLINE void operator()(const GridEntry& e, bool counts) {
        if (counts && e.inMask(want) && interiorsOverlap(box, e.box)) take(e.index, e.trigger);
      }
    };
    Visit visit{box, want, take};
    grid.searchRectCell(c, x, z, r.x0, r.z0, box.min.z, box.max.z, visit);
  }
};

}  // namespace engine
