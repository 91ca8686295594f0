#pragma once
// Broadphase for the physics world: a uniform grid of one-unit columns over x/z.
//
// The field is flat (everything lives around y = 0..2), so a column per x/z cell is enough
// and y is left to the exact box test. Cells are hashed, so colliders may sit anywhere; the
// few boxes that would cover many cells (the floor, long walls) or that sit beyond sensible
// coordinates live on a short overflow list that every query tests directly.
//
// A box belongs to the cells whose interiors its interior meets: floor(min) .. ceil(max)-1.
// Boxes that only touch a cell's edge are not listed there, matching the overlap rule, so a
// unit standing exactly on one cell is listed once and a cell-sized probe looks at one cell.
// A box with no thickness along x or z still overlaps whatever straddles its plane, so it
// keeps at least the cell at floor(min).
//
// Every cell is in the hash; a dense index over the populated area (grown as the field fills,
// up to a million cells) answers most lookups without hashing. It keeps each cell's columns
// pointer and count itself, column by column, so a query along a lane finds its cells next to
// each other in memory and goes straight to the boxes.
//
// An ordinary cell keeps its boxes in creation order, column by column (cell_columns.h): a
// query tests a whole cell in a few vector steps, and answers gathered from one cell need no
// sorting.
//
// Cells are grouped in 16x16 blocks that only count their non-empty cells. Long rays and
// sweeps hop over empty blocks, so a stray collider far from the field (which stretches the
// populated area the walks are bounded by) does not make every long query crawl.
//
// A crowded cell (a lane packed with enemies and shots: kSearchMin entries or more) keeps whole
// entries sorted along the lane instead (by min.z, then the rest of the box, then creation
// order), with the few boxes longer than a cell after them, and is searched, not scanned: a
// ray along the lane tests the boxes just ahead of it in order and stops at the first one
// entered later than its best hit, and a box query or sweep tests only the run of boxes whose
// z-range can reach it. Each such cell bounds its boxes' lengths along z and their combined
// extent, which is what turns "sorted by min.z" into those windows. Moves don't keep the
// order up: they flag the cell, and its next search sorts it, so a frame of units creeping
// along their lanes costs each crowded cell one sort.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/cell_columns.h"
#include "platform/physics/grid_entry.h"
#include "platform/physics/physics_world.h"

// The searches of crowded cells stay out of line, so the plain scans of ordinary cells they
// sit next to remain small enough to inline into each query.
#if defined(__GNUC__)
#define PHYSICS_COLD __attribute__((noinline))
#else
#define PHYSICS_COLD
#endif

namespace engine {

struct CellRect {
  int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  bool empty() const { return x1 < x0 || z1 < z0; }
  long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
  bool operator==(const CellRect&) const = default;
};

// Where the grid lists a collider: nowhere (disabled), in its cells, or on the overflow list.
enum class Placement : std::uint8_t { kNone, kCells, kOverflow };

// Where a collider's entry sat in its first two cells when last looked for: checked before
// the cell is searched, so a move or removal usually goes straight to the entry. Only a
// guess (entries shift as cells change), always confirmed against the cell.
struct CellHints {
  std::uint32_t at[2] = {0, 0};
  // And the buckets of those cells, so a move within them skips the cell lookup. Checked
  // against the bucket's own coordinates, since buckets are renumbered now and then.
  std::uint32_t bucket[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
  // What sameCells() works out from the cells, kept as floats so that the test of every move
  // is eight comparisons: a box keeps its cells while min.x is in [minX[0], minX[1]), max.x
  // in (maxX[0], maxX[1]], and the same for z. NaN until the grid lists the entry: no box
  // passes then.
  static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
  float minX[2] = {kUnset, kUnset}, maxX[2] = {kUnset, kUnset};
  float minZ[2] = {kUnset, kUnset}, maxZ[2] = {kUnset, kUnset};
  void cover(const CellRect& c);
  // cover() for a box that keeps its columns: only the rows are set again.
  void coverRows(int z0, int z1) {
    minZ[0] = static_cast<float>(z0);
    minZ[1] = static_cast<float>(z0) + 1.0f;
    maxZ[0] = static_cast<float>(z1);
    maxZ[1] = static_cast<float>(z1) + 1.0f;
  }
  // For a box the grid lists (a centre less and plus half extents of 0 or more): min never
  // lies above max then, and a NaN fails the first comparison it is in.
  bool covers(const Aabb& b) const {
    return b.min.x >= minX[0] && b.min.x < minX[1] && b.max.x > maxX[0] && b.max.x <= maxX[1] &&
           b.min.z >= minZ[0] && b.min.z < minZ[1] && b.max.z > maxZ[0] && b.max.z <= maxZ[1];
  }
};

// Open-addressed map from a pair of cell (or block) coordinates to a small index.
class CellTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  std::uint32_t find(int x, int z) const {
    if (slots_.empty()) return kNone;
    const std::uint64_t key = keyOf(x, z);
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      if (slots_[i].value == kNone) return kNone;
      if (slots_[i].key == key) return slots_[i].value;
    }
  }
  // The value stored for (x, z); stores `fresh` first if there is none.
  std::uint32_t findOrAdd(int x, int z, std::uint32_t fresh) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t key = keyOf(x, z);
    std::size_t i = home(key);
    for (; slots_[i].value != kNone; i = (i + 1) & mask_)
      if (slots_[i].key == key) return slots_[i].value;
    slots_[i] = {key, fresh};
    ++count_;
    return fresh;
  }
  void clear() {
    slots_.clear();
    count_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t value = kNone;
  };
  static std::uint64_t keyOf(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
  }
  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t size = old.empty() ? 64 : old.size() * 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    shift_ = 64 - std::countr_zero(size);
    for (const Slot& s : old) {
      if (s.value == kNone) continue;
      std::size_t i = home(s.key);
      while (slots_[i].value != kNone) i = (i + 1) & mask_;
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
  int shift_ = 64;
};

// A visitor may also take an ordinary cell a block of columns at a time (see cell_columns.h):
// block(b, lanes, counts) for the rectangle walks (counts: a bit per lane, set for the lanes
// that count), rayBlock(b, lanes) for the ray walk. The walkers hand such a visitor whole
// blocks and the rest (overflow, crowded cells) entry by entry. It may also ask to hear when
// the walk moves on to another ordinary cell, and how many entries that cell holds:
// cellStart(entries), before the cell's first block.
template <class V>
concept BlockVisitor = requires(std::remove_cvref_t<V>& v, const ColBlock& b) { v.block(b, std::size_t{}, 0u); };
// A block visitor may also fold the first-in-rectangle test into its own (see
// columns::overlapFirstBlock): blockFirst(b, lanes, first) then takes the place of block().
template <class V>
concept FirstBlockVisitor = requires(std::remove_cvref_t<V>& v, const ColBlock& b, const columns::FirstLanes& f) {
  v.blockFirst(b, std::size_t{}, f);
};
template <class V>
concept RayBlockVisitor = requires(std::remove_cvref_t<V>& v, const ColBlock& b) { v.rayBlock(b, std::size_t{}); };
// A visitor that takes only entries on some layers may say which: wantedLayers(). The walks
// then pass by a cell that holds none of them (see CellGrid::cellMeeting) without reading its
// entries; nothing there could be taken, so the answers are the same. A visitor that says
// nothing pays nothing for it.
template <class V>
concept LayerVisitor = requires(const std::remove_cvref_t<V>& v) {
  { v.wantedLayers() } -> std::convertible_to<LayerMask>;
};

namespace cell_detail {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kBlockShift = 4;  // blocks of 16x16 cells

// floor(f) clamped to [lo, hi]. The clamp comes first so huge or NaN inputs convert safely,
// and the integer conversion is much cheaper than a float floor without SSE4.1.
PHYSICS_INLINE int floorCell(float f, int lo, int hi) {
  if (!(f >= static_cast<float>(lo))) return lo;
  if (!(f < static_cast<float>(hi) + 1.0f)) return hi;
  const int i = static_cast<int>(f);
  return f < static_cast<float>(i) ? i - 1 : i;
}

// One axis of the ray walk. leaveOf(c) is the time the ray leaves cell c, written exactly
// like the box test's (edge - origin) * inverse.
struct RayAxis {
  int cell = 0;
  int step = 0;  // +1, -1, or 0 for a flat axis
  float origin = 0;
  float inv = 0;
  float leaveOf(int c) const {
    return step == 0 ? kInf : (static_cast<float>(step > 0 ? c + 1 : c) - origin) * inv;
  }
  float leave() const { return leaveOf(cell); }
  // Leaving the current block is leaving its last cell along the way.
  int blockEnd() const {
    const int b = cell >> kBlockShift;
    return step > 0 ? ((b + 1) << kBlockShift) - 1 : b << kBlockShift;
  }
};

// The cell the ray occupies at time t0, counting a boundary crossed exactly at t0 as not yet
// crossed. Starting from the exact cell (rather than wherever rounding puts o + d*t0) keeps
// the walk identical to one that had stepped there cell by cell from the origin.
PHYSICS_INLINE void seekCell(RayAxis& a, float t0, int lo, int hi, float guess) {
  int g = floorCell(guess, lo, hi);
  if (a.step > 0) {
    while (g > lo && a.leaveOf(g - 1) >= t0) --g;
    while (g < hi && a.leaveOf(g) < t0) ++g;
  } else {
    while (g < hi && a.leaveOf(g + 1) >= t0) ++g;
    while (g > lo && a.leaveOf(g) < t0) --g;
  }
  a.cell = g;
}

// Takes the cell steps the walk would take before time t (forwards only: a boundary exactly
// at t may already have been crossed on a tie, and stepping back over it could undo a jump).
inline void advanceCell(RayAxis& a, float t, int lo, int hi) {
  if (a.step > 0)
    while (a.cell < hi && a.leave() < t) ++a.cell;
  else if (a.step < 0)
    while (a.cell > lo && a.leave() < t) --a.cell;
}

}  // namespace cell_detail

class CellGrid {
  friend struct ContactScan;  // the contact pass's own walk (contact_scan.h)

 public:
  // Boxes covering more cells than this are cheaper to test on every query than to list.
  static constexpr long long kMaxFootprint = 32;
  // Past 2^22 a float can no longer tell neighbouring cells apart reliably.
  static constexpr float kCoordLimit = 4194304.0f;
  static constexpr int kBlockShift = cell_detail::kBlockShift;
  static constexpr int kBlock = 1 << kBlockShift;

  // Where a box should live, and its cells when that is the grid.
  static Placement place(const Aabb& b, CellRect& cells);
  // The cells a box's interior meets, however many: false (cells unset) when the box is not
  // finite or lies past the coordinate limit, where no cells can be said.
  static bool cellsOf(const Aabb& b, CellRect& cells);
  // True when place() would put `b` in exactly `cells` (which place() gave for a box before).
  // Only a box still inside the same cells passes; anything else is left to place().
  static bool sameCells(const Aabb& b, const CellRect& cells);
  // place() for a box that was listed in `old` (with `hints` set for those cells): a unit
  // crossing into the next row along its lane keeps its columns, and then only the rows are
  // worked out again. The same answer as place(), always.
  static Placement placeFrom(const Aabb& b, const CellRect& old, const CellHints& hints, CellRect& cells);

  // `serial` is the collider's creation serial: identical boxes in a cell are kept in that
  // order, so a ray meeting a stack of them can stop at the first that counts.
  // `hints` are left pointing at where the entry went.
  void insert(const CellRect& cells, const GridEntry& e, std::uint64_t serial, CellHints& hints);
  // insert()'s room in the per-slot lists for a slot past their end (the world's first use of
  // that slot). Out of line, so insert() carries no vector growth with it.
  PHYSICS_COLD inline void growPerSlot(std::uint32_t index);
  void erase(const CellRect& cells, std::uint32_t index, CellHints& hints);
  // From one set of cells to another (both from place()): the entry leaves the cells it no
  // longer meets, is updated where it stays and joins the new ones, as erase() then insert()
  // would leave it. `boxOnly` when only the box changed.
  void move(const CellRect& from, const CellRect& to, const GridEntry& e, CellHints& hints, bool boxOnly = false);
  // Same cells, new box, layer or trigger; `boxOnly` when only the box changed.
  void refresh(const CellRect& cells, const GridEntry& e, CellHints& hints, bool boxOnly = false);
  // The move of nearly every frame: a unit creeping along its lane keeps its cells, its layer
  // and its trigger, and only its extents change. For a `box` that stays in `cells` (what
  // place() gave the entry; `hints.covers(box)` says so), moveWithin() writes the new extents.
  void moveWithin(const CellRect& cells, std::uint32_t index, const Aabb& box, CellHints& hints);
  // moveWithin() for the box of nearly every move: in one cell or two (a unit straddling a row
  // boundary), each an ordinary cell the dense index holds, whose lane its hint names or a
  // place either side of it (older colliders joining or leaving the cell shift it so).
  // Does the move and returns true then; otherwise returns false, having at most rewritten
  // some of the entry's lanes with the same box, for moveWithin() to do the whole move. It
  // makes no calls, so the move of nearly every frame carries none of their setup.
  bool moveInPlace(const CellRect& cells, std::uint32_t index, const Aabb& box, CellHints& hints);
  // The crossing of nearly every frame: a box one column wide (a shot, or a unit walking its
  // lane) that keeps its column and goes from one or two cells along it to one or two others,
  // only its box changed (`e` is its entry with the new box). When every cell it had is an
  // ordinary one the dense index knows, holding the entry at or near the lane its hint names,
  // and every cell it joins is an ordinary one the dense index knows, does what placeFrom() and move() would do, leaves `cells` at the new
  // cells and returns true. Otherwise returns false having changed nothing, for them to do it.
  bool crossAlongColumn(CellRect& cells, const GridEntry& e, CellHints& hints);

  void insertOverflow(const GridEntry& e) { overflow_.push_back(e); }
  void eraseOverflow(std::uint32_t index);
  void refreshOverflow(const GridEntry& e);
  const std::vector<GridEntry>& overflow() const { return overflow_; }

  // The walkers call visit(entry, counts) for the entries of the cells they cover. An entry
  // listed in several of those cells comes once per cell, but `counts` is true for exactly
  // one of them; the flag is handed over rather than branched on, so the caller can fold it
  // into its own test without a misprediction per entry.
  //
  // With kMaySearch false a walker scans every entry of the cells it covers, crowded or not:
  // the same answers, and a query that checks hasCrowdedCells() first keeps its plain walk
  // free of the searching code (and its state out of memory).
  bool hasCrowdedCells() const { return crowded_ != 0; }
  //
  // walkRect: the cells the query box's interior meets.
  template <bool kMaySearch = true, class Visit>
  void walkRect(const Aabb& query, Visit&& visit) const;
  // walkRect inline in the box query that calls it (overlapBox(), a cast that goes nowhere): the
  // out-of-line copy left those queries hanging on how the compiler laid it out, a tenth of a
  // one-cell overlap's time from one build to the next with the same instructions.
  template <bool kMaySearch = true, class Visit>
  PHYSICS_INLINE void walkRectInline(const Aabb& query, Visit&& visit) const;
  // walkRect for a box the grid lists in `cells` (what place() gave it): those are exactly the
  // cells its interior meets, so they need not be worked out again.
  template <bool kMaySearch = true, class Visit>
  void walkListed(const CellRect& cells, const Aabb& box, Visit&& visit) const {
    walkCells<kMaySearch>(cells.x0, cells.x1, cells.z0, cells.z1, box.min.z, box.max.z, visit);
  }
  // walkRay: the cells along the ray, in order (here `counts` is always true: the nearest-hit
  // search doesn't mind repeats). Stops once `best` (the caller's nearest hit so far, updated
  // by visit) is closer than the next cell boundary: anything listed only in later cells is
  // entered no earlier than that boundary, computed with the same rounding.
  template <bool kMaySearch = true, class Visit>
  void walkRay(const RayProbe& ray, const float& best, Visit&& visit) const;
  // walkSweep: every cell the swept box's interior can meet.
  template <bool kMaySearch = true, class Visit>
  void walkSweep(const SweepProbe& sweep, Visit&& visit) const;
  // walkSweep for the short cast of nearly every tower and unit: a box no wider than its
  // column, moving straight along the lane (only along z) over a few rows. Its cells are
  // visited directly, inline in the query, without working out the populated bounds or
  // listing the cells first: that setup cost such a cast more than its boxes did. Visits
  // what walkSweep would hand the visitor, and perhaps a few empty cells more, and returns
  // true; returns false having visited nothing when the sweep is not such a one.
  template <bool kMaySearch = true, class Visit>
  PHYSICS_INLINE bool walkColumnSweep(const SweepProbe& sweep, Visit& visit) const;

 private:
  // Entries no longer than this along z (one cell) are kept sorted; longer ones follow them.
  static constexpr float kLongZ = 1.0f;
  // Below this many entries a plain scan of the cell is as quick as searching it (measured on
  // the crowded-lane benchmark and the battle frame).
  static constexpr std::size_t kSearchMin = 24;

  struct alignas(64) Bucket {
    // What every move touches, in the first cache line.
    // The collider slots of the cell's entries, in their order: finding one collider (every
    // move and removal does) scans these packed ids.
    std::vector<std::uint32_t> ids;
    // While the cell is ordinary (fewer than kSearchMin entries) its entries are kept in
    // creation order, column by column (cell_columns.h), and nowhere else: a query tests the
    // whole cell in a few vector steps, its answers come out already in order, and a move
    // within the cell rewrites two cache lines.
    std::vector<ColBlock> cols;
    int x = 0, z = 0;
    std::uint32_t block = 0;  // index into blockCounts_
    // The layers the cell may hold: every entry's layer bit is set, and maybe a few of entries
    // gone, so a search that wants none of these layers can pass the cell by. An ordinary cell
    // works it out again whenever an entry leaves or changes layer (a handful of lanes), so a
    // lane cell an enemy has left stops drawing the shots flying through it at once; a crowded
    // one only adds to it until it thins out to ordinary again.
    LayerMask layers = 0;
    // A crowded cell keeps whole entries instead, in the order its searches need: the first
    // `shorts` (z-length up to kLongZ), then the long ones. While `stale` is false the shorts
    // are in order (see before()) and the bounds below are exact.
    std::vector<GridEntry> entries;
    std::uint32_t shorts = 0;
    bool stale = false;
    // What only a search reads, brought up to date by prepare().
    float minLen = 0, maxLen = 0;  // z-lengths of the shorts
    Aabb hull;                     // of the shorts
    // Per short entry: its min.z, packed for the searches, and the run of identical boxes it
    // belongs to, so a ray passes a stack of them in one step.
    std::vector<float> keys;
    struct Run {
      std::uint32_t start, end;
    };
    std::vector<Run> runs;

    std::size_t find(std::uint32_t index) const {
      return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), index) - ids.begin());
    }
    // The same, trying `hint` first and leaving it at what was found.
    PHYSICS_INLINE std::size_t find(std::uint32_t index, std::uint32_t& hint) const {
      // An ordinary cell confirms the hint in the columns, on the cache line the move then
      // rewrites, so a move that stays in its cells never reads the ids.
      if (hint < ids.size() && (ordinary() ? cols[hint / ColBlock::kLanes].index[hint % ColBlock::kLanes] : ids[hint]) == index)
        return hint;
      return findNear(index, hint);
    }
    // A stale hint: an ordinary cell keeps creation order, so entries joining or leaving ahead
    // of this one shift it by a place or a few. Its few ids are scanned without stopping
    // early, which costs less than the mispredicted exit of a search.
    PHYSICS_COLD std::size_t findNear(std::uint32_t index, std::uint32_t& hint) const {
      std::size_t i;
      if (ordinary()) {
        i = ids.size();
        for (std::size_t j = 0; j < ids.size(); ++j) i = ids[j] == index ? j : i;
      } else {
        i = find(index);
      }
      hint = static_cast<std::uint32_t>(i);
      return i;
    }
    std::size_t size() const { return ids.size(); }
    bool empty() const { return ids.empty(); }
    bool ordinary() const { return ids.size() < kSearchMin; }
    // The exact layers of an ordinary cell, from its columns. The lanes past its last entry
    // keep no layer bit (see eraseInOrder()), so whole blocks are OR-ed, a vector step each.
    LayerMask columnLayers() const {
      LayerMask m = 0;
      const std::size_t blocks = (ids.size() + ColBlock::kLanes - 1) / ColBlock::kLanes;
      for (std::size_t k = 0; k < blocks; ++k)
        for (int l = 0; l < ColBlock::kLanes; ++l) m |= cols[k].layerBit[l];
      return m;
    }
    std::uint32_t add(const GridEntry& e, const std::vector<std::uint64_t>& serialOf);  // where it went
    void removeAt(std::size_t i, const std::vector<std::uint64_t>& serialOf);
    // add() and removeAt() for a cell that is (or becomes) searched rather than scanned.
    PHYSICS_COLD inline std::uint32_t addCrowded(const GridEntry& e, const std::vector<std::uint64_t>& serialOf);
    PHYSICS_COLD inline void removeCrowded(std::size_t i, const std::vector<std::uint64_t>& serialOf);
    void update(std::size_t i, const GridEntry& e, const std::vector<std::uint64_t>& serialOf, bool boxOnly = false);
    // update() with only the box new: the cell already holds the entry's layer and trigger.
    void updateBox(std::size_t i, const Aabb& box, const std::vector<std::uint64_t>& serialOf);
    // The ordinary cell's pieces: entries kept in creation order, mirrored in the columns.
    PHYSICS_INLINE std::uint32_t addInOrder(const GridEntry& e, std::uint64_t serial);
    void eraseInOrder(std::size_t i);
    void becomeCrowded();
    void becomeOrdinary(const std::vector<std::uint64_t>& serialOf);
    void prepare(const std::vector<std::uint64_t>& serialOf, std::vector<std::uint32_t>& order,
                 std::vector<GridEntry>& spareEntries);
    void sortShorts(const std::vector<std::uint64_t>& serialOf, std::vector<std::uint32_t>& order,
                std::vector<GridEntry>& spareEntries);
  };
  struct Bounds {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
  };
  // Sixteen bytes, so the index of a big field stays small enough to cache well. What the
  // plain scans read (the columns) is here; the entries are one step away, in the bucket.
  struct WindowCell {
    const ColBlock* cols = &kEmptyBlock;  // the bucket's columns, kept in step with it
    std::uint32_t size = 0;
    std::uint32_t bucket = CellTable::kNone;
  };
  struct Window {
    int x0 = 0, z0 = 0;
    unsigned w = 0, h = 0;
    std::vector<WindowCell> cells;  // column-major: (x - x0) * h + (z - z0)
    // Each cell's Bucket::layers, in the same order. Apart from the cells: a search that
    // passes a cell by reads four bytes of it, sixteen cells to a cache line.
    std::vector<LayerMask> layers;
    WindowCell* find(int x, int z) {
      const unsigned dx = static_cast<unsigned>(x - x0), dz = static_cast<unsigned>(z - z0);
      return dx < w && dz < h ? &cells[dx * h + dz] : nullptr;
    }
  };
  struct CellView {
    std::size_t size;
    std::uint32_t bucket = CellTable::kNone;
    const ColBlock* cols = &kEmptyBlock;  // what an ordinary cell (size < kSearchMin) holds
  };
  static constexpr long long kMaxWindow = 1 << 20;

  // cellAt() for a search that only takes entries on the layers `want`: a cell that holds none
  // of them reads as empty (see Bucket::layers).
  PHYSICS_INLINE CellView cellMeeting(int x, int z, LayerMask want) const {
    const unsigned dx = static_cast<unsigned>(x - window_.x0), dz = static_cast<unsigned>(z - window_.z0);
    if (dx < window_.w && dz < window_.h) {
      const std::size_t i = static_cast<std::size_t>(dx) * window_.h + dz;
      if ((window_.layers[i] & want) == 0) return {0};
      const WindowCell& c = window_.cells[i];
      return {c.size, c.bucket, c.cols};
    }
    const std::uint32_t i = outsideWindow_ ? cells_.find(x, z) : CellTable::kNone;
    if (i == CellTable::kNone || (buckets_[i].layers & want) == 0) return {0};
    return viewOf(buckets_[i]);
  }
  // The cell as `visit` needs it: cellMeeting() for a visitor that names its layers.
  template <class Visit>
  PHYSICS_INLINE CellView cellFor(int x, int z, const Visit& visit) const {
    if constexpr (LayerVisitor<Visit>) return cellMeeting(x, z, visit.wantedLayers());
    else return cellAt(x, z);
  }
  PHYSICS_INLINE CellView cellAt(int x, int z) const {
    const unsigned dx = static_cast<unsigned>(x - window_.x0), dz = static_cast<unsigned>(z - window_.z0);
    if (dx < window_.w && dz < window_.h) {
      const WindowCell& c = window_.cells[dx * window_.h + dz];
      return {c.size, c.bucket, c.cols};
    }
    const std::uint32_t i = outsideWindow_ ? cells_.find(x, z) : CellTable::kNone;
    if (i == CellTable::kNone) return {0};
    return viewOf(buckets_[i]);
  }
  // Whether the bucket may hold an entry `visit` takes (see cellFor()).
  template <class Visit>
  PHYSICS_INLINE static bool meets(const Bucket& b, const Visit& visit) {
    if constexpr (LayerVisitor<Visit>) return (b.layers & visit.wantedLayers()) != 0;
    else return true;
  }
  CellView viewOf(const Bucket& b) const {
    return {b.size(), static_cast<std::uint32_t>(&b - buckets_.data()), columnsOf(b)};
  }
  // Never null, even for a cell that never had an entry.
  static const ColBlock* columnsOf(const Bucket& b) { return b.cols.data() ? b.cols.data() : &kEmptyBlock;
  }
  // f(entry) for every entry of a cell, whichever way the cell holds them.
  template <class F>
  PHYSICS_INLINE void forEntries(CellView c, F&& f) const {
    if (c.size < kSearchMin) {
      for (std::size_t i = 0; i < c.size; ++i) f(columnEntry(c.cols, i));
    } else {
      const GridEntry* e = buckets_[c.bucket].entries.data();
      for (std::size_t i = 0; i < c.size; ++i) f(e[i]);
    }
  }
  template <class Visit>
  void visitCell(int x, int z, Visit& visit) const {
    forEntries(cellFor(x, z, visit), [&](const GridEntry& e) PHYSICS_LAMBDA_INLINE { visit(e, true); });
  }
  // Within a rectangle of cells starting at (x0, z0), an entry counts only in the first of its
  // cells inside it. Its own cells start at floor(min), so that first cell is the one where
  // x == x0 or min.x >= x (and the same for z): no marks to write or clear.
  template <class Visit>
  PHYSICS_INLINE static void visitFirstInRect(const GridEntry& e, float fx, float fz, bool firstX, bool firstZ,
                                              Visit& visit) {
    visit(e, (firstX | (e.box.min.x >= fx)) & (firstZ | (e.box.min.z >= fz)));
  }
  template <class Visit>
  PHYSICS_INLINE void visitFirstInRect(CellView c, int x, int z, int x0, int z0, Visit& visit) const {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const bool firstX = x == x0, firstZ = z == z0;
    forEntries(c, [&](const GridEntry& e) PHYSICS_LAMBDA_INLINE { visitFirstInRect(e, fx, fz, firstX, firstZ, visit); });
  }
  template <class Visit>
  PHYSICS_INLINE static void visitFirstInRect(const GridEntry* e, std::size_t n, int x, int z, int x0, int z0,
                                              Visit& visit) {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const bool firstX = x == x0, firstZ = z == z0;
    for (std::size_t i = 0; i < n; ++i) visitFirstInRect(e[i], fx, fz, firstX, firstZ, visit);
  }
  // One cell of a rectangle walk whose query spans (zlo, zhi) along z: a crowded cell only
  // hands over its long entries and the sorted run whose z-ranges can meet that span.
  template <bool kMaySearch, class Visit>
  PHYSICS_INLINE void visitRectCell(CellView c, int x, int z, int x0, int z0, float zlo, float zhi, Visit& visit) const {
    if (kMaySearch && c.size >= kSearchMin) searchRectCell(c, x, z, x0, z0, zlo, zhi, visit);
    else if constexpr (BlockVisitor<Visit>) visitBlocksInRect(c, x, z, x0, z0, visit);
    else visitFirstInRect(c, x, z, x0, z0, visit);
  }
  // An ordinary, non-empty cell of a rectangle walk, a block of columns at a time.
  template <class Visit>
  PHYSICS_INLINE static void visitBlocksInRect(CellView c, int x, int z, int x0, int z0, Visit& visit) {
    const float fx = static_cast<float>(x), fz = static_cast<float>(z);
    const bool firstX = x == x0, firstZ = z == z0;
    if constexpr (requires { visit.cellStart(c.size); }) visit.cellStart(c.size);
    std::size_t k = 0;
    if constexpr (FirstBlockVisitor<Visit>) {
      const columns::FirstLanes first = columns::FirstLanes::make(fx, fz, firstX, firstZ);
      do {
        visit.blockFirst(c.cols[k / ColBlock::kLanes], std::min<std::size_t>(ColBlock::kLanes, c.size - k), first);
        k += ColBlock::kLanes;
      } while (k < c.size);
      return;
    }
    do {
      const ColBlock& b = c.cols[k / ColBlock::kLanes];
      const std::size_t lanes = std::min<std::size_t>(ColBlock::kLanes, c.size - k);
      // The walk's first cell counts everything it holds (the usual one-cell probe). Folded in
      // rather than branched on: which cell comes first changes from query to query.
      const unsigned first = 0u - static_cast<unsigned>(firstX & firstZ);
      const unsigned counts = first | columns::firstInRectBlock(b, lanes, fx, fz, firstX, firstZ);
      visit.block(b, lanes, counts);
      k += ColBlock::kLanes;
    } while (k < c.size);
  }
  // An ordinary cell of a ray walk.
  template <class Visit>
  PHYSICS_INLINE void visitRayBlocks(CellView c, Visit& visit) const {
    if constexpr (RayBlockVisitor<Visit>) {
      for (std::size_t k = 0; k < c.size; k += ColBlock::kLanes)
        visit.rayBlock(c.cols[k / ColBlock::kLanes], std::min<std::size_t>(ColBlock::kLanes, c.size - k));
    } else {
      forEntries(c, [&](const GridEntry& e) PHYSICS_LAMBDA_INLINE { visit(e, true); });
    }
  }
  template <class Visit>
  PHYSICS_COLD void searchRectCell(CellView c, int x, int z, int x0, int z0, float zlo, float zhi, Visit& visit) const;
  // One cell of a ray walk: a crowded cell only hands over the boxes the ray can still reach
  // before `best`, in order along the ray where it runs along the lane.
  template <class Visit>
  PHYSICS_INLINE void visitRayCell(int x, int z, const RayProbe& ray, const float& best, Visit& visit) const {
    const CellView c = cellFor(x, z, visit);
    if (c.size < kSearchMin) visitRayBlocks(c, visit);
    else searchRayCell(c, ray, best, visit);
  }
  template <class Visit>
  PHYSICS_COLD void searchRayCell(CellView c, const RayProbe& ray, const float& best, Visit& visit) const;
  // Marks for walks whose cells are not a rectangle: true the first time an entry is seen.
  std::uint32_t beginMarks() const {
    if (++pass_ == 0) {
      std::fill(marks_.begin(), marks_.end(), 0u);
      pass_ = 1;
    }
    return pass_;
  }
  bool firstSight(const GridEntry& e, std::uint32_t pass) const {
    if (marks_[e.index] == pass) return false;
    marks_[e.index] = pass;
    return true;
  }
  bool blockEmpty(int bx, int bz) const {
    const std::uint32_t i = blocks_.find(bx, bz);
    return i == CellTable::kNone || blockCounts_[i] == 0;
  }
  template <bool kMaySearch, class Visit>
  void walkCells(int x0, int x1, int z0, int z1, float zlo, float zhi, Visit& visit) const;
  // The ray walk in pieces. Each returns false when the walk is over.
  bool startRay(const RayProbe& ray, cell_detail::RayAxis& x, cell_detail::RayAxis& z, float& span) const;
  template <bool kMaySearch, class Visit>
  void walkRayCells(const RayProbe& ray, const float& best, Visit& visit) const;
  // Its body, inline in the plain walk: that walk is small, and a call would put the ray's
  // running state in memory.
  template <bool kMaySearch, class Visit>
  PHYSICS_INLINE void walkRayCellsInline(const RayProbe& ray, const float& best, Visit& visit) const;
  bool stepCell(cell_detail::RayAxis& x, cell_detail::RayAxis& z, float best, float length) const;
  bool hopBlock(cell_detail::RayAxis& x, cell_detail::RayAxis& z, float best, float length) const;
  template <class Visit>
  void walkSweepRows(const SweepProbe& s, float tEnd, int r0, int r1, int cmin, int cmax, Visit& visit) const;
  template <class Visit>
  void walkLongDiagonal(const SweepProbe& s, float tEnd, int r0, int r1, Visit& visit) const;
  float sweepEnd(const SweepProbe& s) const;

  Bucket& bucketAt(int x, int z);  // finds or creates
  PHYSICS_COLD inline Bucket& newBucket(int x, int z);  // bucketAt() for a cell the grid has not seen
  // bucketAt, trying the bucket a hint names first (it may be stale: buckets are renumbered
  // when the grid compacts, so its coordinates decide).
  Bucket& hintedBucket(int x, int z, std::uint32_t hint) {
    if (hint < buckets_.size()) {
      Bucket& b = buckets_[hint];
      if ((b.x == x) & (b.z == z)) return b;
    }
    return bucketAt(x, z);
  }
  std::uint32_t indexOf(const Bucket& b) const { return static_cast<std::uint32_t>(&b - buckets_.data()); }
  // Where it went in that cell; `bucket` is set to the cell's bucket.
  std::uint32_t addTo(int x, int z, const GridEntry& e, std::uint32_t& bucket);
  // move()'s two ways: along one column (nearly every crossing), and any other.
  void moveAlongColumn(const CellRect& from, const CellRect& to, const GridEntry& e, CellHints& hints, bool boxOnly);
  void moveAcross(const CellRect& from, const CellRect& to, const GridEntry& e, CellHints& hints, bool boxOnly);
  void removeFrom(Bucket& b, std::uint32_t index, std::uint32_t& hint);
  // A crossing's step for one cell it had, `o` being that cell's place in the old rectangle's
  // order (only the first two have hints): leaving it, or staying and being rewritten there
  // (`at` and `bucket` are set to where the entry is).
  PHYSICS_INLINE void leaveCell(int x, int z, long long o, const std::uint32_t (&oldBucket)[2],
                                std::uint32_t (&oldAt)[2], std::uint32_t index);
  PHYSICS_INLINE void stayInCell(int x, int z, long long o, const std::uint32_t (&oldBucket)[2],
                                 std::uint32_t (&oldAt)[2], const GridEntry& e, bool boxOnly, std::uint32_t& at,
                                 std::uint32_t& bucket);
  // moveWithin's step for one cell, the hints tried first.
  inline void moveWithinCell(int x, int z, std::uint32_t index, const Aabb& box, CellHints& hints,
                                         unsigned n);
  void growBounds(const CellRect& r, bool wasEmpty);
  void compactIfSparse();
  // Whether compactIfSparse() compacts a grid of `buckets` buckets, `nonEmpty` of them in use.
  static bool sparse(std::size_t buckets, std::size_t nonEmpty) {
    const std::size_t emptyBuckets = buckets - nonEmpty;
    return emptyBuckets > 4096 && emptyBuckets > 4 * nonEmpty;
  }
  const Bucket& sortedBucket(std::uint32_t i) const;
  void coverInWindow(const Bucket& b);
  void syncWindow(const Bucket& b, std::uint32_t index) {
    const unsigned dx = static_cast<unsigned>(b.x - window_.x0), dz = static_cast<unsigned>(b.z - window_.z0);
    if (dx < window_.w && dz < window_.h) {
      const std::size_t i = static_cast<std::size_t>(dx) * window_.h + dz;
      window_.cells[i] = {columnsOf(b), static_cast<std::uint32_t>(b.size()), index};
      window_.layers[i] = b.layers;
    }
  }
  void syncWindow(const Bucket& b) { syncWindow(b, static_cast<std::uint32_t>(&b - buckets_.data())); }
  // Bucket of a cell, or kNone; the dense index first, the hash only outside it.
  std::uint32_t bucketIndex(int x, int z) {
    if (const WindowCell* c = window_.find(x, z)) return c->bucket;
    return outsideWindow_ ? cells_.find(x, z) : CellTable::kNone;
  }
  void rebuildWindow(int x0, int z0, long long w, long long h);
  void becameNonEmpty(const Bucket& b);
  void becameEmpty(const Bucket& b);
  void compact();
  void refreshBounds() const {
    if (boundsStale_) recomputeBounds();
  }
  void recomputeBounds() const;

  std::vector<Bucket> buckets_;
  CellTable cells_;
  Window window_;
  std::size_t outsideWindow_ = 0;  // buckets only the hash knows
  std::vector<std::uint32_t> blockCounts_;  // non-empty cells per block
  CellTable blocks_;
  std::size_t nonEmpty_ = 0;  // buckets holding at least one entry
  std::size_t crowded_ = 0;   // buckets holding kSearchMin entries or more
  std::vector<GridEntry> overflow_;
  // Rectangle of non-empty cells; grows eagerly, shrinks lazily on the next query.
  mutable Bounds bounds_;
  mutable bool boundsStale_ = false;
  mutable std::vector<std::uint32_t> marks_;  // per collider slot
  // Scratch for sorting a cell.
  mutable std::vector<std::uint32_t> sortOrder_;
  mutable std::vector<GridEntry> sortEntries_;
  std::vector<std::uint64_t> serialOf_;  // creation serial per collider slot
  mutable std::uint32_t pass_ = 0;
};

// ---- walkers -------------------------------------------------------------------------

namespace cell_detail {
// ceil(f) - 1, the last cell whose interior lies below f, clamped to [lo, hi].
PHYSICS_INLINE int belowCell(float f, int lo, int hi) {
  if (!(f > static_cast<float>(lo) + 1.0f)) return lo;
  if (f > static_cast<float>(hi) + 1.0f) return hi;
  const int i = static_cast<int>(f);
  return f > static_cast<float>(i) ? i : i - 1;
}

// The cells [c0, c1] along one axis whose interiors the open interval (lo, hi) meets, or
// floor(lo) alone for a flat interval, clipped to [blo, bhi].
PHYSICS_INLINE void cellSpan(float lo, float hi, int blo, int bhi, int& c0, int& c1) {
  const int a = floorCell(lo, blo - 1, bhi + 1);
  const int b = belowCell(hi, blo - 1, bhi + 1);
  c0 = a > blo ? a : blo;
  c1 = (b > a ? b : a) < bhi ? (b > a ? b : a) : bhi;
}

// A hint to bring in the two cache lines from `p` on (a block of columns' first two, say);
// nothing where the target has no such hint.
PHYSICS_INLINE void fetchAhead(const void* p) {
#if PHYSICS_COLUMNS_SSE2
  _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
  _mm_prefetch(static_cast<const char*>(p) + 64, _MM_HINT_T0);
#else
  (void)p;
#endif
}

// Rounding slack for the swept-region bounds. The exact test decides hits; this only keeps
// the visited region from being a hair too small after a handful of float operations.
PHYSICS_INLINE float slack(float a, float b) { return 1e-4f * (std::fabs(a) + std::fabs(b) + 1.0f); }

// Clips the ray to the slab [lo, hi + 1) of populated cells along one axis. False when the
// ray can never meet a box listed in that slab.
inline bool clipAxis(const SweepAxis& ax, float o, int lo, int hi, float& t0, float& t1) {
  if (ax.flat) return o >= static_cast<float>(lo) && o < static_cast<float>(hi) + 1.0f;
  const float in = (static_cast<float>(ax.neg ? hi + 1 : lo) - o) * ax.inv;
  const float out = (static_cast<float>(ax.neg ? lo : hi + 1) - o) * ax.inv;
  t0 = in > t0 ? in : t0;
  t1 = out < t1 ? out : t1;
  return true;
}

// Extent along one axis of a box [qlo, qhi] swept over times [ta, tb]. The start box's own
// edges stay exact, so an axis-aligned sweep never spills into the neighbouring column.
PHYSICS_INLINE void sweptExtent(const SweepAxis& a, float dir, float qlo, float qhi, float ta, float tb, float& lo,
                        float& hi) {
  lo = qlo;
  hi = qhi;
  if (a.flat) return;
  const float da = dir * ta, db = dir * tb;
  const float dlo = box_math_detail::pick(da < db, da, db), dhi = box_math_detail::pick(da < db, db, da);
  // Picked, not branched on: which end moves depends on the direction, a coin toss from one
  // query to the next.
  lo = box_math_detail::pick(dlo != 0, qlo + dlo - slack(qlo, dlo), qlo);
  hi = box_math_detail::pick(dhi != 0, qhi + dhi + slack(qhi, dhi), qhi);
}

// Drops the rows at the far end of a sweep along z that the slack of its swept extent let in
// but that hold nothing it can meet: a cast from a cell centre ends exactly on a row boundary,
// and the slack took in the whole next row. Moving +z, a box counted in a row r past the first
// starts at r or later, so its entry time along z, (min.z - q.max.z) * inv as the box tests
// round it, is no less than (r - q.max.z) * inv rounded the same way (rounding keeps the
// order); once that reaches the sweep's length, neither it nor anything further on is met.
// Moving -z, the boxes only in rows up to r end by r + 1 and are entered no earlier than
// (r + 1 - q.min.z) * inv; the walk's first row moves on past them, and what it keeps counts in
// its first row there as before.
PHYSICS_INLINE void trimFarRows(const SweepAxis& az, const Aabb& q, float length, int& r0, int& r1) {
  if (!az.neg) {
    while (r1 > r0 && (static_cast<float>(r1) - q.max.z) * az.inv >= length) --r1;
  } else {
    while (r0 < r1 && (static_cast<float>(r0 + 1) - q.min.z) * az.inv >= length) ++r0;
  }
}

// The times [ta, tb] (within [0, tEnd]) in which the swept box's z-extent meets the strip
// of rows [lower, upper). False when it never does.
PHYSICS_INLINE bool stripWindow(const SweepAxis& az, const Aabb& q, float tEnd, int lower, int upper, float& ta,
                        float& tb) {
  ta = 0;
  tb = tEnd;
  if (az.flat) return true;
  const float lo = static_cast<float>(lower), hi = static_cast<float>(upper);
  const float enter = az.neg ? (hi - q.min.z) * az.inv : (lo - q.max.z) * az.inv;
  const float leave = az.neg ? (lo - q.max.z) * az.inv : (hi - q.min.z) * az.inv;
  const float pad = slack(std::fabs(lo) + std::fabs(hi), std::fabs(q.min.z) + std::fabs(q.max.z)) * std::fabs(az.inv);
  ta = enter - pad > 0 ? enter - pad : 0;
  tb = leave + pad < tEnd ? leave + pad : tEnd;
  return ta <= tb;
}

// The first of n sorted keys that is not below v.
inline std::size_t firstFrom(const float* key, std::size_t n, float v) {
  std::size_t lo = 0;
  while (n > 0) {
    const std::size_t half = n / 2;
    const bool below = key[lo + half] < v;
    lo = below ? lo + half + 1 : lo;
    n = below ? n - half - 1 : half;
  }
  return lo;
}

// The order of a cell's sorted run: by min.z first (what the searches rely on), then the rest
// of the box so that identical boxes sit together, then creation serial.
inline bool sameBox(const Aabb& a, const Aabb& b) {
  return a.min.z == b.min.z && a.max.z == b.max.z && a.min.x == b.min.x && a.max.x == b.max.x &&
         a.min.y == b.min.y && a.max.y == b.max.y;
}
inline bool before(const Aabb& a, std::uint64_t sa, const Aabb& b, std::uint64_t sb) {
  if (a.min.z != b.min.z) return a.min.z < b.min.z;
  if (a.max.z != b.max.z) return a.max.z < b.max.z;
  if (a.min.x != b.min.x) return a.min.x < b.min.x;
  if (a.max.x != b.max.x) return a.max.x < b.max.x;
  if (a.min.y != b.min.y) return a.min.y < b.min.y;
  if (a.max.y != b.max.y) return a.max.y < b.max.y;
  return sa < sb;
}

}  // namespace cell_detail

template <class Visit>
void CellGrid::searchRectCell(CellView c, int x, int z, int x0, int z0, float zlo, float zhi, Visit& visit) const {
  using namespace cell_detail;
  const Bucket& b = sortedBucket(c.bucket);
  const GridEntry* e = b.entries.data();
  visitFirstInRect(e + b.shorts, c.size - b.shorts, x, z, x0, z0, visit);
  // A box meets (zlo, zhi) only if min.z < zhi and max.z > zlo, and max.z is at most
  // min.z + maxLen: everything else in the sorted run is out of reach along z.
  const float from = zlo - b.maxLen - slack(zlo, b.maxLen);
  const std::size_t i0 = firstFrom(b.keys.data(), b.shorts, from);
  const std::size_t i1 = firstFrom(b.keys.data(), b.shorts, zhi);
  if (i0 < i1) visitFirstInRect(e + i0, i1 - i0, x, z, x0, z0, visit);
}

// Why the early stops are exact: for a box ahead along +z the ray's entry can be no earlier
// than its z-slab entry (min.z - oz) * inv, computed here just as rayEntry() computes it, and
// that grows with min.z. Along -z the entry is no earlier than (max.z - oz) * inv, and max.z
// is at most min.z + maxLen, so (min.z + maxLen + slack - oz) * inv bounds it from below and
// grows as min.z falls. A box whose z-range holds oz can only be entered through an x or y
// face, so a ray straight along the lane skips those outright.
//
// Identical boxes sit together in creation order (a stack of units on one cell): they are hit
// alike, so one test says whether any of them can count, and the first one the visitor takes
// (hit at exactly its best distance) beats the younger rest. The visitor returns whether it
// took the entry in that sense. Runs never straddle a search bound, since those are on min.z.
template <class Visit>
void CellGrid::searchRayCell(CellView c, const RayProbe& ray, const float& best, Visit& visit) const {
  using namespace cell_detail;
  const Bucket& b = sortedBucket(c.bucket);
  const GridEntry* e = b.entries.data();
  for (std::size_t i = b.shorts; i < c.size; ++i) visit(e[i], true);
  const std::size_t n = b.shorts;
  if (n == 0 || !rayMayHit(ray, b.hull, best)) return;
  auto run = [&](std::size_t i, std::size_t end) PHYSICS_LAMBDA_INLINE {
    if (end - i > 1) {
      float t;
      if (!rayEntry(ray, e[i].box, t) || t > best) return;
    }
    for (std::size_t j = i; j < end; ++j)
      if (visit(e[j], true)) return;
  };
  const SweepAxis& az = ray.axis[2];
  const float oz = ray.origin.z;
  const float reach = b.maxLen + slack(oz, b.maxLen);
  auto ahead = [&](std::size_t i) {  // +z, from the first box at or past oz
    while (i < n) {
      const float tz = (e[i].box.min.z - oz) * az.inv;
      if (tz > best || tz > ray.length) return;
      const std::size_t end = b.runs[i].end;
      run(i, end);
      i = end;
    }
  };
  auto below = [&](std::size_t i) {  // -z, from the last box before index i downwards
    while (i > 0) {
      const float bound = (e[i - 1].box.min.z + reach - oz) * az.inv;
      if (bound > best || bound > ray.length) return;
      const std::size_t start = b.runs[i - 1].start;
      run(start, i);
      i = start;
    }
  };
  if ((ray.axis[0].flat & ray.axis[1].flat) && !az.flat) {  // one search each way
    if (!az.neg) ahead(firstFrom(b.keys.data(), n, oz));
    // Along -z the boxes ahead end at or below oz, so they start below oz - minLen.
    else below(firstFrom(b.keys.data(), n, oz - b.minLen + slack(oz, b.minLen)));
    return;
  }
  // Boxes whose z-range holds oz (and a few that end just short of it) first.
  const std::size_t straddle = firstFrom(b.keys.data(), n, oz - reach);
  const std::size_t k = firstFrom(b.keys.data(), n, oz);
  for (std::size_t i = straddle; i < k;) {
    const std::size_t end = b.runs[i].end;
    run(i, end);
    i = end;
  }
  if (az.flat) return;
  if (!az.neg) ahead(k);
  else below(straddle);
}

template <bool kMaySearch, class Visit>
void CellGrid::walkCells(int x0, int x1, int z0, int z1, float zlo, float zhi, Visit& visit) const {
  if (x1 < x0 || z1 < z0) return;
  const long long area = static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1);
  if (area <= 4 * kBlock && area <= static_cast<long long>(buckets_.size())) {
    // Small (the usual probe): the block check would cost more than it saves.
    if constexpr (FirstBlockVisitor<Visit>) {
      // A query's walk, when it lies wholly inside the dense index (nearly every one does):
      // each column's cells lie next to each other there, so it goes down them with no lookup
      // per cell. And it lists the non-empty cells first, without a branch: whether a cell is
      // empty is a coin toss on a sparse field, and a mispredicted test per cell cost more
      // than the rest of an empty cell's visit. The cells' loads then all start together, too.
      // (The contact pass walks the one or two cells of a box that is surely in them, where
      // the listing would only add work: it keeps the plain loop below.)
      const Window& w = window_;
      const unsigned dx = static_cast<unsigned>(x0 - w.x0), dz = static_cast<unsigned>(z0 - w.z0);
      const unsigned nx = static_cast<unsigned>(x1 - x0), nz = static_cast<unsigned>(z1 - z0);
      if (dx < w.w && w.w - dx > nx && dz < w.h && w.h - dz > nz) {
        const WindowCell* column = w.cells.data() + static_cast<std::size_t>(dx) * w.h + dz;
        // A cell on none of the visitor's layers is left off the list like an empty one. A
        // visitor taking every layer is never told no by a cell that holds anything, and its
        // walk leaves the layers alone (on a big field they are a cache line a column).
        const LayerMask* layers = w.layers.data() + static_cast<std::size_t>(dx) * w.h + dz;
        bool everyLayer = true;
        if constexpr (LayerVisitor<Visit>) everyLayer = visit.wantedLayers() == kAllLayers;
        auto listable = [&](unsigned i, auto readLayers) PHYSICS_LAMBDA_INLINE {
          if constexpr (LayerVisitor<Visit> && decltype(readLayers)::value)
            return (column[i].size != 0) & ((layers[i] & visit.wantedLayers()) != 0);
          else return column[i].size != 0;
        };
        if (area == 1) {  // a probe of one cell: nothing to list
          if (listable(0, std::true_type{}))
            visitRectCell<kMaySearch>(CellView{column->size, column->bucket, column->cols}, x0, z0, x0, z0, zlo, zhi,
                                      visit);
          return;
        }
        struct Listed {
          const WindowCell* cell;
          int x, z;
        };
        Listed listed[4 * kBlock];
        std::size_t n = 0;
        auto list = [&](auto readLayers) PHYSICS_LAMBDA_INLINE {
          for (int x = x0; x <= x1; ++x, column += w.h, layers += w.h)
            for (unsigned i = 0; i <= nz; ++i) {
              listed[n] = {column + i, x, z0 + static_cast<int>(i)};
              n += listable(i, readLayers);
            }
        };
        if (everyLayer) list(std::false_type{});
        else list(std::true_type{});
        // On a big field each cell's columns are a cache miss of their own. Asked for all at
        // once, they arrive together, instead of each waiting until the visits before it are
        // done. (The first two lines hold what the box tests and the answers' slots read.)
        for (std::size_t k = 0; k < n; ++k) {
          const WindowCell& c = *listed[k].cell;
          // A crowded cell is searched through its bucket instead: its sorted entries and keys
          // are found from the bucket's second and third lines.
          if (kMaySearch && c.size >= kSearchMin) cell_detail::fetchAhead(&buckets_[c.bucket].entries);
          else cell_detail::fetchAhead(c.cols);
        }
        for (std::size_t k = 0; k < n; ++k) {
          const WindowCell& c = *listed[k].cell;
          visitRectCell<kMaySearch>(CellView{c.size, c.bucket, c.cols}, listed[k].x, listed[k].z, x0, z0, zlo, zhi,
                                    visit);
        }
        return;
      }
    }
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const CellView c = cellFor(x, z, visit);
        if (c.size) visitRectCell<kMaySearch>(c, x, z, x0, z0, zlo, zhi, visit);
      }
    return;
  }
  if (area > static_cast<long long>(buckets_.size())) {
    // A query wider than the populated cells: cheaper to run down the cell list.
    for (const Bucket& b : buckets_)
      if (!b.empty() && meets(b, visit) && b.x >= x0 && b.x <= x1 && b.z >= z0 && b.z <= z1)
        visitRectCell<kMaySearch>(viewOf(b), b.x, b.z, x0, z0, zlo, zhi, visit);
    return;
  }
  for (int bz = z0 >> kBlockShift; bz <= z1 >> kBlockShift; ++bz)
    for (int bx = x0 >> kBlockShift; bx <= x1 >> kBlockShift; ++bx) {
      if (blockEmpty(bx, bz)) continue;
      const int cz0 = std::max(z0, bz << kBlockShift), cz1 = std::min(z1, (bz << kBlockShift) + kBlock - 1);
      const int cx0 = std::max(x0, bx << kBlockShift), cx1 = std::min(x1, (bx << kBlockShift) + kBlock - 1);
      for (int z = cz0; z <= cz1; ++z)
        for (int x = cx0; x <= cx1; ++x)
          if (const CellView c = cellFor(x, z, visit); c.size) visitRectCell<kMaySearch>(c, x, z, x0, z0, zlo, zhi, visit);
    }
}

template <bool kMaySearch, class Visit>
void CellGrid::walkRect(const Aabb& q, Visit&& visit) const {
  walkRectInline<kMaySearch>(q, visit);
}

template <bool kMaySearch, class Visit>
PHYSICS_INLINE void CellGrid::walkRectInline(const Aabb& q, Visit&& visit) const {
  if (nonEmpty_ == 0) return;
  refreshBounds();
  const Bounds& b = bounds_;
  int x0, x1, z0, z1;
  cell_detail::cellSpan(q.min.x, q.max.x, b.x0, b.x1, x0, x1);
  cell_detail::cellSpan(q.min.z, q.max.z, b.z0, b.z1, z0, z1);
  walkCells<kMaySearch>(x0, x1, z0, z1, q.min.z, q.max.z, visit);
}

// Clips the ray to the populated cells and finds the cell it is in when it gets there.
PHYSICS_INLINE bool CellGrid::startRay(const RayProbe& ray, cell_detail::RayAxis& x, cell_detail::RayAxis& z,
                               float& span) const {
  using namespace cell_detail;
  const Bounds& b = bounds_;
  const SweepAxis& ax = ray.axis[0];
  const SweepAxis& az = ray.axis[2];
  float t0 = 0, t1 = ray.length;
  if (!clipAxis(ax, ray.origin.x, b.x0, b.x1, t0, t1)) return false;
  if (!clipAxis(az, ray.origin.z, b.z0, b.z1, t0, t1)) return false;
  if (t0 > t1) return false;
  x = {0, ax.flat ? 0 : (ax.neg ? -1 : 1), ray.origin.x, ax.inv};
  z = {0, az.flat ? 0 : (az.neg ? -1 : 1), ray.origin.z, az.inv};
  if (x.step == 0) x.cell = floorCell(ray.origin.x, b.x0, b.x1);
  else seekCell(x, t0, b.x0 - 1, b.x1 + 1, ray.origin.x + ray.dir.x * t0);
  if (z.step == 0) z.cell = floorCell(ray.origin.z, b.z0, b.z1);
  else seekCell(z, t0, b.z0 - 1, b.z1 + 1, ray.origin.z + ray.dir.z * t0);
  span = (t1 - t0) * (std::fabs(ray.dir.x) + std::fabs(ray.dir.z));  // roughly, cells to cross
  return true;
}

// Into the next cell along the ray.
PHYSICS_INLINE bool CellGrid::stepCell(cell_detail::RayAxis& x, cell_detail::RayAxis& z, float best, float length) const {
  using namespace cell_detail;
  const float tx = x.leave(), tz = z.leave();
  const float next = tx < tz ? tx : tz;
  // A boundary whose time overflows is never reached, and nothing beyond it can be entered
  // at a finite distance either (its entry time overflows the same way).
  if (!(next < kInf) || best < next || next > length) return false;
  const Bounds& b = bounds_;
  if (tx <= tz) {
    x.cell += x.step;
    return x.step > 0 ? x.cell <= b.x1 : x.cell >= b.x0;
  }
  z.cell += z.step;
  return z.step > 0 ? z.cell <= b.z1 : z.cell >= b.z0;
}

// Out of an empty block in one go. The cell steps would have stopped at the same place,
// since every check they make uses the same times.
PHYSICS_INLINE bool CellGrid::hopBlock(cell_detail::RayAxis& x, cell_detail::RayAxis& z, float best, float length) const {
  using namespace cell_detail;
  const float txb = x.leaveOf(x.blockEnd()), tzb = z.leaveOf(z.blockEnd());
  const float next = txb < tzb ? txb : tzb;
  if (!(next < kInf) || best < next || next > length) return false;
  const Bounds& b = bounds_;
  if (txb <= tzb) {
    x.cell = x.blockEnd() + x.step;
    advanceCell(z, next, b.z0 - 1, b.z1 + 1);
    return x.step > 0 ? x.cell <= b.x1 : x.cell >= b.x0;
  }
  z.cell = z.blockEnd() + z.step;
  advanceCell(x, next, b.x0 - 1, b.x1 + 1);
  return z.step > 0 ? z.cell <= b.z1 : z.cell >= b.z0;
}

template <bool kMaySearch, class Visit>
PHYSICS_INLINE void CellGrid::walkRay(const RayProbe& ray, const float& best, Visit&& visit) const {
  if (nonEmpty_ == 0 || !ray.valid) return;
  refreshBounds();
  if constexpr (kMaySearch) walkRayCells<true>(ray, best, visit);
  else walkRayCellsInline<false>(ray, best, visit);
}

template <bool kMaySearch, class Visit>
void CellGrid::walkRayCells(const RayProbe& ray, const float& best, Visit& visit) const {
  walkRayCellsInline<kMaySearch>(ray, best, visit);
}

template <bool kMaySearch, class Visit>
PHYSICS_INLINE void CellGrid::walkRayCellsInline(const RayProbe& ray, const float& best, Visit& visit) const {
  auto visitCell = [&](int cx, int cz) PHYSICS_LAMBDA_INLINE {
    if constexpr (kMaySearch) {
      visitRayCell(cx, cz, ray, best, visit);
    } else {
      visitRayBlocks(cellFor(cx, cz, visit), visit);
    }
  };
  cell_detail::RayAxis x, z;
  float span;
  if (!startRay(ray, x, z, span)) return;
  if (x.step == 0 && z.step == 0) {  // straight up or down: one column
    visitCell(x.cell, z.cell);
    return;
  }
  const Bounds& b = bounds_;
  const bool hop = span > 2 * kBlock;  // only a walk crossing a few blocks gains from hopping
  int blockX = INT_MIN, blockZ = INT_MIN;
  bool blockIsEmpty = false;
  for (;;) {
    if (hop && ((x.cell >> kBlockShift) != blockX || (z.cell >> kBlockShift) != blockZ)) {
      blockX = x.cell >> kBlockShift;
      blockZ = z.cell >> kBlockShift;
      blockIsEmpty = blockEmpty(blockX, blockZ);
    }
    if (blockIsEmpty) {
      if (!hopBlock(x, z, best, ray.length)) return;
      continue;
    }
    if (x.cell >= b.x0 && x.cell <= b.x1 && z.cell >= b.z0 && z.cell <= b.z1) visitCell(x.cell, z.cell);
    if (!stepCell(x, z, best, ray.length)) return;
  }
}

// Rows r0..r1 of a sweep, each visited over the columns its time window can reach, kept
// within [cmin, cmax].
template <class Visit>
void CellGrid::walkSweepRows(const SweepProbe& s, float tEnd, int r0, int r1, int cmin, int cmax,
                             Visit& visit) const {
  using namespace cell_detail;
  for (int r = r0; r <= r1; ++r) {
    float ta, tb, xlo, xhi;
    if (!stripWindow(s.axis[2], s.start, tEnd, r, r + 1, ta, tb)) continue;
    sweptExtent(s.axis[0], s.dir.x, s.start.min.x, s.start.max.x, ta, tb, xlo, xhi);
    int c0, c1;
    cellSpan(xlo, xhi, cmin, cmax, c0, c1);
    for (int c = c0; c <= c1; ++c) visitCell(c, r, visit);
  }
}

// How long a sweep can still meet anything: up to its length, or until the box is wholly
// beyond the populated cells along some axis.
inline float CellGrid::sweepEnd(const SweepProbe& s) const {
  using namespace cell_detail;
  const Bounds& b = bounds_;
  float tEnd = s.length;
  auto pastBounds = [&](const SweepAxis& a, float qlo, float qhi, int lo, int hi) {
    if (a.flat) return;
    const float edge = box_math_detail::pick(a.neg, static_cast<float>(lo), static_cast<float>(hi + 1));
    const float trailing = box_math_detail::pick(a.neg, qhi, qlo);
    const float t = (edge - trailing) * a.inv + slack(edge, trailing) * std::fabs(a.inv);
    if (t < tEnd) tEnd = t;
  };
  pastBounds(s.axis[0], s.start.min.x, s.start.max.x, b.x0, b.x1);
  pastBounds(s.axis[2], s.start.min.z, s.start.max.z, b.z0, b.z1);
  return tEnd;
}

// A long diagonal sweep: its rows, one strip of blocks at a time, skipping empty blocks.
template <class Visit>
void CellGrid::walkLongDiagonal(const SweepProbe& s, float tEnd, int r0, int r1, Visit& visit) const {
  using namespace cell_detail;
  const Bounds& b = bounds_;
  for (int br = r0 >> kBlockShift; br <= r1 >> kBlockShift; ++br) {
    const int sr0 = std::max(r0, br << kBlockShift), sr1 = std::min(r1, (br << kBlockShift) + kBlock - 1);
    float ta, tb, xlo, xhi;
    if (!stripWindow(s.axis[2], s.start, tEnd, sr0, sr1 + 1, ta, tb)) continue;
    sweptExtent(s.axis[0], s.dir.x, s.start.min.x, s.start.max.x, ta, tb, xlo, xhi);
    int sc0, sc1;
    cellSpan(xlo, xhi, b.x0, b.x1, sc0, sc1);
    for (int bc = sc0 >> kBlockShift; bc <= sc1 >> kBlockShift; ++bc) {
      if (blockEmpty(bc, br)) continue;
      const int cmin = std::max(sc0, bc << kBlockShift), cmax = std::min(sc1, (bc << kBlockShift) + kBlock - 1);
      walkSweepRows(s, tEnd, sr0, sr1, cmin, cmax, visit);
    }
  }
}

template <bool kMaySearch, class Visit>
void CellGrid::walkSweep(const SweepProbe& s, Visit&& visit) const {
  using namespace cell_detail;
  if (nonEmpty_ == 0 || !s.valid) return;
  const SweepAxis& ax = s.axis[0];
  const SweepAxis& az = s.axis[2];
  const Aabb& q = s.start;
  if (ax.flat && az.flat) {  // not moving across the field: the start box's own cells
    walkRect<kMaySearch>(q, visit);
    return;
  }
  refreshBounds();
  const float tEnd = sweepEnd(s);
  if (!(tEnd >= 0)) return;
  const Bounds& b = bounds_;
  float zlo, zhi, xlo, xhi;
  sweptExtent(az, s.dir.z, q.min.z, q.max.z, 0.0f, tEnd, zlo, zhi);
  sweptExtent(ax, s.dir.x, q.min.x, q.max.x, 0.0f, tEnd, xlo, xhi);
  int r0, r1, c0, c1;
  cellSpan(zlo, zhi, b.z0, b.z1, r0, r1);
  cellSpan(xlo, xhi, b.x0, b.x1, c0, c1);
  if (ax.flat || az.flat) {  // along a lane or straight across: the swept cells are a rectangle
    if (!az.flat) trimFarRows(az, q, s.length, r0, r1);
    walkCells<kMaySearch>(c0, c1, r0, r1, zlo, zhi, visit);
    return;
  }
  // A diagonal's cells are not a rectangle, so an entry may turn up in cells that the
  // first-in-rectangle rule can't sort out: mark what has been seen instead.
  const std::uint32_t pass = beginMarks();
  auto once = [&](const GridEntry& e, bool) { visit(e, firstSight(e, pass)); };
  if (r1 - r0 < 2 * kBlock && c1 - c0 < 2 * kBlock) walkSweepRows(s, tEnd, r0, r1, b.x0, b.x1, once);
  else walkLongDiagonal(s, tEnd, r0, r1, once);
}

template <bool kMaySearch, class Visit>
PHYSICS_INLINE bool CellGrid::walkColumnSweep(const SweepProbe& s, Visit& visit) const {
  using namespace cell_detail;
  constexpr int kMostRows = 3;  // a cell's box cast a little way, with room for slack
  const Aabb& q = s.start;
  const SweepAxis& az = s.axis[2];
  if (!(s.axis[0].flat & s.axis[1].flat) || az.flat) return false;
  // A longer cast (one that surely covers more rows) is told no before any of the work below.
  if (!(s.length + (q.max.z - q.min.z) < static_cast<float>(kMostRows - 1))) return false;
  // The same cells place() would give: beyond the coordinate limits nothing is listed in a
  // cell, so clamping there only keeps the conversions safe.
  const int lim = static_cast<int>(kCoordLimit) + 1;
  const int x = floorCell(q.min.x, -lim, lim);
  if (belowCell(q.max.x, -lim, lim) > x) return false;  // wider than one column
  // The rows, as walkSweep works them out but over the whole length: the populated bounds
  // only ever trim empty cells off, so without them the walk meets the same entries.
  float zlo, zhi;
  sweptExtent(az, s.dir.z, q.min.z, q.max.z, 0.0f, s.length, zlo, zhi);
  const int r0 = floorCell(zlo, -lim, lim);
  const int r1 = std::max(belowCell(zhi, -lim, lim), r0);
  if (r1 - r0 >= kMostRows) return false;
  if (nonEmpty_ == 0) return true;
  // Each entry counts in its first row from r0 on, as in any rectangle walk of one column.
  for (int r = r0; r <= r1; ++r)
    if (const CellView c = cellFor(x, r, visit); c.size) visitRectCell<kMaySearch>(c, x, r, x, r0, zlo, zhi, visit);
  return true;
}

// ---- maintenance ----------------------------------------------------------------------

// The dense index points into bucket storage, which must survive the bucket list growing.
static_assert(std::is_nothrow_move_constructible_v<std::vector<GridEntry>>);

PHYSICS_INLINE bool CellGrid::cellsOf(const Aabb& b, CellRect& cells) {
  const float lim = kCoordLimit;
  const bool sane = b.min.x >= -lim && b.max.x <= lim && b.min.z >= -lim && b.max.z <= lim &&
                    b.min.x <= b.max.x && b.min.z <= b.max.z;
  if (!sane) return false;  // also catches NaN and infinite extents
  const int cellLim = static_cast<int>(kCoordLimit) + 1;
  cell_detail::cellSpan(b.min.x, b.max.x, -cellLim, cellLim, cells.x0, cells.x1);
  cell_detail::cellSpan(b.min.z, b.max.z, -cellLim, cellLim, cells.z0, cells.z1);
  return true;
}

PHYSICS_INLINE Placement CellGrid::place(const Aabb& b, CellRect& cells) {
  return cellsOf(b, cells) && cells.area() <= kMaxFootprint ? Placement::kCells : Placement::kOverflow;
}

PHYSICS_INLINE bool CellGrid::sameCells(const Aabb& b, const CellRect& c) {
  // Each cell span is floor(min) .. ceil(max) - 1, so the cells stay the same while min stays
  // in [x0, x0 + 1) and max in (x1, x1 + 1] on both axes. Cell coordinates are well inside the
  // range a float counts exactly, and a rectangle that place() gave lies within its sane limits.
  const float x0 = static_cast<float>(c.x0), x1 = static_cast<float>(c.x1);
  const float z0 = static_cast<float>(c.z0), z1 = static_cast<float>(c.z1);
  return (b.min.x >= x0) & (b.min.x < x0 + 1.0f) & (b.max.x > x1) & (b.max.x <= x1 + 1.0f) & (b.min.z >= z0) &
         (b.min.z < z0 + 1.0f) & (b.max.z > z1) & (b.max.z <= z1 + 1.0f) & (b.min.x <= b.max.x) &
         (b.min.z <= b.max.z);
}

PHYSICS_INLINE Placement CellGrid::placeFrom(const Aabb& b, const CellRect& old, const CellHints& h, CellRect& cells) {
  // The x half of sameCells(): the box still spans exactly the old columns. Those came from
  // place() for a sane box, so they lie within the limits and this x is sane too.
  const bool sameColumns =
      (b.min.x >= h.minX[0]) & (b.min.x < h.minX[1]) & (b.max.x > h.maxX[0]) & (b.max.x <= h.maxX[1]) & (b.min.x <= b.max.x);
  if (!sameColumns) return place(b, cells);
  const float lim = kCoordLimit;
  if (!(b.min.z >= -lim && b.max.z <= lim && b.min.z <= b.max.z)) return Placement::kOverflow;  // also NaN
  const int cellLim = static_cast<int>(kCoordLimit) + 1;
  cells.x0 = old.x0;
  cells.x1 = old.x1;
  cell_detail::cellSpan(b.min.z, b.max.z, -cellLim, cellLim, cells.z0, cells.z1);
  return cells.area() > kMaxFootprint ? Placement::kOverflow : Placement::kCells;
}

// The same arithmetic as sameCells(), done once when the cells are set.
inline void CellHints::cover(const CellRect& c) {
  const float x0 = static_cast<float>(c.x0), x1 = static_cast<float>(c.x1);
  const float z0 = static_cast<float>(c.z0), z1 = static_cast<float>(c.z1);
  minX[0] = x0;
  minX[1] = x0 + 1.0f;
  maxX[0] = x1;
  maxX[1] = x1 + 1.0f;
  minZ[0] = z0;
  minZ[1] = z0 + 1.0f;
  maxZ[0] = z1;
  maxZ[1] = z1 + 1.0f;
}

inline CellGrid::Bucket& CellGrid::bucketAt(int x, int z) {
  if (const std::uint32_t known = bucketIndex(x, z); known != CellTable::kNone) return buckets_[known];
  return newBucket(x, z);
}

// Kept out of line: bucketAt() is on every crossing, and nearly always finds its cell.
CellGrid::Bucket& CellGrid::newBucket(int x, int z) {
  const std::uint32_t fresh = static_cast<std::uint32_t>(buckets_.size());
  const std::uint32_t i = cells_.findOrAdd(x, z, fresh);
  if (i == fresh) {
    const std::uint32_t freshBlock = static_cast<std::uint32_t>(blockCounts_.size());
    const std::uint32_t block = blocks_.findOrAdd(x >> kBlockShift, z >> kBlockShift, freshBlock);
    if (block == freshBlock) blockCounts_.push_back(0);
    Bucket fresh;
    fresh.x = x;
    fresh.z = z;
    fresh.block = block;
    buckets_.push_back(std::move(fresh));
    coverInWindow(buckets_.back());
  }
  return buckets_[i];
}

// Puts a new cell in the dense index, growing the index (to twice what it needs, so growth
// stays rare) when the cell is outside it and the result still fits the cap.
inline void CellGrid::coverInWindow(const Bucket& b) {
  if (window_.find(b.x, b.z)) {  // already covered
    syncWindow(b);
    return;
  }
  const bool empty = window_.w == 0;
  const long long x0 = empty ? b.x : std::min<long long>(window_.x0, b.x);
  const long long z0 = empty ? b.z : std::min<long long>(window_.z0, b.z);
  // In long long before adding: int + unsigned would wrap for a window left of (or below) 0,
  // and the index would stop growing there.
  const long long x1 = empty ? b.x : std::max(static_cast<long long>(window_.x0) + window_.w - 1, static_cast<long long>(b.x));
  const long long z1 = empty ? b.z : std::max(static_cast<long long>(window_.z0) + window_.h - 1, static_cast<long long>(b.z));
  const long long w = x1 - x0 + 1, h = z1 - z0 + 1;
  // A quarter more each way keeps growth rare without an index mostly of padding (a lane one
  // cell wide would otherwise be indexed 33 cells wide).
  const long long padW = std::max(4LL, w / 4), padH = std::max(4LL, h / 4);
  if ((w + 2 * padW) * (h + 2 * padH) > kMaxWindow) {
    ++outsideWindow_;
    return;
  }
  rebuildWindow(static_cast<int>(x0 - padW), static_cast<int>(z0 - padH), w + 2 * padW, h + 2 * padH);
}

inline void CellGrid::rebuildWindow(int x0, int z0, long long w, long long h) {
  window_.x0 = x0;
  window_.z0 = z0;
  window_.w = static_cast<unsigned>(w);
  window_.h = static_cast<unsigned>(h);
  window_.cells.assign(static_cast<std::size_t>(w * h), WindowCell{});
  window_.layers.assign(static_cast<std::size_t>(w * h), 0u);
  outsideWindow_ = 0;
  for (const Bucket& b : buckets_) {
    if (window_.find(b.x, b.z)) syncWindow(b);
    else ++outsideWindow_;
  }
}

inline void CellGrid::becameNonEmpty(const Bucket& b) {
  ++nonEmpty_;
  ++blockCounts_[b.block];
}

inline void CellGrid::becameEmpty(const Bucket& b) {
  --nonEmpty_;
  --blockCounts_[b.block];
  if (b.x == bounds_.x0 || b.x == bounds_.x1 || b.z == bounds_.z0 || b.z == bounds_.z1) boundsStale_ = true;
}

// Empty cells keep their bucket (and its capacity) for the next unit walking in, but a world
// whose colliders wander far away would pile them up, so they are dropped now and then.
inline void CellGrid::compact() {
  std::vector<Bucket> kept;
  kept.reserve(nonEmpty_);
  for (Bucket& b : buckets_)
    if (!b.empty()) kept.push_back(std::move(b));
  buckets_.clear();
  cells_.clear();
  blocks_.clear();
  blockCounts_.clear();
  window_ = {};
  outsideWindow_ = 0;
  for (Bucket& b : kept) {
    Bucket& fresh = bucketAt(b.x, b.z);
    fresh.entries = std::move(b.entries);
    fresh.cols = std::move(b.cols);
    fresh.ids = std::move(b.ids);
    fresh.shorts = b.shorts;
    fresh.layers = b.layers;
    fresh.stale = true;
    syncWindow(fresh);
    ++blockCounts_[fresh.block];
  }
}

// In a crowded cell, changes don't keep the order or the bounds up: they only mark the cell
// stale, and its next search brings it up to date. A frame moves many colliders and then
// queries a few cells, so a crowded cell is sorted once per frame at most. An ordinary cell
// keeps creation order as it changes, which costs a short shift now and then (a handful of
// entries) and spares every query that reads it a sort.
inline std::uint32_t CellGrid::Bucket::add(const GridEntry& e, const std::vector<std::uint64_t>& serialOf) {
  layers |= 1u << e.layer;
  if (size() + 1 < kSearchMin) return addInOrder(e, serialOf[e.index]);
  return addCrowded(e, serialOf);
}

// Out of line, so the ordinary cell's add (nearly every crossing) does not carry this part's
// setup with it.
std::uint32_t CellGrid::Bucket::addCrowded(const GridEntry& e, const std::vector<std::uint64_t>& serialOf) {
  if (size() + 1 == kSearchMin) {  // the cell fills up: from now on it is searched
    entries.clear();
    for (std::size_t i = 0; i < size(); ++i) entries.push_back(columnEntry(cols.data(), i));
    entries.push_back(e);
    ids.push_back(e.index);
    becomeCrowded();
    return static_cast<std::uint32_t>(find(e.index));
  }
  const bool isShort = e.box.max.z - e.box.min.z <= kLongZ;
  std::uint32_t at = static_cast<std::uint32_t>(entries.size());
  if (isShort && shorts < entries.size()) {  // ahead of the long ones
    at = shorts;
    entries.insert(entries.begin() + shorts, e);
    ids.insert(ids.begin() + shorts, e.index);
  } else {
    entries.push_back(e);
    ids.push_back(e.index);
  }
  shorts += isShort;
  stale = true;
  return at;
}

inline void CellGrid::Bucket::removeAt(std::size_t i, const std::vector<std::uint64_t>& serialOf) {
  if (ordinary()) {
    eraseInOrder(i);
    return;
  }
  removeCrowded(i, serialOf);
}

void CellGrid::Bucket::removeCrowded(std::size_t i, const std::vector<std::uint64_t>& serialOf) {
  if (i < shorts) {  // the last short fills the gap, the last long fills its place
    entries[i] = entries[shorts - 1];
    ids[i] = ids[shorts - 1];
    i = --shorts;
  }
  entries[i] = entries.back();
  entries.pop_back();
  ids[i] = ids.back();
  ids.pop_back();
  stale = true;
  if (ordinary()) becomeOrdinary(serialOf);
}

inline void CellGrid::Bucket::update(std::size_t i, const GridEntry& e, const std::vector<std::uint64_t>& serialOf,
                                     bool boxOnly) {
  if (ordinary()) {  // the place in creation order stays: only the columns change
    // A unit walking rewrites only its extents: the first two of the block's cache lines.
    ColBlock& b = cols[i / ColBlock::kLanes];
    if (boxOnly) {
      b.putExtents(static_cast<int>(i % ColBlock::kLanes), e.box);
      return;
    }
    b.putBox(static_cast<int>(i % ColBlock::kLanes), e);
    layers = columnLayers();  // the layer may have changed: the old one may be gone
    return;
  }
  layers |= 1u << e.layer;
  const bool isShort = e.box.max.z - e.box.min.z <= kLongZ;
  if (isShort != (i < shorts)) {
    removeAt(i, serialOf);
    add(e, serialOf);
    return;
  }
  // Field by field: copying a freshly built entry whole stalls on its half-written bytes.
  GridEntry& g = entries[i];
  g.box = e.box;
  g.layer = e.layer;
  g.trigger = e.trigger;
  stale = true;
}

inline void CellGrid::Bucket::updateBox(std::size_t i, const Aabb& box, const std::vector<std::uint64_t>& serialOf) {
  if (ordinary()) {
    cols[i / ColBlock::kLanes].putExtents(static_cast<int>(i % ColBlock::kLanes), box);
    return;
  }
  GridEntry e = entries[i];
  e.box = box;
  update(i, e, serialOf);
}

PHYSICS_INLINE std::uint32_t CellGrid::Bucket::addInOrder(const GridEntry& e, std::uint64_t serial) {
  constexpr std::size_t kLanes = ColBlock::kLanes;
  const std::size_t n = size();
  // Blocks are kept when the cell empties out again (see eraseInOrder()), so a unit walking
  // in usually finds its lane's block there already and nothing is zeroed.
  // (Told by where the entry's block would be, which spares a division by the block's size.)
  if (cols.begin() + static_cast<std::ptrdiff_t>(n / kLanes) == cols.end()) cols.emplace_back();
  // A new collider is the youngest and goes last; one walking in from the next cell usually
  // goes near the end too. The younger entries move up a place as the search passes them, and
  // the ids with them: a handful of entries, cheaper moved one by one than through a vector
  // insert's library copy. The lane is stepped along rather than worked out from the place
  // each time, which would cost as much again as the copy.
  ids.push_back(e.index);
  std::uint32_t* id = ids.data();
  std::size_t at = n;
  ColBlock* to = cols.data() + n / kLanes;
  int lane = static_cast<int>(n % kLanes);
  while (at > 0) {
    ColBlock* from = lane == 0 ? to - 1 : to;
    const int fromLane = (lane + kLanes - 1) % kLanes;
    if (!(from->serial[fromLane] > serial)) break;
    to->copyLane(lane, *from, fromLane);
    id[at] = id[at - 1];
    to = from;
    lane = fromLane;
    --at;
  }
  id[at] = e.index;
  to->put(lane, e, serial);
  return static_cast<std::uint32_t>(at);
}

inline void CellGrid::Bucket::eraseInOrder(std::size_t i) {
  constexpr std::size_t kLanes = ColBlock::kLanes;
  const std::size_t n = size() - 1;
  std::uint32_t* id = ids.data();
  // Stepping lane by lane, as addInOrder() does.
  ColBlock* to = cols.data() + i / kLanes;
  int lane = static_cast<int>(i % kLanes);
  for (std::size_t j = i; j < n; ++j) {
    ColBlock* from = lane == kLanes - 1 ? to + 1 : to;
    const int fromLane = (lane + 1) % kLanes;
    to->copyLane(lane, *from, fromLane);
    id[j] = id[j + 1];
    to = from;
    lane = fromLane;
  }
  ids.pop_back();
  // The blocks past the last entry stay: their lanes hold old boxes that no scan reports (a
  // cell's size says how many lanes are its own), and the next add reuses them. Only the
  // layer bit of the lane given up is cleared, so that columnLayers() can take whole blocks.
  cols[n / kLanes].layerBit[n % kLanes] = 0;
  layers = columnLayers();
}

// Searches want the short entries first; their order along the lane is left to the next search.
inline void CellGrid::Bucket::becomeCrowded() {
  const auto longs = std::stable_partition(entries.begin(), entries.end(),
                                           [](const GridEntry& g) { return g.box.max.z - g.box.min.z <= kLongZ; });
  shorts = static_cast<std::uint32_t>(longs - entries.begin());
  for (std::size_t i = 0; i < entries.size(); ++i) ids[i] = entries[i].index;
  stale = true;
}

inline void CellGrid::Bucket::becomeOrdinary(const std::vector<std::uint64_t>& serialOf) {
  constexpr std::size_t kLanes = ColBlock::kLanes;
  std::sort(entries.begin(), entries.end(),
            [&](const GridEntry& a, const GridEntry& b) { return serialOf[a.index] < serialOf[b.index]; });
  cols.resize((entries.size() + kLanes - 1) / kLanes);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ids[i] = entries[i].index;
    cols[i / kLanes].put(static_cast<int>(i % kLanes), entries[i], serialOf[entries[i].index]);
  }
  // The last block's spare lanes may hold layers from before the cell filled up.
  for (std::size_t i = entries.size(); i < cols.size() * kLanes; ++i) cols[i / kLanes].layerBit[i % kLanes] = 0;
  entries.clear();
  layers = columnLayers();  // exact again, now that there are few enough to look at
}

// Serials are looked up per collider slot rather than kept per entry, so moves and
// removals carry nothing extra around.
inline void CellGrid::Bucket::prepare(const std::vector<std::uint64_t>& serialOf, std::vector<std::uint32_t>& order,
                                      std::vector<GridEntry>& spareEntries) {
  auto goesBefore = [&](const GridEntry& a, const GridEntry& b) {
    return cell_detail::before(a.box, serialOf[a.index], b.box, serialOf[b.index]);
  };
  stale = false;
  if (shorts == 0) return;
  hull = entries[0].box;
  minLen = maxLen = hull.max.z - hull.min.z;
  bool ordered = true;
  for (std::uint32_t i = 1; i < shorts; ++i) {
    const Aabb& b = entries[i].box;
    const float len = b.max.z - b.min.z;
    minLen = std::min(minLen, len);
    maxLen = std::max(maxLen, len);
    hull.min = {std::min(hull.min.x, b.min.x), std::min(hull.min.y, b.min.y), std::min(hull.min.z, b.min.z)};
    hull.max = {std::max(hull.max.x, b.max.x), std::max(hull.max.y, b.max.y), std::max(hull.max.z, b.max.z)};
    ordered = ordered && !goesBefore(entries[i], entries[i - 1]);
  }
  if (!ordered) sortShorts(serialOf, order, spareEntries);
  keys.resize(shorts);
  runs.resize(shorts);
  for (std::uint32_t i = 0; i < shorts; ++i) {
    keys[i] = entries[i].box.min.z;
    runs[i].start = i > 0 && cell_detail::sameBox(entries[i].box, entries[i - 1].box) ? runs[i - 1].start : i;
  }
  for (std::uint32_t i = shorts; i-- > 0;)
    runs[i].end = i + 1 < shorts && runs[i + 1].start == runs[i].start ? runs[i + 1].end : i + 1;
}

inline void CellGrid::Bucket::sortShorts(const std::vector<std::uint64_t>& serialOf, std::vector<std::uint32_t>& order,
                                     std::vector<GridEntry>& spareEntries) {
  auto goesBefore = [&](const GridEntry& a, const GridEntry& b) {
    return cell_detail::before(a.box, serialOf[a.index], b.box, serialOf[b.index]);
  };
  // Usually a few neighbours swapped places: an insertion sort in place, while it stays cheap.
  std::size_t budget = 4 * static_cast<std::size_t>(shorts);
  std::uint32_t done = 1;
  for (; done < shorts && budget > 0; ++done) {
    if (!goesBefore(entries[done], entries[done - 1])) continue;
    const GridEntry e = entries[done];
    std::uint32_t j = done;
    for (; j > 0 && goesBefore(e, entries[j - 1]); --j, budget -= budget > 0) {
      entries[j] = entries[j - 1];
      ids[j] = ids[j - 1];
    }
    entries[j] = e;
    ids[j] = e.index;
  }
  if (done == shorts) return;
  order.resize(shorts);
  for (std::uint32_t i = 0; i < shorts; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return goesBefore(entries[a], entries[b]); });
  spareEntries.assign(entries.begin(), entries.begin() + shorts);
  for (std::uint32_t i = 0; i < shorts; ++i) {
    entries[i] = spareEntries[order[i]];
    ids[i] = entries[i].index;
  }
}

// Searches need the run in order; the order is derived state, so a const query may restore it.
inline const CellGrid::Bucket& CellGrid::sortedBucket(std::uint32_t i) const {
  Bucket& b = const_cast<Bucket&>(buckets_[i]);
  if (b.stale) b.prepare(serialOf_, sortOrder_, sortEntries_);
  return b;
}

inline void CellGrid::insert(const CellRect& r, const GridEntry& e, std::uint64_t serial, CellHints& hints) {
  const bool wasEmpty = nonEmpty_ == 0;
  if (e.index >= marks_.size()) growPerSlot(e.index);
  serialOf_[e.index] = serial;
  hints.cover(r);
  unsigned n = 0;
  for (int z = r.z0; z <= r.z1; ++z)
    for (int x = r.x0; x <= r.x1; ++x, ++n) {
      std::uint32_t bucket;
      const std::uint32_t at = addTo(x, z, e, bucket);
      if (n < 2) {
        hints.at[n] = at;
        hints.bucket[n] = bucket;
      }
    }
  growBounds(r, wasEmpty);
}

void CellGrid::growPerSlot(std::uint32_t index) {
  marks_.resize(index + 1, 0u);
  serialOf_.resize(index + 1, 0);
}

inline std::uint32_t CellGrid::addTo(int x, int z, const GridEntry& e, std::uint32_t& bucket) {
  Bucket& b = bucketAt(x, z);
  if (b.empty()) becameNonEmpty(b);
  const std::uint32_t at = b.add(e, serialOf_);
  crowded_ += b.size() == kSearchMin;
  bucket = indexOf(b);
  syncWindow(b, bucket);
  return at;
}

inline void CellGrid::growBounds(const CellRect& r, bool wasEmpty) {
  if (boundsStale_) return;
  if (wasEmpty) {
    bounds_ = {r.x0, r.x1, r.z0, r.z1};
    return;
  }
  bounds_.x0 = std::min(bounds_.x0, r.x0);
  bounds_.x1 = std::max(bounds_.x1, r.x1);
  bounds_.z0 = std::min(bounds_.z0, r.z0);
  bounds_.z1 = std::max(bounds_.z1, r.z1);
}

inline void CellGrid::removeFrom(Bucket& b, std::uint32_t index, std::uint32_t& hint) {
  const std::size_t i = b.find(index, hint);
  if (i == b.ids.size()) return;
  b.removeAt(i, serialOf_);
  crowded_ -= b.size() + 1 == kSearchMin;
  syncWindow(b);
  if (b.empty()) becameEmpty(b);
}

inline void CellGrid::compactIfSparse() {
  if (sparse(buckets_.size(), nonEmpty_)) compact();
}

PHYSICS_INLINE void CellGrid::move(const CellRect& from, const CellRect& to, const GridEntry& e, CellHints& hints,
                                   bool boxOnly) {
  if ((from.x0 == from.x1) & (to.x0 == to.x1) & (from.x0 == to.x0)) moveAlongColumn(from, to, e, hints, boxOnly);
  else moveAcross(from, to, e, hints, boxOnly);
}

PHYSICS_INLINE void CellGrid::leaveCell(int x, int z, long long o, const std::uint32_t (&oldBucket)[2],
                                        std::uint32_t (&oldAt)[2], std::uint32_t index) {
  std::uint32_t spare = 0;
  removeFrom(o < 2 ? hintedBucket(x, z, oldBucket[o]) : bucketAt(x, z), index, o < 2 ? oldAt[o] : spare);
}

PHYSICS_INLINE void CellGrid::stayInCell(int x, int z, long long o, const std::uint32_t (&oldBucket)[2],
                                         std::uint32_t (&oldAt)[2], const GridEntry& e, bool boxOnly,
                                         std::uint32_t& at, std::uint32_t& bucket) {
  std::uint32_t spare = 0;
  Bucket& b = o < 2 ? hintedBucket(x, z, oldBucket[o]) : bucketAt(x, z);
  const std::size_t i = b.find(e.index, o < 2 ? oldAt[o] : spare);
  at = static_cast<std::uint32_t>(i);
  bucket = indexOf(b);
  // Same size, same storage: the dense index stays right but for the layers.
  if (i == b.ids.size()) return;
  if (boxOnly) {
    b.updateBox(i, e.box, serialOf_);
    return;
  }
  b.update(i, e, serialOf_);
  syncWindow(b, bucket);  // the cell's layers may have changed
}

inline void CellGrid::moveAcross(const CellRect& from, const CellRect& to, const GridEntry& e, CellHints& hints,
                                 bool boxOnly) {
  auto inside = [](const CellRect& r, int x, int z) { return x >= r.x0 && x <= r.x1 && z >= r.z0 && z <= r.z1; };
  // The old hints belong to the old cells by their place in the old rectangle's order. A unit
  // crossing into the next row usually keeps one of its cells and leaves or joins one, and
  // the hints lead straight to the buckets of the cells it had.
  CellHints old = hints;
  auto oldPlace = [&](int x, int z) {
    return static_cast<long long>(z - from.z0) * (from.x1 - from.x0 + 1) + (x - from.x0);
  };
  for (int z = from.z0; z <= from.z1; ++z)
    for (int x = from.x0; x <= from.x1; ++x) {
      if (inside(to, x, z)) continue;
      leaveCell(x, z, oldPlace(x, z), old.bucket, old.at, e.index);
    }
  compactIfSparse();  // may renumber the buckets: the hinted lookups below check coordinates
  const bool wasEmpty = nonEmpty_ == 0;
  hints.cover(to);
  unsigned n = 0;
  for (int z = to.z0; z <= to.z1; ++z)
    for (int x = to.x0; x <= to.x1; ++x, ++n) {
      std::uint32_t at, bucket;
      if (inside(from, x, z)) stayInCell(x, z, oldPlace(x, z), old.bucket, old.at, e, boxOnly, at, bucket);
      else at = addTo(x, z, e, bucket);
      if (n < 2) {
        hints.at[n] = at;
        hints.bucket[n] = bucket;
      }
    }
  growBounds(to, wasEmpty);
}

// move() for a box one cell wide that stays in its column: a unit or a shot going along its
// lane. The same steps in the same order, without working out which column each cell is in.
// Inline in the physics world's crossing step, its one caller: a crossing along the lane (a
// few dozen a frame) then pays for one call's setup rather than two.
PHYSICS_INLINE void CellGrid::moveAlongColumn(const CellRect& from, const CellRect& to, const GridEntry& e,
                                              CellHints& hints, bool boxOnly) {
  const int x = from.x0;
  std::uint32_t oldAt[2] = {hints.at[0], hints.at[1]};
  const std::uint32_t oldBucket[2] = {hints.bucket[0], hints.bucket[1]};
  for (int z = from.z0; z <= from.z1; ++z) {
    if (z >= to.z0 && z <= to.z1) continue;
    leaveCell(x, z, z - from.z0, oldBucket, oldAt, e.index);
  }
  compactIfSparse();  // may renumber the buckets: the hinted lookups below check coordinates
  const bool wasEmpty = nonEmpty_ == 0;
  hints.cover(to);
  for (int z = to.z0; z <= to.z1; ++z) {
    const int n = z - to.z0;
    std::uint32_t at, bucket;
    if (z >= from.z0 && z <= from.z1) stayInCell(x, z, z - from.z0, oldBucket, oldAt, e, boxOnly, at, bucket);
    else at = addTo(x, z, e, bucket);
    if (n < 2) {
      hints.at[n] = at;
      hints.bucket[n] = bucket;
    }
  }
  growBounds(to, wasEmpty);
}

// Everything is checked before anything changes, so a crossing this does not cover is left
// whole to the general steps. Each end of the box moves at most one row, so the new rows are
// read off the bounds the hints keep (exact: they are small whole numbers as floats), and the
// crossing leaves at most one cell, joins at most one and stays in the rest. Every cell is
// read in the dense index, and each entry's lane through its hints, as moveInPlace() reads
// them. It leaves, updates and joins as move() would, and skips only what cannot
// change anything here: the cell lookups, the compaction check when no cell empties (only a
// cell emptying can make the grid sparse; when it would, a compaction renumbers the buckets,
// and that crossing is left to move()), and the bounds when no cell is joined.
PHYSICS_INLINE bool CellGrid::crossAlongColumn(CellRect& cells, const GridEntry& e, CellHints& hints) {
  constexpr std::size_t kLanes = ColBlock::kLanes;
  const Aabb& b = e.box;
  const CellHints& h = hints;
  // The cells it had are read in the dense index, as moveInPlace() reads them, and their
  // buckets only where they change: the one it leaves. A crowded cell (a lane packed solid) is
  // left to move() before anything else is worked out, so that its crossings pay next to
  // nothing for this way they never take.
  const unsigned hx = static_cast<unsigned>(cells.x0 - window_.x0), hz = static_cast<unsigned>(cells.z0 - window_.z0);
  if (!((hx < window_.w) & (hz < window_.h))) return false;
  const WindowCell* const hadCells = window_.cells.data() + (static_cast<std::size_t>(hx) * window_.h + hz);
  if (hadCells[0].size >= kSearchMin) return false;
  Bucket* const buckets = buckets_.data();
  const std::size_t bucketCount = buckets_.size();
  const float lim = kCoordLimit;
  // The x half of placeFrom() for a box one column wide, the sanity of z, and each end of the
  // box within a row of where it was. As in CellHints::covers(), min never lies above max in a
  // box the grid lists (a centre less and plus half extents of 0 or more), and a NaN fails
  // the first comparison it is in, so placeFrom()'s tests of that are not repeated here.
  const bool sameColumn = (cells.x0 == cells.x1) & (b.min.x >= h.minX[0]) & (b.min.x < h.minX[1]) &
                          (b.max.x > h.maxX[0]) & (b.max.x <= h.maxX[1]);
  const bool sane = (b.min.z >= -lim) & (b.max.z <= lim);
  const bool near = (b.min.z >= h.minZ[0] - 1.0f) & (b.min.z < h.minZ[1] + 1.0f) & (b.max.z > h.maxZ[0] - 1.0f) &
                    (b.max.z <= h.maxZ[1] + 1.0f);
  if (!(sameColumn & sane & near)) return false;
  // floor(min.z) and ceil(max.z) - 1, as steps from the old rows.
  const int d0 = static_cast<int>(b.min.z >= h.minZ[1]) - static_cast<int>(b.min.z < h.minZ[0]);
  const int d1 = static_cast<int>(b.max.z > h.maxZ[1]) - static_cast<int>(b.max.z <= h.maxZ[0]);
  const int x = cells.x0, from0 = cells.z0, from1 = cells.z1;
  const int z0 = from0 + d0, z1 = from1 + d1;
  // One or two cells before and after (a flat box on a row's edge is left to place()), and not
  // the same ones: that is refresh()'s work. Both spans as unsigned, so that one test each
  // also turns away a new span that came out backwards.
  const unsigned oldSpan = static_cast<unsigned>(from1 - from0), newSpan = static_cast<unsigned>(z1 - z0);
  if (((oldSpan | newSpan) > 1) | ((d0 == 0) & (d1 == 0))) return false;
  const unsigned had = oldSpan + 1, has = newSpan + 1;
  // The old cell given up and the new one joined, by place in their rectangles (2: none). The
  // other cells are kept: old place o is new place o - d0. With both spans at most one and
  // each end a row at most, the box either grows a row, shrinks a row or moves a row, so the
  // cells it had, less the one left, plus the one joined, are the cells it has.
  const unsigned left = d0 == 1 ? 0u : d1 == -1 ? had - 1 : 2u;
  const unsigned joins = d0 == -1 ? 0u : d1 == 1 ? has - 1 : 2u;

  std::uint32_t bucketOf[2] = {0, 0};
  ColBlock* colsOf[2] = {nullptr, nullptr};  // the buckets' own columns, as the index names them
  std::uint32_t lane[2] = {0, 0};
  for (unsigned o = 0; o < had; ++o) {
    if (hz + o >= window_.h) return false;
    const WindowCell& c = hadCells[o];
    const std::size_t size = c.size;
    // A cell it is listed in holds one entry at least (and so has a bucket).
    if ((size == 0) | (size >= kSearchMin)) return false;
    ColBlock* const cols = const_cast<ColBlock*>(c.cols);
    // Cells churn (shots and units of every age come and go), so the lane the hint names is
    // often a few places off: the lanes are scanned then, as findNear() scans the ids, but in
    // the columns (an ordinary cell's slots, in the same order), a whole block at a time: the
    // block the hint named is the one just read, where the ids would be two lines away (the
    // bucket's and their own), and the scan runs a block, not an entry, per step. The lanes
    // past the cell's last entry may still name colliders gone from it, this one among them.
    // A block's matches are a bit per lane; its lane, or a place past every cell's end when it
    // has none (the top bit stands in), is taken by a minimum, not a branch.
    std::size_t at = h.at[o];
    if (!(at < size && cols[at / kLanes].index[at % kLanes] == e.index)) {
      at = size;
      for (std::size_t k = 0; k * kLanes < size; ++k) {
        unsigned bits = 0x80000000u;
        for (std::size_t l = 0; l < kLanes; ++l) bits |= static_cast<unsigned>(cols[k].index[l] == e.index) << l;
        const std::size_t j = k * kLanes + static_cast<std::size_t>(std::countr_zero(bits));
        at = j < at ? j : at;
      }
      if (at == size) return false;
    }
    bucketOf[o] = c.bucket;
    colsOf[o] = cols;
    lane[o] = static_cast<std::uint32_t>(at);
  }
  WindowCell* joinedCell = nullptr;  // the dense index's, kept in step as syncWindow() would
  if (joins < 2) {
    joinedCell = window_.find(x, z0 + static_cast<int>(joins));
    // It stays ordinary with the entry added, so the add is the plain one.
    if (!joinedCell || joinedCell->bucket == CellTable::kNone || joinedCell->size + 1 >= kSearchMin) return false;
  }
  if (left < 2 && hadCells[left].size == 1 && sparse(bucketCount, nonEmpty_ - 1)) return false;

  if (left < 2) {
    Bucket& c = buckets[bucketOf[left]];
    c.eraseInOrder(lane[left]);
    // What syncWindow() writes, into the dense index's cell already found: the size and the
    // layers change, the columns and the bucket stay.
    const std::size_t at = static_cast<std::size_t>(hadCells - window_.cells.data()) + left;
    window_.cells[at].size = static_cast<std::uint32_t>(c.size());
    window_.layers[at] = c.layers;
    if (c.empty()) becameEmpty(c);
  }
  for (unsigned o = 0; o < had; ++o) {
    if (o == left) continue;
    const unsigned n = o - static_cast<unsigned>(d0);
    colsOf[o][lane[o] / kLanes].putExtents(static_cast<int>(lane[o] % kLanes), b);
    hints.at[n] = lane[o];
    hints.bucket[n] = bucketOf[o];
  }
  hints.coverRows(z0, z1);
  cells.z0 = z0;
  cells.z1 = z1;
  if (joins < 2) {
    const bool wasEmpty = nonEmpty_ == 0;
    const std::uint32_t joined = joinedCell->bucket;
    Bucket& c = buckets[joined];
    if (c.empty()) becameNonEmpty(c);
    c.layers |= 1u << e.layer;
    hints.at[joins] = c.addInOrder(e, serialOf_[e.index]);
    hints.bucket[joins] = joined;
    *joinedCell = {columnsOf(c), static_cast<std::uint32_t>(c.size()), joined};
    window_.layers[static_cast<std::size_t>(joinedCell - window_.cells.data())] = c.layers;
    growBounds(cells, wasEmpty);
  }
  return true;
}

inline void CellGrid::erase(const CellRect& r, std::uint32_t index, CellHints& hints) {
  unsigned n = 0;
  for (int z = r.z0; z <= r.z1; ++z)
    for (int x = r.x0; x <= r.x1; ++x, ++n) {
      std::uint32_t spare = 0;
      removeFrom(n < 2 ? hintedBucket(x, z, hints.bucket[n]) : bucketAt(x, z), index, n < 2 ? hints.at[n] : spare);
    }
  compactIfSparse();
}

PHYSICS_INLINE void CellGrid::refresh(const CellRect& r, const GridEntry& e, CellHints& hints, bool boxOnly) {
  hints.cover(r);
  unsigned n = 0;
  for (int z = r.z0; z <= r.z1; ++z)
    for (int x = r.x0; x <= r.x1; ++x, ++n) {
      Bucket& b = n < 2 ? hintedBucket(x, z, hints.bucket[n]) : bucketAt(x, z);
      if (n < 2) hints.bucket[n] = indexOf(b);
      std::uint32_t spare = 0;
      const std::size_t i = b.find(e.index, n < 2 ? hints.at[n] : spare);
      if (i == b.ids.size()) continue;
      b.update(i, e, serialOf_, boxOnly);  // same size, same storage: only the layers may change
      if (!boxOnly) syncWindow(b);
    }
}

// The cells are found in the dense index, which keeps each cell's columns and size side by side,
// four cells to a cache line and a lane's cells next to each other, rather than in their
// buckets, a cache line each: the index is what every query along the lanes reads too, so it is
// usually at hand. Its cells are kept in step with their buckets (the queries scan the columns
// it names), so a lane found through it is the bucket's own. The checks read the cache line of
// the block of columns the write goes to anyway.
PHYSICS_INLINE bool CellGrid::moveInPlace(const CellRect& r, std::uint32_t index, const Aabb& box, CellHints& hints) {
  const int steps = r.x1 - r.x0 + r.z1 - r.z0;  // 0 for one cell, 1 for two side by side
  if (steps > 1) return false;
  // A copy, which the lane writes cannot touch: the caller has the box in registers still,
  // where the extents would otherwise be read back from memory after each write.
  const Aabb extents = box;
  // The first cell, then for a box on two the next row along its column (the next place in
  // the index) or the next column along its row (a column's height on).
  const unsigned w = window_.w, h = window_.h;
  const unsigned dx = static_cast<unsigned>(r.x0 - window_.x0), dz = static_cast<unsigned>(r.z0 - window_.z0);
  if (!((dx < w) & (dz < h))) return false;
  const WindowCell* first = window_.cells.data() + (static_cast<std::size_t>(dx) * h + dz);
  auto moveLane = [&](const WindowCell& c, unsigned n) PHYSICS_LAMBDA_INLINE {
    const std::size_t size = c.size;
    // A crowded cell's columns are not its truth; an empty one (or one never listed in, with
    // no bucket) holds nothing to find.
    if (size >= kSearchMin) return false;
    // The index names the columns read-only, for the queries; here they are the bucket's own,
    // never the shared empty block (that belongs to a cell of no entries, whose lane test fails).
    ColBlock* cols = const_cast<ColBlock*>(c.cols);
    auto holds = [&](std::size_t i) PHYSICS_LAMBDA_INLINE {
      return i < size && cols[i / ColBlock::kLanes].index[i % ColBlock::kLanes] == index;
    };
    // A collider is listed once in a cell, so whichever of these holds it is its lane.
    std::size_t at = hints.at[n];
    if (!holds(at)) {
      if (holds(at - 1)) at = at - 1;
      else if (holds(at + 1)) at = at + 1;
      else return false;
      hints.at[n] = static_cast<std::uint32_t>(at);
    }
    cols[at / ColBlock::kLanes].putExtents(static_cast<int>(at % ColBlock::kLanes), extents);
    return true;
  };
  if (!moveLane(first[0], 0)) return false;
  if (steps == 0) return true;
  const bool column = r.x0 == r.x1;
  if (column ? dz + 1 >= h : dx + 1 >= w) return false;
  return moveLane(first[column ? 1 : h], 1);
}

inline void CellGrid::moveWithin(const CellRect& r, std::uint32_t index, const Aabb& box, CellHints& hints) {
  unsigned n = 0;
  for (int z = r.z0; z <= r.z1; ++z)
    for (int x = r.x0; x <= r.x1; ++x, ++n) moveWithinCell(x, z, index, box, hints, n);
}

void CellGrid::moveWithinCell(int x, int z, std::uint32_t index, const Aabb& box, CellHints& hints, unsigned n) {
  Bucket& b = n < 2 ? hintedBucket(x, z, hints.bucket[n]) : bucketAt(x, z);
  if (n < 2) hints.bucket[n] = indexOf(b);
  std::uint32_t spare = 0;
  const std::size_t i = b.find(index, n < 2 ? hints.at[n] : spare);
  if (i != b.ids.size()) b.updateBox(i, box, serialOf_);
}

inline void CellGrid::eraseOverflow(std::uint32_t index) {
  for (std::size_t i = 0; i < overflow_.size(); ++i)
    if (overflow_[i].index == index) {
      overflow_.erase(overflow_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

inline void CellGrid::refreshOverflow(const GridEntry& e) {
  for (GridEntry& g : overflow_)
    if (g.index == e.index) g = e;
}

inline void CellGrid::recomputeBounds() const {
  boundsStale_ = false;
  Bounds nb;
  bool first = true;
  for (const Bucket& b : buckets_) {
    if (b.empty()) continue;
    if (first) {
      nb = {b.x, b.x, b.z, b.z};
      first = false;
      continue;
    }
    nb.x0 = std::min(nb.x0, b.x);
    nb.x1 = std::max(nb.x1, b.x);
    nb.z0 = std::min(nb.z0, b.z);
    nb.z1 = std::max(nb.z1, b.z);
  }
  bounds_ = nb;
}

}  // namespace engine
