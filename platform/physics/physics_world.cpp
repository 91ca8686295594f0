#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/physics/box_math.h"
#include "platform/physics/cell_grid.h"
#include "platform/physics/contact_scan.h"

namespace engine {

namespace {

constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;

// Laid out, and aligned to a cache line, for the two walks over every moving collider each
// frame. A move (the liveness check, the desc's centre and half extents, the box, the cells
// and their hints) reads the first two lines and nothing else: on a 64-bit build the desc
// starts at 96 and only its user pointer, never read by a move, falls on the third line. The
// contact pass reads the first line (box, cells, liveness) of the collider it searches from,
// and the boxes of its contacts. What only contacts, ignores and removal need comes last.
struct alignas(64) Slot {
  Aabb box;
  CellRect cells;
  std::uint32_t generation = 1;  // starts at 1 so a zeroed id never reads as alive
  bool alive = false;
  Placement listed = Placement::kNone;  // where the grid holds it now (kNone while disabled)
  // The round of the dirty queue it was last queued in (see Impl::markDirty()): on the line a
  // move reads anyway, where its contact flags lie among many others'.
  std::uint16_t queuedRound = 0;
  CellHints hints;
  ColliderDesc desc;
  std::uint64_t serial = 0;
  std::vector<std::uint32_t> touching;  // contacts already reported and still holding
  std::vector<std::uint32_t> ignored;   // colliders this one never makes contacts with
};

// What queries read per collider, kept flat and small so it stays in cache. Mirrors the slot
// (the slot's desc stays the truth for get()).
struct Hot {
  std::uint64_t serial = 0;
  void* user = nullptr;
  std::uint32_t generation = 1;
};

// What the contact pass reads of every collider in its queue, four bytes each: a frame queues
// a hundred or more of them from all over the field, and sixteen to a cache line they come
// from a few dozen lines that stay at hand rather than a line each. Mirrors the slot too.
struct ContactFlags {
  std::uint8_t layer = 0;
  bool trigger = false;
  bool dirty = false;  // queued for the next contact pass
  // The slot's touching list is not empty: most queued colliders have no contact to drop, and
  // this says so without the slot.
  bool touches = false;
};

// One query result before it is put into creation order.
struct Found {
  std::uint64_t serial;
  std::uint32_t slot;
  float distance;
};
// A block's answers are written a slot and its distance at a time (FoundBuffer::addBlock).
static_assert(offsetof(Found, distance) == offsetof(Found, slot) + 4);

// Query results gathered without a branch per candidate: every candidate is written, and the
// count only moves on for the ones that count.
struct FoundBuffer {
  std::vector<Found> items;
  std::vector<Found> sorted;
  std::size_t count = 0;

  void clear() {
    count = 0;
    runStart = 0;
    cellRuns = 0;
    mixed = false;
  }
  // Answers from entries handed over one by one (the overflow list, crowded cells) come in no
  // particular order; each ordinary cell's come in creation order. A query whose answers all
  // come from one ordinary cell needs no sorting, nor even its serials looked up.
  // It also makes room for everything the cell's blocks may write (each block writes all its
  // lanes, a few past the answers), so that the blocks need not ask, one after another.
  PHYSICS_INLINE void startCell(std::size_t entries) {
    cellRuns += count != runStart;
    runStart = count;
    if (count + entries + ColBlock::kLanes > items.size()) grow(count + entries);
  }
  // Room for `most` answers and as many again. Out of line: it is rare, and inline it kept the
  // cell's start (and each add()) from staying inline in the walks.
  PHYSICS_COLD void grow(std::size_t most) { items.resize(most * 2 + 32); }
  bool inOrder() const { return !mixed && cellRuns + (count != runStart) <= 1; }
  void add(bool keep, std::uint32_t slot, float distance) {
    if (count == items.size()) grow(count);
    // Field by field: a whole-struct store would write a 64-bit word that the compiler must
    // assume may be `count` itself, and reload everything after each candidate.
    Found& f = items.data()[count];
    f.slot = slot;
    f.distance = distance;
    count += keep;
    mixed |= keep;
  }
  // The lanes of a block of columns set in `keep`. All the lanes are written and only the
  // kept ones counted: no branch per lane. (Serials are looked up once the answers are known:
  // the lookup reads the line the answer's handle comes from anyway.) startCell() has made
  // room for the block.
  PHYSICS_INLINE void addBlock(const ColBlock& b, unsigned keep, const float* distance) {
    Found* f = items.data() + count;
#if PHYSICS_COLUMNS_SSE2
    // Each lane's slot and distance sit side by side in a Found, so a lane is one 8-byte store,
    // paired up from the block's slots and the kernel's distances; each store's place is the
    // number of kept lanes before it.
    const __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.index));
    const __m128i times = _mm_castps_si128(_mm_loadu_ps(distance));
    storePairs(f, keep, _mm_unpacklo_epi32(slots, times), _mm_unpackhi_epi32(slots, times));
#else
    std::size_t n = 0;
    for (int l = 0; l < ColBlock::kLanes; ++l) {
      f[n].slot = b.index[l];
      f[n].distance = distance[l];
      n += (keep >> l) & 1u;
    }
#endif
    count += kKept[keep & 15u];
  }
  // The same for answers without a distance (an overlap's): the distances written alongside
  // the slots are never read.
  PHYSICS_INLINE void addSlots(const ColBlock& b, unsigned keep) {
    Found* f = items.data() + count;
#if PHYSICS_COLUMNS_SSE2
    const __m128i slots = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.index));
    storePairs(f, keep, _mm_unpacklo_epi32(slots, slots), _mm_unpackhi_epi32(slots, slots));
#else
    std::size_t n = 0;
    for (int l = 0; l < ColBlock::kLanes; ++l) {
      f[n].slot = b.index[l];
      n += (keep >> l) & 1u;
    }
#endif
    count += kKept[keep & 15u];
  }
  const Found* begin() const { return items.data(); }
  const Found* end() const { return items.data() + count; }
  // Creation order. Results are usually a handful: ranking each against the others costs n^2
  // comparisons but no mispredicted branches, which wins below a couple of dozen.
  void sortBySerial(const std::vector<Hot>& hot);
  // The same order for a caller that goes over the answers once, as a box cast writes them
  // out: emit(answer) for each, oldest first. The ways that work the order out without moving
  // the answers (the network's keys, the bitmap's bits) hand them over from where they were
  // found, rather than copying them into order for the caller to read once more; the others
  // put them in order first.
  template <class Emit>
  PHYSICS_INLINE void emitBySerial(const std::vector<Hot>& hot, Emit&& emit);

 private:
  // What one pass over the answers finds for every way of sorting past the network: their
  // serials (written into the answers), range, and where their ascending runs break.
  struct Serials {
    std::uint64_t lo, hi;
    std::size_t descents, split;
  };
  Serials lookUpSerials(const std::vector<Hot>& hot);
  // sortBySerial() once the serials are looked up and found out of order; `spreadTried` when
  // spread() has already said no.
  void sortLookedUp(const Serials& s, bool spreadTried);
  // The first half of spread(): the bits set and their holders noted, or false.
  bool spreadBits(std::uint64_t lo, std::uint64_t hi, std::size_t& words);
  // The second half: emit(answer) for each, oldest first, from the bits spreadBits() set.
  template <class Emit>
  PHYSICS_INLINE void emitSpread(std::size_t words, Emit&& emit) const {
    const Found* f = items.data();
    for (std::size_t w = 0; w < words; ++w)
      for (std::uint64_t bits = present[w]; bits != 0; bits &= bits - 1)
        emit(f[holder[w * 64 + static_cast<std::size_t>(std::countr_zero(bits))]]);
  }
  std::size_t runStart = 0;  // where the current cell's answers begin
  std::size_t cellRuns = 0;  // cells before it that gave answers
  bool mixed = false;        // some answers came one by one
  // Kept lanes of a block, by its four bits.
  static constexpr std::uint8_t kKept[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
#if PHYSICS_COLUMNS_SSE2
  // Lanes 0 and 1 (in `low`) and 2 and 3 (in `high`), each a slot and the 32 bits beside it,
  // to the places the kept lanes before them leave. Every lane is written: one that is not
  // kept is overwritten by the next, or lies past the answers.
  static PHYSICS_INLINE void storePairs(Found* f, unsigned keep, __m128i low, __m128i high) {
    const unsigned k1 = keep & 1u, k2 = k1 + ((keep >> 1) & 1u), k3 = k2 + ((keep >> 2) & 1u);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&f[0].slot), low);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&f[k1].slot), _mm_unpackhi_epi64(low, low));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&f[k2].slot), high);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(&f[k3].slot), _mm_unpackhi_epi64(high, high));
  }
#endif
  static constexpr std::size_t kMaxRuns = 8;
  static constexpr std::size_t kMergeMost = 256;
  // Up to this many answers in three runs or more are ranked rather than merged.
  static constexpr std::size_t kRankMost = 96;
  // Up to this many answers are put in order by a fixed network of compare-exchanges.
  static constexpr std::size_t kNetworkMost = 16;
  template <std::size_t kN>
  void sortByNetwork();
  void mergeRuns(std::size_t* starts, std::size_t runCount);
  void sortMany();
  void rank(std::uint64_t lo, std::uint64_t hi);  // the smallest and largest serial
  void rankNarrow(std::uint64_t lo);  // rank() for serials less than 2^15 apart
  // rankNarrow() for up to kFewMost answers: all ranked at once.
  static constexpr std::size_t kFewMost = 48;
  void rankFew(std::uint64_t lo);
  bool spread(std::uint64_t lo, std::uint64_t hi);
  std::vector<std::size_t> runs;  // where each ascending run starts
  std::vector<std::int32_t> keys;  // for rank(): serials as offsets from the smallest
  // For spread(): a bit per serial from the smallest, and which answer holds each set one.
  static constexpr std::size_t kSpreadMost = 4096;
  std::uint64_t present[kSpreadMost / 64];
  std::uint16_t holder[kSpreadMost];
};

// Slots in fixed-size chunks: as cheap to index as a flat array, and a slot never moves, so
// the pointers get() hands out stay good however many colliders are added later. (new[]
// honours the slot's alignment, so each slot starts a cache line of its own.)
class SlotStore {
 public:
  Slot& operator[](std::uint32_t i) { return chunks_[i >> kShift][i & kMask]; }
  const Slot& operator[](std::uint32_t i) const { return chunks_[i >> kShift][i & kMask]; }
  std::uint32_t size() const { return size_; }
  void grow() {
    if ((size_ & kMask) == 0) chunks_.push_back(std::make_unique<Slot[]>(kMask + 1));
    ++size_;
  }

 private:
  static constexpr std::uint32_t kShift = 8;
  static constexpr std::uint32_t kMask = (1u << kShift) - 1;
  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::uint32_t size_ = 0;
};

struct NewPair {
  std::uint64_t first, second;  // serials, older first
  std::uint32_t a, b;
};

int clampLayer(int layer) { return std::clamp(layer, 0, 31); }
bool validLayer(int layer) { return layer >= 0 && layer < 32; }

// Negative or NaN half extents would make an inside-out box that "overlaps" things; treat
// them as flat instead.
Vec3 sanitizeHalf(Vec3 h) { return {h.x > 0 ? h.x : 0.0f, h.y > 0 ? h.y : 0.0f, h.z > 0 ? h.z : 0.0f}; }

bool contains(const std::vector<std::uint32_t>& v, std::uint32_t x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}
void eraseValue(std::vector<std::uint32_t>& v, std::uint32_t x) {
  auto it = std::find(v.begin(), v.end(), x);
  if (it == v.end()) return;
  *it = v.back();
  v.pop_back();
}

// A crowded lane can answer a box query with a thousand colliders; a comparison sort of those
// costs more than finding them. They come cell by cell, and a cell holds a stack of identical
// boxes in creation order, so the list is usually a few ascending runs: those are merged.
// Otherwise serials are unique and, among colliders alive together, span a small range, so a
// couple of counting passes over their offsets from the smallest put them in order.
void FoundBuffer::sortMany() {
  Found* f = items.data();
  runs.clear();
  runs.push_back(0);
  for (std::size_t i = 1; i < count && runs.size() < 3; ++i)
    if (f[i].serial < f[i - 1].serial) runs.push_back(i);
  if (runs.size() == 2) {  // two runs merge in one pass; more are cheaper counted out
    runs.push_back(count);
    Found* from = f;
    Found* to = sorted.data();
    while (runs.size() > 2) {
      std::size_t kept = 0;
      for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
        const std::size_t a = runs[r], m = runs[r + 1], e = r + 2 < runs.size() ? runs[r + 2] : m;
        std::merge(from + a, from + m, from + m, from + e, to + a,
                   [](const Found& x, const Found& y) { return x.serial < y.serial; });
        runs[kept++] = a;
      }
      runs[kept++] = count;
      runs.resize(kept);
      std::swap(from, to);
    }
    if (from != items.data()) items.swap(sorted);
    return;
  }
  std::uint64_t lo = f[0].serial, hi = f[0].serial;
  for (std::size_t i = 1; i < count; ++i) {
    lo = std::min(lo, f[i].serial);
    hi = std::max(hi, f[i].serial);
  }
  // Digits about as wide as the count keeps each pass's table no bigger than the list.
  const int bits = std::bit_width(hi - lo);
  const int widest = std::clamp(static_cast<int>(std::bit_width(count)), 4, 11);
  const int passes = (bits + widest - 1) / widest;
  const int digit = passes ? (bits + passes - 1) / passes : 0;
  const std::uint64_t digitMask = (std::uint64_t{1} << digit) - 1;
  std::uint32_t counts[1 << 11];
  Found* from = f;
  Found* to = sorted.data();
  for (int p = 0; p < passes; ++p) {
    const int shift = p * digit;
    std::fill(counts, counts + (std::size_t{1} << digit), 0u);
    for (std::size_t i = 0; i < count; ++i) ++counts[((from[i].serial - lo) >> shift) & digitMask];
    std::uint32_t sum = 0;
    for (std::size_t d = 0; d <= digitMask; ++d) {
      const std::uint32_t c = counts[d];
      counts[d] = sum;
      sum += c;
    }
    for (std::size_t i = 0; i < count; ++i) to[counts[((from[i].serial - lo) >> shift) & digitMask]++] = from[i];
    std::swap(from, to);
  }
  if (from != items.data()) items.swap(sorted);
}

// Two ascending runs into one, without a branch per element: each step copies whichever head
// is older and moves that run on. A run that is used up still has its head read (the buffers
// keep a spare element past the answers), but the test then ignores it.
PHYSICS_INLINE void mergeTwo(const Found* a, const Found* aEnd, const Found* b, const Found* bEnd, Found* out) {
  const std::size_t n = static_cast<std::size_t>((aEnd - a) + (bEnd - b));
  for (std::size_t k = 0; k < n; ++k) {
    const bool fromB = (b != bEnd) & ((a == aEnd) | (b->serial < a->serial));
    const Found* from[2] = {a, b};  // picked by index: a branch here is a coin toss
    out[k] = *from[fromB];
    b += fromB;
    a += !fromB;
  }
}

// Batcher's odd-even merge sort for n keys (a power of two): its compare-exchange steps, in
// order, worked out at compile time. 19 steps for 8 keys, 63 for 16.
template <std::size_t kN>
constexpr std::size_t networkSteps(std::pair<std::uint8_t, std::uint8_t>* out = nullptr) {
  std::size_t n = 0;
  for (std::size_t p = 1; p < kN; p *= 2)
    for (std::size_t k = p; k >= 1; k /= 2)
      for (std::size_t j = k % p; j + k < kN; j += 2 * k)
        for (std::size_t i = 0; i < k && i + j + k < kN; ++i)
          if ((i + j) / (p * 2) == (i + j + k) / (p * 2)) {
            if (out) out[n] = {static_cast<std::uint8_t>(i + j), static_cast<std::uint8_t>(i + j + k)};
            ++n;
          }
  return n;
}
template <std::size_t kN>
constexpr auto makeNetwork() {
  std::array<std::pair<std::uint8_t, std::uint8_t>, networkSteps<kN>()> steps{};
  networkSteps<kN>(steps.data());
  return steps;
}
template <std::size_t kN>
inline constexpr auto kNetwork = makeNetwork<kN>();

// Every step spelled out, so the keys stay in registers and each step is a compare and two
// conditional moves: no branch on the data at all.
template <std::size_t kN, std::size_t... kStep>
PHYSICS_INLINE void runNetwork(std::uint64_t (&key)[kN], std::index_sequence<kStep...>) {
  auto exchange = [](std::uint64_t& a, std::uint64_t& b) PHYSICS_LAMBDA_INLINE {
    const std::uint64_t lo = a < b ? a : b, hi = a < b ? b : a;
    a = lo;
    b = hi;
  };
  (exchange(key[kNetwork<kN>[kStep].first], key[kNetwork<kN>[kStep].second]), ...);
}

// A handful of answers from a few cells: ranking them or finding their runs costs more than
// putting them through a sorting network outright. Each key is the serial with the answer's
// place below it (serials are unique, so the places only come along for the ride); the spare
// keys sort last. The caller has checked that the serials leave the low byte free.
template <std::size_t kN>
void FoundBuffer::sortByNetwork() {
  const Found* f = items.data();
  std::uint64_t key[kN];
  for (std::size_t i = 0; i < kN; ++i) key[i] = i < count ? (f[i].serial << 8) | i : ~std::uint64_t{0};
  runNetwork(key, std::make_index_sequence<kNetwork<kN>.size()>{});
  if (sorted.size() < count) sorted.resize(items.size());
  Found* out = sorted.data();
  for (std::size_t i = 0; i < count; ++i) out[i] = f[key[i] & 0xFF];
  items.swap(sorted);
}

// Runs starts[r] .. starts[r + 1], merged in pairs until one is left.
void FoundBuffer::mergeRuns(std::size_t* starts, std::size_t runCount) {
  Found* from = items.data();
  Found* to = sorted.data();
  while (runCount > 1) {
    std::size_t kept = 0;
    for (std::size_t r = 0; r < runCount; r += 2) {
      const std::size_t a = starts[r], m = starts[r + 1];
      const std::size_t e = r + 2 <= runCount ? starts[r + 2] : m;
      mergeTwo(from + a, from + m, from + m, from + e, to + a);
      starts[kept++] = a;
    }
    starts[kept] = count;
    runCount = kept;
    std::swap(from, to);
  }
  if (from != items.data()) items.swap(sorted);
}

void FoundBuffer::sortBySerial(const std::vector<Hot>& hot) {
  if (count < 2 || inOrder()) return;
  Found* f = items.data();
  if (count == 2) {  // one answer from each of two cells (a short cast's, often): one comparison
    const std::uint64_t first = hot[f[0].slot].serial, second = hot[f[1].slot].serial;
    if (second < first) std::swap(f[0], f[1]);
    return;
  }
  if (count <= kNetworkMost) {
    std::uint64_t anyBits = 0;
    for (std::size_t i = 0; i < count; ++i) anyBits |= f[i].serial = hot[f[i].slot].serial;
    if ((anyBits >> 56) == 0) {
      if (count <= 8) sortByNetwork<8>();
      else sortByNetwork<16>();
      return;
    }
  }
  const Serials looked = lookUpSerials(hot);
  if (looked.descents != 0) sortLookedUp(looked, false);
}

// Past the network, one pass finds what every other way of sorting needs: the serials, their
// range and where a run of ascending serials ends. (Serials start at 1, so the first never
// reads as the end of one.)
FoundBuffer::Serials FoundBuffer::lookUpSerials(const std::vector<Hot>& hot) {
  Found* f = items.data();
  std::uint64_t lo = ~std::uint64_t{0}, hi = 0, previous = 0;
  std::size_t descents = 0, split = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t serial = hot[f[i].slot].serial;
    f[i].serial = serial;
    lo = serial < lo ? serial : lo;
    hi = serial > hi ? serial : hi;
    const bool down = serial < previous;
    descents += down;
    split = down ? i : split;
    previous = serial;
  }
  return {lo, hi, descents, split};
}

void FoundBuffer::sortLookedUp(const Serials& looked, bool spreadTried) {
  const std::uint64_t lo = looked.lo, hi = looked.hi;
  const std::size_t descents = looked.descents, split = looked.split;
  if (items.size() <= count) items.resize(count + 1);  // the spare element mergeTwo reads
  if (sorted.size() < items.size()) sorted.resize(items.size());
  const Found* f = items.data();
  // A few dozen answers from three cells or more (a cast along a crowded lane's): unless their
  // serials lie close enough for the bitmap, each is ranked against all the others at once,
  // which takes fewer steps than merging their runs pass after pass.
  if (descents > 1 && count <= kFewMost) {
    if (!spreadTried && spread(lo, hi)) return;
    if (hi - lo <= static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max())) {
      rankFew(lo);
      return;
    }
  }
  // Each ordinary cell hands its answers over in creation order, so the list is a few
  // ascending runs (one per cell, and the overflow list's). Two runs merge in one pass. Each
  // further pass of pairwise merging copies every answer again, one dependent step after
  // another; below a hundred or so answers ranking them costs less, and past a few hundred
  // the counting passes of sortMany() do.
  std::size_t starts[kMaxRuns + 1];
  if (descents == 1) {
    starts[0] = 0;
    starts[1] = split;
    starts[2] = count;
    mergeRuns(starts, 2);
    return;
  }
  if (count > kRankMost) {
    if (descents < kMaxRuns && count <= kMergeMost) {
      std::size_t runCount = 1;
      starts[0] = 0;
      for (std::size_t i = 1; i < count; ++i) {  // without a branch on each step
        starts[runCount] = i;
        runCount += f[i].serial < f[i - 1].serial;
      }
      starts[runCount] = count;
      mergeRuns(starts, runCount);
      return;
    }
    sortMany();
    return;
  }
  rank(lo, hi);
}

// When the answers' serials lie close together (a few dozen colliders made around the same
// time, as on a freshly filled lane), each sets its bit in a bitmap of the serials from the
// oldest, and the set bits read back in order: a few steps per answer and one per 64 serials,
// against ranking's step per pair. False, having done nothing, when the serials spread too
// thin for that to pay.
bool FoundBuffer::spread(std::uint64_t lo, std::uint64_t hi) {
  std::size_t words;
  if (!spreadBits(lo, hi, words)) return false;
  Found* out = sorted.data();
  emitSpread(words, [&](const Found& a) { *out++ = a; });
  items.swap(sorted);
  return true;
}

bool FoundBuffer::spreadBits(std::uint64_t lo, std::uint64_t hi, std::size_t& words) {
  const std::uint64_t range = hi - lo + 1;
  // Below a dozen or so answers ranking them is as quick, and its cost does not hang on how
  // the serials lie.
  if (count < 16 || range > kSpreadMost || range > 64 * count) return false;
  words = static_cast<std::size_t>((range + 63) / 64);
  std::fill(present, present + words, std::uint64_t{0});
  const Found* f = items.data();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = static_cast<std::size_t>(f[i].serial - lo);
    present[at / 64] |= std::uint64_t{1} << (at % 64);
    holder[at] = static_cast<std::uint16_t>(i);  // count <= range: serials are unique
  }
  return true;
}

template <class Emit>
void FoundBuffer::emitBySerial(const std::vector<Hot>& hot, Emit&& emit) {
  const Found* f = items.data();
  if (count > 1 && !inOrder()) {
    if (count == 2) {  // as sortBySerial() does it: one comparison
      const bool swapped = hot[f[1].slot].serial < hot[f[0].slot].serial;
      emit(f[swapped]);
      emit(f[!swapped]);
      return;
    }
    if (count <= kNetworkMost) {
      // The network's keys, made in the pass that looks the serials up; each sorted key names
      // its answer in its low byte.
      auto run = [&](auto n) PHYSICS_LAMBDA_INLINE {
        constexpr std::size_t kN = decltype(n)::value;
        std::uint64_t key[kN], anyBits = 0;
        for (std::size_t i = 0; i < count; ++i) {
          const std::uint64_t serial = hot[f[i].slot].serial;
          anyBits |= serial;
          key[i] = (serial << 8) | i;
        }
        if ((anyBits >> 56) != 0) return false;
        for (std::size_t i = count; i < kN; ++i) key[i] = ~std::uint64_t{0};  // the spares sort last
        runNetwork(key, std::make_index_sequence<kNetwork<kN>.size()>{});
        for (std::size_t i = 0; i < count; ++i) emit(f[key[i] & 0xFF]);
        return true;
      };
      if (count <= 8 ? run(std::integral_constant<std::size_t, 8>{}) : run(std::integral_constant<std::size_t, 16>{}))
        return;
    }
    const Serials looked = lookUpSerials(hot);
    if (looked.descents != 0) {
      std::size_t words;
      if (looked.descents > 1 && count <= kFewMost && spreadBits(looked.lo, looked.hi, words)) {
        emitSpread(words, emit);
        return;
      }
      sortLookedUp(looked, true);
      f = items.data();
    }
  }
  for (std::size_t i = 0; i < count; ++i) emit(f[i]);
}

// Each answer's place is the number of answers older than it (serials are unique): n^2
// comparisons, but independent ones that the compiler runs several at a time, where a merge
// is one long chain of dependent steps. As 32-bit offsets from the oldest, four fit a vector
// register even on SSE2, which has no 64-bit comparison.
void FoundBuffer::rank(std::uint64_t lo, std::uint64_t hi) {
  const Found* f = items.data();
  if (spread(lo, hi)) return;
  if (hi - lo > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t place = 0;
      for (std::size_t j = 0; j < count; ++j) place += f[j].serial < f[i].serial;
      sorted[place] = f[i];
    }
    items.swap(sorted);
    return;
  }
  if (hi - lo <= static_cast<std::uint64_t>(std::numeric_limits<std::int16_t>::max())) {
    rankNarrow(lo);
    return;
  }
  // Eight answers are ranked at once, each against every key in turn: eight independent
  // counts (two vector registers) rather than one long sum per answer.
  constexpr std::size_t kAtOnce = 8;
  const std::size_t padded = (count + kAtOnce - 1) / kAtOnce * kAtOnce;
  if (keys.size() < padded) keys.resize(padded + kRankMost);
  std::int32_t* k = keys.data();
  for (std::size_t i = 0; i < count; ++i) k[i] = static_cast<std::int32_t>(f[i].serial - lo);
  for (std::size_t i = count; i < padded; ++i) k[i] = 0;  // ranked, never placed
  for (std::size_t i0 = 0; i0 < count; i0 += kAtOnce) {
    std::int32_t mine[kAtOnce], place[kAtOnce] = {};
    for (std::size_t l = 0; l < kAtOnce; ++l) mine[l] = k[i0 + l];
    for (std::size_t j = 0; j < count; ++j) {
      const std::int32_t other = k[j];
      for (std::size_t l = 0; l < kAtOnce; ++l) place[l] += other < mine[l];
    }
    const std::size_t n = std::min(kAtOnce, count - i0);
    for (std::size_t l = 0; l < n; ++l) sorted[static_cast<std::size_t>(place[l])] = f[i0 + l];
  }
  items.swap(sorted);
}

#if PHYSICS_COLUMNS_SSE2
// The places of the 8 * kRegs keys from `own` among all `count` keys `k`, eight 16-bit keys to
// a register: each of `k` in turn is set across a register and compared with all of them at
// once. Each lane counts the keys above its own, as -1 each (a true comparison is all ones),
// from count - 1 down: the keys are unique, so what is left is the number below it, its place.
// Adding rather than subtracting lets the compiler keep every sum and key in a register (with
// subtraction it copied each sum in and out again on every step). Lanes past the answers hold
// keys of 0 that are ranked but never placed, and never counted: only `k` is compared against.
template <int kRegs>
PHYSICS_INLINE void rankAtOnce(const std::int16_t* own, const std::int16_t* k, std::size_t count, std::int16_t* place) {
  __m128i mine[kRegs], above[kRegs];
  for (int r = 0; r < kRegs; ++r) {
    mine[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(own + 8 * r));
    above[r] = _mm_set1_epi16(static_cast<std::int16_t>(count - 1));
  }
  for (std::size_t j = 0; j < count; ++j) {
    const __m128i other = _mm_set1_epi16(k[j]);
    for (int r = 0; r < kRegs; ++r) above[r] = _mm_add_epi16(_mm_cmpgt_epi16(other, mine[r]), above[r]);
  }
  for (int r = 0; r < kRegs; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(place + 8 * r), above[r]);
}
#endif

// rankNarrow() in one pass over the keys, in as few registers as the answers fill: a cast
// along a crowded lane (some forty answers from half a dozen cells, their serials scattered
// over the whole lane) spends most of its sorting here. (Sixteen answers or fewer still go
// through the network: ranked, they took fewer steps but no less time, their loops' lengths
// changing from query to query where the network's never do.)
void FoundBuffer::rankFew(std::uint64_t lo) {
  const Found* f = items.data();
  std::int16_t k[kFewMost] = {}, place[kFewMost];
  const std::size_t regs = (count + 7) / 8;
  for (std::size_t i = 0; i < count; ++i) k[i] = static_cast<std::int16_t>(f[i].serial - lo);
#if PHYSICS_COLUMNS_SSE2
  switch (regs) {
    case 1: rankAtOnce<1>(k, k, count, place); break;
    case 2: rankAtOnce<2>(k, k, count, place); break;
    case 3: rankAtOnce<3>(k, k, count, place); break;
    case 4: rankAtOnce<4>(k, k, count, place); break;
    case 5: rankAtOnce<5>(k, k, count, place); break;
    default: rankAtOnce<6>(k, k, count, place); break;
  }
#else
  for (std::size_t i = 0; i < count; ++i) {
    std::int16_t below = 0;
    for (std::size_t j = 0; j < count; ++j) below = static_cast<std::int16_t>(below + (k[j] < k[i]));
    place[i] = below;
  }
#endif
  Found* out = sorted.data();
  for (std::size_t i = 0; i < count; ++i) out[static_cast<std::size_t>(place[i])] = f[i];
  items.swap(sorted);
}

// The usual case of rank(): the colliders alive together span far fewer than 2^15 serials, so
// the offsets are 16 bits and a vector register holds eight of them. Forty-eight answers are
// ranked at once then (rankAtOnce()), each key set across a register once for all of them.
// The places fit 16 bits too: there are at most kRankMost answers.
void FoundBuffer::rankNarrow(std::uint64_t lo) {
#if PHYSICS_COLUMNS_SSE2
  constexpr std::size_t kAtOnce = kFewMost;  // as rankFew() ranks them, six registers at a time
#else
  constexpr std::size_t kAtOnce = 16;
#endif
  const Found* f = items.data();
  const std::size_t padded = (count + kAtOnce - 1) / kAtOnce * kAtOnce;
  std::int16_t k[kRankMost + kAtOnce];
  for (std::size_t i = 0; i < count; ++i) k[i] = static_cast<std::int16_t>(f[i].serial - lo);
  for (std::size_t i = count; i < padded; ++i) k[i] = 0;  // ranked, never placed
  for (std::size_t i0 = 0; i0 < count; i0 += kAtOnce) {
    std::int16_t place[kAtOnce] = {};
#if PHYSICS_COLUMNS_SSE2
    // Spelled out (see rankAtOnce()): left to itself the compiler widens the 16-bit sums to 32
    // bits, and the eight-to-a-register gain is lost.
    rankAtOnce<kAtOnce / 8>(k + i0, k, count, place);
#else
    for (std::size_t j = 0; j < count; ++j)
      for (std::size_t l = 0; l < kAtOnce; ++l)
        place[l] = static_cast<std::int16_t>(place[l] + (k[j] < k[i0 + l]));
#endif
    const std::size_t n = std::min(kAtOnce, count - i0);
    for (std::size_t l = 0; l < n; ++l) sorted[static_cast<std::size_t>(place[l])] = f[i0 + l];
  }
  items.swap(sorted);
}

}  // namespace

struct PhysicsWorld::Impl {
  SlotStore slots;
  std::vector<Hot> hot;     // per slot, mirrors serial, user and generation
  std::vector<ContactFlags> flags;  // per slot, mirrors layer and trigger
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t nextSerial = 1;
  std::size_t live = 0;
  std::size_t ownerless = 0;  // live colliders without a user: rayStillHits cannot vouch then
  CellGrid grid;
  std::uint32_t layerIgnore[32] = {};
  std::vector<std::uint32_t> dirty;
  std::uint16_t queueRound = 0;  // see markDirty(); 0 is never a round, so a new slot is not queued
  std::size_t listedTriggers = 0;  // enabled triggers the grid holds
  std::uint64_t stamp = 0;
  std::uint64_t layerStamp[32] = {};  // the stamp of each layer's last change

  void changed(int layer) { layerStamp[layer] = ++stamp; }
  // What enteredCellsSince() reads: for each layer and each stretch of cells (folded onto a
  // few slots, see cellSlot()), the stamp when something on that layer last came into cells
  // there, and per layer the stamp when something too big to say came in anywhere. Set to the
  // stamp of the moment, which is at least that of any look taken before (hence the >= there),
  // whether the change that brought it in is stamped just before or just after.
  std::uint64_t cellStamp[32 * 128] = {};
  std::uint64_t wideStamp[32] = {};
  LayerMask entryLayers = 0;  // the layers those stamps are kept for (keepEntriesOf())
  bool followsEntries(int layer) const { return (entryLayers >> layer) & 1u; }
  // Only where a collider is put into cells it was not in: listed anew, put on a layer, or on
  // a crossing into other cells.
  void enteredCells(int layer, const Aabb& b) {
    if (!followsEntries(layer)) return;
    constexpr int kLim = static_cast<int>(CellGrid::kCoordLimit) + 1;
    using cell_detail::floorCell;
    const int x0 = floorCell(b.min.x, -kLim, kLim), x1 = floorCell(b.max.x, -kLim, kLim);
    const int z0 = floorCell(b.min.z, -kLim, kLim), z1 = floorCell(b.max.z, -kLim, kLim);
    // Past a few columns or bands every slot is as good as stamped: one stamp says so for all.
    const float lim = CellGrid::kCoordLimit;
    if (!(b.min.x >= -lim && b.max.x <= lim && b.min.z >= -lim && b.max.z <= lim) || x1 - x0 >= 4 ||
        (z1 >> PhysicsWorld::kBandShift) - (z0 >> PhysicsWorld::kBandShift) >= 4) {
      wideStamp[layer] = stamp;  // also for NaN
      return;
    }
    enteredCells(layer, x0, x1, z0, z1);
  }
  // The crossing along a lane: one column, and rows that span a band or two.
  PHYSICS_INLINE void enteredColumn(int layer, int x, int z0, int z1) {
    if (!followsEntries(layer)) return;
    std::uint64_t* const column = cellStamp + PhysicsWorld::cellSlot(layer, x, 0);
    column[static_cast<std::uint32_t>(z0 >> PhysicsWorld::kBandShift) & 15u] = stamp;
    column[static_cast<std::uint32_t>(z1 >> PhysicsWorld::kBandShift) & 15u] = stamp;
    if ((z1 >> PhysicsWorld::kBandShift) - (z0 >> PhysicsWorld::kBandShift) > 1) enteredCells(layer, x, x, z0, z1);
  }
  // Where the cells are known already: a box listed in x0..x1 by z0..z1.
  void enteredCells(int layer, const CellRect& c) {
    if (followsEntries(layer)) enteredCells(layer, c.x0, c.x1, c.z0, c.z1);
  }
  void enteredCells(int layer, int x0, int x1, int z0, int z1) {
    for (int x = x0; x <= x1; ++x)
      for (int band = z0 >> PhysicsWorld::kBandShift; band <= (z1 >> PhysicsWorld::kBandShift); ++band)
        cellStamp[PhysicsWorld::cellSlot(layer, x, band)] = stamp;
  }

  // Scratch reused by every query so a query never allocates once warmed up.
  FoundBuffer found;
  std::vector<NewPair> newPairs;
  std::vector<std::uint32_t> movers;  // the contact pass's moved triggers, in queue order

  Slot* slotOf(ColliderId id) {
    if (id.index >= slots.size()) return nullptr;
    Slot& s = slots[id.index];
    return s.alive && s.generation == id.generation ? &s : nullptr;
  }
  const Slot* slotOf(ColliderId id) const { return const_cast<Impl*>(this)->slotOf(id); }
  ColliderId idOf(std::uint32_t index) const { return {index, hot[index].generation}; }

  GridEntry entryOf(std::uint32_t index) const {
    const Slot& s = slots[index];
    return {s.box, index, static_cast<std::uint8_t>(s.desc.layer), s.desc.trigger};
  }

  void list(std::uint32_t index) {
    Slot& s = slots[index];
    s.listed = s.desc.enabled ? CellGrid::place(s.box, s.cells) : Placement::kNone;
    if (s.listed != Placement::kCells) {
      listElsewhere(s, index);
      return;
    }
    enteredCells(s.desc.layer, s.cells);  // for the lanes' looks
    if (s.desc.trigger) ++listedTriggers;
    grid.insert(s.cells, entryOf(index), s.serial, s.hints);
  }
  // list() for a collider that does not go into the cells: a disabled one, or one too big or
  // too far out for them (the overflow list). Out of line: nearly every collider listed is a
  // new unit or shot going into a cell or two, and a list() that carried these steps too came
  // to many cache lines of code, fetched anew at each of its few calls a frame.
  PHYSICS_COLD void listElsewhere(Slot& s, std::uint32_t index) {
    if (s.listed != Placement::kOverflow) return;
    enteredCells(s.desc.layer, s.box);  // for the lanes' looks
    if (s.desc.trigger) ++listedTriggers;
    grid.insertOverflow(entryOf(index));
  }
  void unlist(std::uint32_t index) {
    Slot& s = slots[index];
    if (s.listed != Placement::kNone && s.desc.trigger) --listedTriggers;
    if (s.listed == Placement::kCells) grid.erase(s.cells, index, s.hints);
    if (s.listed == Placement::kOverflow) grid.eraseOverflow(index);
    s.listed = Placement::kNone;
  }
  // Moves the grid's copy to the slot's current box and layer, re-listing only when the
  // covered cells change (the common case for a unit creeping along its lane is in place).
  // `boxOnly` when nothing but the box changed since the grid last saw this collider.
  void relist(std::uint32_t index, bool boxOnly = false) {
    Slot& s = slots[index];
    if (!s.desc.enabled) return;
    if (s.listed == Placement::kCells && CellGrid::sameCells(s.box, s.cells)) {
      grid.refresh(s.cells, entryOf(index), s.hints, boxOnly);
      return;
    }
    replace(index, boxOnly);
  }
  // relist() for an enabled collider whose box is no longer where the grid has it listed
  // (or that is not in the cells at all): its cells are worked out again.
  void replace(std::uint32_t index, bool boxOnly) {
    Slot& s = slots[index];
    // Nearly every crossing is a shot or a unit going on along its lane into the next cell.
    if (boxOnly && s.listed == Placement::kCells && grid.crossAlongColumn(s.cells, entryOf(index), s.hints)) {
      enteredColumn(s.desc.layer, s.cells.x0, s.cells.z0, s.cells.z1);  // for the lanes' looks
      return;
    }
    replaceAnyhow(index, boxOnly);
  }
  // replace() for every other crossing. Out of line, so that the common one above keeps its
  // few values in registers.
  PHYSICS_COLD void replaceAnyhow(std::uint32_t index, bool boxOnly) {
    Slot& s = slots[index];
    enteredCells(s.desc.layer, s.box);  // maybe into other cells: for the lanes' looks
    CellRect cells;
    const Placement p =
        s.listed == Placement::kCells ? CellGrid::placeFrom(s.box, s.cells, s.hints, cells) : CellGrid::place(s.box, cells);
    if (p == s.listed && (p != Placement::kCells || cells == s.cells)) {
      if (p == Placement::kCells) grid.refresh(s.cells, entryOf(index), s.hints, boxOnly);
      if (p == Placement::kOverflow) grid.refreshOverflow(entryOf(index));
      return;
    }
    if (p == Placement::kCells && s.listed == Placement::kCells) {  // crossed into other cells
      grid.move(s.cells, cells, entryOf(index), s.hints, boxOnly);
      s.cells = cells;
      return;
    }
    unlist(index);
    list(index);
  }

  // The rest of setBox() once the slot holds the new centre and half extents, given the box
  // they make: worked out from the caller's values, not read back from the desc just written
  // (a read across two fresh writes waits for both to land).
  // kRoundOpen when the caller has opened the queue's round already (see moveBoxes()).
  template <bool kRoundOpen = false>
  PHYSICS_INLINE void boxChanged(Slot& s, std::uint32_t index, const Aabb& box) {
    s.box = box;
    if (!s.desc.enabled) return;
    changed(s.desc.layer);
    // Nearly every call is a unit or a shot moving on within its cells (the grid has the layer
    // and trigger already), and nearly all of those go straight to their lanes.
    if (s.listed != Placement::kCells || !s.hints.covers(s.box)) replace(index, true);
    else if (!grid.moveInPlace(s.cells, index, s.box, s.hints)) moveWithin(s, index);
    if constexpr (kRoundOpen) queue(s, index);
    else markDirty(s, index);
  }
  // Kept out of line: boxChanged() is inline in every setBox() and moveBox().
  PHYSICS_COLD void moveWithin(Slot& s, std::uint32_t index) { grid.moveWithin(s.cells, index, s.box, s.hints); }
  // For moveBoxes(): asks for the two lines of a slot that a move reads and writes (see Slot).
  // A stale handle's slot is asked for all the same: its move finds it dead, and the fetch was
  // only wasted.
  PHYSICS_INLINE void fetchSlot(std::uint32_t index) const {
    if (index >= slots.size()) return;
    const char* slot = reinterpret_cast<const char*>(&slots[index]);
    __builtin_prefetch(slot, 1);
    __builtin_prefetch(slot + 64, 1);
  }

  // Queues the collider for the next contact pass (its contact flags' dirty one) unless it is
  // queued already. Whether it is, is read off its slot: the queue's round, moved on whenever a
  // collider joins an empty queue (only the contact pass empties it, clearing every flag), is
  // the round of every collider in the queue and of none outside it. So a move writes its
  // flags but need not wait to read them.
  void markDirty(std::uint32_t index) { markDirty(slots[index], index); }
  PHYSICS_INLINE void markDirty(Slot& s, std::uint32_t index) {
    if (dirty.empty()) nextQueueRound();
    queue(s, index);
  }
  // markDirty() once the round is open: the queue is not empty, or its round has just moved on
  // (moving it on again before anything joins changes nothing, as no slot holds the new round).
  PHYSICS_INLINE void queue(Slot& s, std::uint32_t index) {
    if (s.queuedRound == queueRound) return;
    s.queuedRound = queueRound;
    flags[index].dirty = true;
    // emplace_back, not push_back: a function of its own to the compiler, so this append (once
    // a frame for every collider that moves) stays inline in setBox() however many of the
    // grid's id-list push_backs it decides to leave out of line.
    dirty.emplace_back(index);
  }
  // Once a frame. After 65,535 rounds the count starts again, and every slot forgets its round
  // first, so that no round a slot was queued in can come up again while it still holds it.
  PHYSICS_COLD void nextQueueRound() {
    if (++queueRound != 0) return;
    for (std::uint32_t i = 0; i < slots.size(); ++i) slots[i].queuedRound = 0;
    queueRound = 1;
  }

  bool layersIgnored(int a, int b) const { return (layerIgnore[a] >> b) & 1u; }
  bool wantsContact(std::uint32_t a, std::uint32_t b) const {
    const Slot& sa = slots[a];
    const Slot& sb = slots[b];
    return (sa.desc.trigger || sb.desc.trigger) && sa.desc.enabled && sb.desc.enabled &&
           !layersIgnored(sa.desc.layer, sb.desc.layer) && !contains(sa.ignored, b);
  }
  bool touching(std::uint32_t a, std::uint32_t b) const {
    const auto& ta = slots[a].touching;
    const auto& tb = slots[b].touching;
    return ta.size() <= tb.size() ? contains(ta, b) : contains(tb, a);
  }
  void separate(std::uint32_t a, std::uint32_t b) {
    eraseValue(slots[a].touching, b);
    eraseValue(slots[b].touching, a);
    flags[a].touches = !slots[a].touching.empty();
    flags[b].touches = !slots[b].touching.empty();
  }
  // A contact ends the moment the pair stops qualifying (trigger, layer, ignore settings),
  // not at the next collect, so switching a setting off and on again reports it anew —
  // the same as disabling and re-enabling a collider.
  void dropIneligible(std::uint32_t a) {
    auto& t = slots[a].touching;
    for (std::size_t i = 0; i < t.size();) {
      if (wantsContact(a, t[i])) ++i;
      else separate(a, t[i]);  // swaps the last partner into position i
    }
  }
  void separateAll(std::uint32_t a) {
    for (std::uint32_t b : slots[a].touching) {
      eraseValue(slots[b].touching, a);
      flags[b].touches = !slots[b].touching.empty();
    }
    slots[a].touching.clear();
    flags[a].touches = false;
  }

  void dropSeparated(std::uint32_t a);
  template <bool kTrigger, bool kMaySearch>
  PHYSICS_INLINE void findNewContacts(std::uint32_t a, float overflowLow, float overflowHigh);
  // The contact pass once the grid is known to hold crowded cells or not (nothing in the pass
  // changes that): fills newPairs and clears the dirty flags.
  template <bool kMaySearch>
  void contactPass();
  void pairUp(std::uint32_t a, std::uint32_t b);
};

// ---- colliders ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld()
    : impl_(new Impl),
      stamp_(&impl_->stamp),
      layerStamps_(impl_->layerStamp),
      cellStamps_(impl_->cellStamp),
      wideStamps_(impl_->wideStamp),
      entryLayers_(&impl_->entryLayers) {}
PhysicsWorld::~PhysicsWorld() { delete impl_; }

ColliderId PhysicsWorld::add(const ColliderDesc& d) {
  Impl& m = *impl_;
  std::uint32_t index;
  if (!m.freeSlots.empty()) [[likely]] {  // a battle's colliders come and go: one has left a slot
    index = m.freeSlots.back();
    m.freeSlots.pop_back();
  } else {
    index = m.slots.size();
    m.slots.grow();
    m.hot.emplace_back();
    m.flags.emplace_back();
  }
  Slot& s = m.slots[index];
  s.desc = d;
  s.desc.layer = clampLayer(d.layer);
  s.desc.half = sanitizeHalf(d.half);
  s.box = aabbOf(s.desc.center, s.desc.half);
  s.serial = m.nextSerial++;
  s.alive = true;
  m.hot[index] = {s.serial, s.desc.user, s.generation};
  ContactFlags& f = m.flags[index];
  const bool queued = f.dirty;  // a slot freed and refilled before the contact pass
  f = {static_cast<std::uint8_t>(s.desc.layer), s.desc.trigger, queued};
  ++m.live;
  if (!s.desc.user) ++m.ownerless;
  m.list(index);
  if (s.desc.enabled) {
    m.markDirty(index);
    m.changed(s.desc.layer);
  }
  return m.idOf(index);
}

void PhysicsWorld::remove(ColliderId id) {
  Impl& m = *impl_;
  Slot* s = m.slotOf(id);
  if (!s) return;
  m.separateAll(id.index);
  for (std::uint32_t other : s->ignored) eraseValue(m.slots[other].ignored, id.index);
  s->ignored.clear();
  m.unlist(id.index);
  if (!s->desc.user) --m.ownerless;
  s->alive = false;
  s->desc = {};
  ++s->generation;
  m.hot[id.index] = {0, nullptr, s->generation};
  m.flags[id.index] = {0, false, m.flags[id.index].dirty};
  --m.live;
  m.freeSlots.push_back(id.index);
}

bool PhysicsWorld::alive(ColliderId id) const { return impl_->slotOf(id) != nullptr; }

void PhysicsWorld::setBox(ColliderId id, Vec3 center, Vec3 half) {
  Impl& m = *impl_;
  Slot* s = m.slotOf(id);
  if (!s) return;
  half = sanitizeHalf(half);
  if (center == s->desc.center && half == s->desc.half) return;
  s->desc.center = center;
  s->desc.half = half;
  m.boxChanged(*s, id.index, aabbOf(center, half));
}

// The half extents in the slot are sanitised already, so this is setBox(id, center, half)
// with the slot's own half, minus the work on them.
void PhysicsWorld::moveBox(ColliderId id, Vec3 center) {
  Impl& m = *impl_;
  Slot* s = m.slotOf(id);
  if (!s || center == s->desc.center) return;
  s->desc.center = center;
  m.boxChanged(*s, id.index, aabbOf(center, s->desc.half));
}

// The same steps as moveBox(), one move after another: only the call and its setup are shared.
// The slots of a batch lie anywhere in the store, and a move's first step waits on its slot:
// the slot of the move a few ahead is asked for, so that it is on its way by then. (Fetching the
// block of columns each slot names as well, a step later, cost more in the work of finding it
// than the wait it saved; going further ahead, or asking for the batch's first few too, gained
// nothing more.)
void PhysicsWorld::moveBoxes(const BoxMove* moves, std::size_t count) {
  Impl& m = *impl_;
  // The queue's round is opened once for the batch: nothing in it empties the queue.
  if (m.dirty.empty()) m.nextQueueRound();
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) m.fetchSlot(moves[i + kAhead].id.index);
    const BoxMove& move = moves[i];
    Slot* s = m.slotOf(move.id);
    const Vec3 center = move.center;
    if (!s || center == s->desc.center) continue;
    s->desc.center = center;
    m.boxChanged<true>(*s, move.id.index, aabbOf(center, s->desc.half));
  }
}

void PhysicsWorld::keepEntriesOf(LayerMask mask) const { impl_->entryLayers |= mask; }

void PhysicsWorld::setLayer(ColliderId id, int layer) {
  Impl& m = *impl_;
  Slot* s = m.slotOf(id);
  layer = clampLayer(layer);
  if (!s || s->desc.layer == layer) return;
  s->desc.layer = layer;
  m.flags[id.index].layer = static_cast<std::uint8_t>(layer);
  if (!s->desc.enabled) return;
  m.dropIneligible(id.index);
  m.relist(id.index);
  m.markDirty(id.index);
  m.changed(layer);
  m.enteredCells(layer, s->box);  // onto this layer where it lies, for the lanes' looks
}

void PhysicsWorld::setEnabled(ColliderId id, bool enabled) {
  Impl& m = *impl_;
  Slot* s = m.slotOf(id);
  if (!s || s->desc.enabled == enabled) return;
  s->desc.enabled = enabled;
  if (!enabled) {
    m.separateAll(id.index);
    m.unlist(id.index);
    return;
  }
  m.list(id.index);
  m.markDirty(id.index);
  m.changed(s->desc.layer);
}

void PhysicsWorld::setTrigger(ColliderId id, bool trigger) {
  Impl& m = *impl_;
  Slot* s = m.slotOf(id);
  if (!s || s->desc.trigger == trigger) return;
  if (s->listed != Placement::kNone) {
    if (trigger) ++m.listedTriggers;
    else --m.listedTriggers;
  }
  s->desc.trigger = trigger;
  m.flags[id.index].trigger = trigger;
  if (!s->desc.enabled) return;
  m.dropIneligible(id.index);
  m.relist(id.index);
  m.markDirty(id.index);
}

const ColliderDesc* PhysicsWorld::get(ColliderId id) const {
  const Slot* s = impl_->slotOf(id);
  return s ? &s->desc : nullptr;
}

std::uint64_t PhysicsWorld::creationSerial(ColliderId id) const {
  const Slot* s = impl_->slotOf(id);
  return s ? s->serial : 0;
}

std::size_t PhysicsWorld::size() const { return impl_->live; }

// ---- queries ------------------------------------------------------------------------

namespace {

// Runs f with a probe's flat axes (columns_detail::flatPattern) as a compile-time constant, so
// the block kernels only do the arithmetic that probe needs.
template <class F>
PHYSICS_INLINE void withFlatAxes(int pattern, F&& f) {
  switch (pattern) {
    case 0: f(std::integral_constant<int, 0>{}); break;
    case 1: f(std::integral_constant<int, 1>{}); break;
    case 2: f(std::integral_constant<int, 2>{}); break;
    case 3: f(std::integral_constant<int, 3>{}); break;
    case 4: f(std::integral_constant<int, 4>{}); break;
    case 5: f(std::integral_constant<int, 5>{}); break;
    case 6: f(std::integral_constant<int, 6>{}); break;
    default: f(std::integral_constant<int, 7>{}); break;
  }
}
template <int kPattern>
constexpr bool flatAxis(int axis) {
  return ((kPattern >> axis) & 1) != 0;
}
// The flat axes of a ray or cast straight along a lane: x and y.
constexpr int kAlongLane = 3;

// The nearest hit so far. Equal distances go to the older collider, so the answer never
// depends on the order of the walk. kPattern is the ray's flat axes when they are known when
// the walk is compiled (columns_detail::flatPattern), or -1 when each block looks them up.
template <class HotList, int kPattern = -1>
struct NearestHit {
  // (Unlike the box queries, a ray reads too few blocks before it stops for lanes prepared
  // once per query to pay: each block spreads the ray over its lanes itself.)
  const RayProbe& ray;
  const HotList& hot;
  LayerMask mask;
  LayerMask wantedLayers() const { return mask; }  // cells on none of these are passed by
  int pattern;
  float best = std::numeric_limits<float>::infinity();
  std::uint32_t bestSlot = kNoSlot;
  // Where the best hit's serial is kept (its block's lane, or its hot record), read only when
  // another hit ties with it: a block's serials sit on a cache line of their own, which a ray
  // that merely finds something nearer then need not wait for. (Nothing ties with the
  // infinite distance it starts from.)
  const std::uint64_t* bestSerial = nullptr;

  // The best hit's hot record is asked for as soon as it is found: the answer reads its owner
  // and generation once the walk is over, and on a big field it would wait for them then.
  PHYSICS_INLINE void fetchBest() const { __builtin_prefetch(&hot[bestSlot]); }

  // True when the entry is hit at the best distance so far: it is now the best hit, or lost
  // an equal-distance tie to an older one (the grid skips the younger copies of its box).
  PHYSICS_INLINE bool operator()(const GridEntry& e, bool) {
    float t;
    if (!e.inMask(mask) || !entry(e.box, t) || t > best) return false;
    const std::uint64_t& serial = hot[e.index].serial;
    if (t == best && serial >= *bestSerial) return true;
    best = t;
    bestSlot = e.index;
    bestSerial = &serial;
    return true;
  }
  PHYSICS_INLINE void rayBlock(const ColBlock& b, std::size_t lanes) {
    float t[ColBlock::kLanes];
    unsigned hits = 0;
    if constexpr (kPattern >= 0) {
      hits = columns::rayBlock<flatAxis<kPattern>(0), flatAxis<kPattern>(1), flatAxis<kPattern>(2)>(ray, b, lanes, mask, t);
    } else {
      withFlatAxes(pattern, [&](auto p) PHYSICS_LAMBDA_INLINE {
        constexpr int kP = decltype(p)::value;
        hits = columns::rayBlock<flatAxis<kP>(0), flatAxis<kP>(1), flatAxis<kP>(2)>(ray, b, lanes, mask, t);
      });
    }
    for (; hits != 0; hits &= hits - 1) {
      const int l = std::countr_zero(hits);
      if (t[l] > best || (t[l] == best && b.serial[l] >= *bestSerial)) continue;
      best = t[l];
      bestSlot = b.index[l];
      bestSerial = &b.serial[l];
      fetchBest();
    }
  }

 private:
  // rayEntry(), with the flat axes built in when the walk is compiled for them.
  PHYSICS_INLINE bool entry(const Aabb& box, float& t) const {
    if constexpr (kPattern >= 0)
      return rayEntryKnown<flatAxis<kPattern>(0), flatAxis<kPattern>(1), flatAxis<kPattern>(2)>(ray, box, t);
    else return rayEntry(ray, box, t);
  }
};

// kPattern: the sweep's flat axes when the walk is compiled for them, as for NearestHit.
template <int kPattern = -1>
struct SweepHits {
  // A constructor rather than aggregate initialisation: that would first clear the whole
  // visitor, prepared lanes included, only to write them again. The lanes wait for the first
  // block: a cast of a cell or two reads one block or none, and the lanes made there, knowing
  // the probe's flat axes, skip what those axes never read.
  SweepHits(const SweepProbe& s, FoundBuffer& f, LayerMask m, int p) : sweep(s), found(f), mask(m), pattern(p) {}
  const SweepProbe& sweep;
  FoundBuffer& found;
  LayerMask mask;
  LayerMask wantedLayers() const { return mask; }  // cells on none of these are passed by
  int pattern;
  bool ready = false;
  columns::SweepLanes prepared;  // made at the first block, read by every block

  PHYSICS_INLINE void operator()(const GridEntry& e, bool counts) {
    // The boxes handed over one by one are mostly the overflow's (the floor), which a cast
    // along the field passes above: one not met across the flat y axis is passed by before the
    // rest of its test. (The same answer: the full test requires that overlap too.)
    if constexpr (kPattern >= 0 && flatAxis<kPattern>(1))
      if (!((sweep.start.min.y < e.box.max.y) & (e.box.min.y < sweep.start.max.y))) return;
    float t;
    bool hit;
    if constexpr (kPattern >= 0)
      hit = sweepEntryKnown<flatAxis<kPattern>(0), flatAxis<kPattern>(1), flatAxis<kPattern>(2)>(sweep, e.box, t);
    else hit = sweepEntryOnce(sweep, e.box, t);
    found.add(counts & e.inMask(mask) & hit, e.index, t);
  }
  PHYSICS_INLINE void cellStart(std::size_t entries) { found.startCell(entries); }
  PHYSICS_INLINE void block(const ColBlock& b, std::size_t lanes, unsigned counts) {
    float t[ColBlock::kLanes];
    found.addBlock(b, sweepBlock<false>(b, lanes, nullptr, t) & counts, t);
  }
  // block() with the first-cell test folded into the sweep's (see OverlapHits::blockFirst).
  PHYSICS_INLINE void blockFirst(const ColBlock& b, std::size_t lanes, const columns::FirstLanes& first) {
    float t[ColBlock::kLanes];
    found.addBlock(b, sweepBlock<true>(b, lanes, &first, t), t);
  }

 private:
  // The sweep kernel for this probe's flat axes, with the first-cell test folded in or not;
  // the lanes are made at the first block that needs them.
  template <bool kFolded>
  PHYSICS_INLINE unsigned sweepBlock(const ColBlock& b, std::size_t lanes, const columns::FirstLanes* first,
                                     float (&t)[ColBlock::kLanes]) {
    unsigned hits = 0;
    auto test = [&](auto p) PHYSICS_LAMBDA_INLINE {
      constexpr int kP = decltype(p)::value;
      constexpr bool kX = flatAxis<kP>(0), kY = flatAxis<kP>(1), kZ = flatAxis<kP>(2);
      if (!ready) {
        prepared = columns::SweepLanes::make<kX, kY, kZ>(sweep, mask);
        ready = true;
      }
      if constexpr (kFolded) hits = columns::sweepFirstBlock<kX, kY, kZ>(prepared, *first, b, lanes, t);
      else hits = columns::sweepBlock<kX, kY, kZ>(prepared, b, lanes, t);
    };
    if constexpr (kPattern >= 0) test(std::integral_constant<int, kPattern>{});
    else withFlatAxes(pattern, test);
    return hits;
  }
};

struct OverlapHits {
  OverlapHits(const Aabb& q, FoundBuffer& f, LayerMask m)
      : query(q), found(f), mask(m), prepared(columns::OverlapLanes::make(q, m)) {}
  const Aabb& query;
  FoundBuffer& found;
  LayerMask mask;
  LayerMask wantedLayers() const { return mask; }  // cells on none of these are passed by
  columns::OverlapLanes prepared;  // made once, read by every block (see SweepHits' constructor)

  PHYSICS_INLINE void operator()(const GridEntry& e, bool counts) {
    found.add(counts & e.inMask(mask) & interiorsOverlap(query, e.box), e.index, 0);
  }
  PHYSICS_INLINE void cellStart(std::size_t entries) { found.startCell(entries); }
  PHYSICS_INLINE void block(const ColBlock& b, std::size_t lanes, unsigned counts) {
    found.addSlots(b, columns::overlapBlock(prepared, b, lanes) & counts);
  }
  PHYSICS_INLINE void blockFirst(const ColBlock& b, std::size_t lanes, const columns::FirstLanes& first) {
    found.addSlots(b, columns::overlapFirstBlock(prepared, first, b, lanes));
  }
};
// Their blocks are written where FoundBuffer::startCell() has made room, so the walks must hear
// of every cell first (see CellGrid::visitBlocksInRect()).
static_assert(requires(SweepHits<>& v, OverlapHits& o) {
  v.cellStart(std::size_t{});
  o.cellStart(std::size_t{});
});

// Whether a direction runs along a lane and nothing else (only z non-zero, and finite), as the
// casts of towers and units do.
PHYSICS_INLINE bool alongLaneOnly(Vec3 d) {
  return d.x == 0 && d.y == 0 && std::fabs(d.z) > 0 && std::fabs(d.z) <= std::numeric_limits<float>::max();
}
// SweepProbe::make() for such a direction: the very same probe (the unit direction is exactly
// +-1 along z, whose inverse is itself, and x and y stay flat), without the general way's
// working out of which axes move and by how much.
PHYSICS_INLINE SweepProbe sweepAlongLane(Vec3 center, Vec3 half, float dz, float length) {
  SweepProbe s = SweepProbe::startingAt(center, half, length);
  const float unit = std::copysign(1.0f, dz);
  s.dir = {0.0f, 0.0f, unit};
  s.axis[2].inv = unit;  // its own inverse
  s.axis[2].neg = unit < 0;
  s.axis[2].flat = false;
  return s;
}

// A box cast's answer, written out: the point is from + way * distance, worked out in a vector
// register where the target has one (each lane the same multiply and add as the plain
// arithmetic, so the same bits) rather than a component at a time and then put together.
// (The halves below are the 64-bit layouts of a RaycastHit and a hot record; elsewhere the plain
// way writes the fields.)
#if PHYSICS_COLUMNS_SSE2 && UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
#define PHYSICS_HIT_HALVES 1
static_assert(sizeof(RaycastHit) == 32 && offsetof(RaycastHit, distance) == 8 && offsetof(RaycastHit, point) == 12 &&
              offsetof(RaycastHit, user) == 24);
static_assert(offsetof(Hot, generation) == offsetof(Hot, user) + 8 && sizeof(Hot) >= offsetof(Hot, user) + 16);
#else
#define PHYSICS_HIT_HALVES 0
#endif
struct HitWriter {
#if PHYSICS_HIT_HALVES
  __m128 from, way;
  HitWriter(Vec3 c, Vec3 d) : from(_mm_setr_ps(c.x, c.y, c.z, 0)), way(_mm_setr_ps(d.x, d.y, d.z, 0)) {}
  // The answer as its two halves, straight from the found slot and distance (side by side in a
  // Found) and the hot record's owner and generation (side by side there too), two stores.
  PHYSICS_INLINE void write(RaycastHit& o, const Found& f, const Hot& h) const {
    const __m128 slotDistance = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&f.slot)));
    const __m128 userGeneration = _mm_loadu_ps(reinterpret_cast<const float*>(&h.user));
    const __m128 p = _mm_add_ps(from, _mm_mul_ps(way, _mm_shuffle_ps(slotDistance, slotDistance, _MM_SHUFFLE(1, 1, 1, 1))));
    const __m128 generationX = _mm_unpacklo_ps(_mm_castsi128_ps(_mm_srli_si128(_mm_castps_si128(userGeneration), 8)), p);
    float* to = reinterpret_cast<float*>(&o);
    _mm_storeu_ps(to, _mm_unpacklo_ps(slotDistance, generationX));  // slot, generation, distance, x
    _mm_storeu_ps(to + 4, _mm_shuffle_ps(p, userGeneration, _MM_SHUFFLE(1, 0, 2, 1)));  // y, z, user
  }
#else
  Vec3 from, way;
  HitWriter(Vec3 c, Vec3 d) : from(c), way(d) {}
  void write(RaycastHit& o, const Found& f, const Hot& h) const {
    o = {{f.slot, h.generation}, f.distance, from + way * f.distance, h.user};
  }
#endif
};
}  // namespace

// Each query runs one of two walks, chosen once: the plain one while no cell is crowded (the
// usual field), the searching one otherwise. Each copy builds its own probe from the
// arguments, so the plain walk keeps the probe and its running state in registers: the
// searching code it never calls would otherwise force them into memory.
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float length, LayerMask mask) const {
  // (A ray keeps one probe for both walks: copying it costs more than it saves.)
  const RayProbe ray = RayProbe::make(origin, dir, length);
  if (!ray.valid) return std::nullopt;
  const Impl& m = *impl_;
  const int pattern = columns_detail::flatPattern(ray.axis);
  auto cast = [&](auto maySearch, auto fixedPattern) -> std::optional<RaycastHit> {
    NearestHit<std::vector<Hot>, decltype(fixedPattern)::value> nearest{ray, m.hot, mask, pattern};
    for (const GridEntry& e : m.grid.overflow()) nearest(e, true);
    m.grid.walkRay<decltype(maySearch)::value>(ray, nearest.best, nearest);
    if (nearest.bestSlot == kNoSlot) return std::nullopt;
    const float best = nearest.best;
    return RaycastHit{m.idOf(nearest.bestSlot), best, origin + ray.dir * best, m.hot[nearest.bestSlot].user};
  };
  // Nearly every ray the game casts runs straight along a lane: its walk has the block test
  // for that built in, rather than choosing one at every block.
  using AlongLane = std::integral_constant<int, kAlongLane>;
  using AnyWay = std::integral_constant<int, -1>;
  if (m.grid.hasCrowdedCells())
    return pattern == kAlongLane ? cast(std::true_type{}, AlongLane{}) : cast(std::true_type{}, AnyWay{});
  return pattern == kAlongLane ? cast(std::false_type{}, AlongLane{}) : cast(std::false_type{}, AnyWay{});
}

void PhysicsWorld::boxCastAll(Vec3 center, Vec3 half, Vec3 dir, float length, LayerMask mask,
                              std::vector<RaycastHit>& out) const {
  // `out` is emptied only where the cast ends with no answers: otherwise it is sized to the
  // answers at the end, so the places a caller's vector holds from its last cast are written
  // over rather than each made anew first (a place is made by clearing it).
  Impl& m = *impl_;
  // Inline in both calls below: left to itself the compiler keeps it out of line, and the
  // call and its frame cost a cast of a cell or two a few dozen instructions.
  // A cast straight along a lane (nearly every one the game makes) is known for one when the
  // call is compiled: its probe is made directly, it moves whenever it has a length, and its
  // axes need not be looked at.
  auto cast = [&m, mask, &out](auto maySearch, auto alongLane, Vec3 c, Vec3 h, Vec3 towards,
                               float reach) PHYSICS_LAMBDA_INLINE {
    constexpr bool kAlong = decltype(alongLane)::value;
    const SweepProbe sweep = kAlong ? sweepAlongLane(c, sanitizeHalf(h), towards.z, reach)
                                    : SweepProbe::make(c, sanitizeHalf(h), towards, reach);
    if (!sweep.valid) {
      out.clear();
      return;
    }
    m.found.clear();
    const bool moving = kAlong ? sweep.length > 0 : sweep.length > 0 && !(sweep.dir == Vec3{});
    if (moving) {
      const int pattern = kAlong ? kAlongLane : columns_detail::flatPattern(sweep.axis);
      auto sweepWith = [&](auto fixedPattern) PHYSICS_LAMBDA_INLINE {
        SweepHits<decltype(fixedPattern)::value> hits{sweep, m.found, mask, pattern};
        for (const GridEntry& e : m.grid.overflow()) hits(e, true);
        // A cell's box cast a little way along its lane (a tower's or a unit's look ahead)
        // goes straight to its few cells; anything else takes the full walk.
        if constexpr (decltype(fixedPattern)::value == kAlongLane)
          if (m.grid.walkColumnSweep<decltype(maySearch)::value>(sweep, hits)) return;
        m.grid.walkSweep<decltype(maySearch)::value>(sweep, hits);
      };
      // A cast along a lane (flat along x and y), as the game's nearly always are, has its
      // block test built in (see raycast()).
      if (pattern == kAlongLane) sweepWith(std::integral_constant<int, kAlongLane>{});
      else sweepWith(std::integral_constant<int, -1>{});
    } else {
      // A box that goes nowhere (a cell probe) reports exactly its start overlaps, all at
      // distance 0: the overlap walk and its plain interior test find those for less.
      OverlapHits hits{sweep.start, m.found, mask};
      for (const GridEntry& e : m.grid.overflow()) hits(e, true);
      m.grid.walkRectInline<decltype(maySearch)::value>(sweep.start, hits);
    }
    // In locals: the answers' stores could otherwise be writing the world's list of hot records
    // or the probe, for all the compiler knows, and it read both again for every answer. They
    // are written in creation order as the sort hands them over. (Most casts find nothing, one
    // box, or boxes from one cell, already in order: that is asked inline.)
    const Hot* hot = m.hot.data();
    const std::size_t n = m.found.count;
    if (n == 0) {
      out.clear();
      return;
    }
    out.resize(n);
    RaycastHit* o = out.data();
    if (moving) {
      const HitWriter writer(c, sweep.dir);
      m.found.emitBySerial(m.hot, [&](const Found& f) PHYSICS_LAMBDA_INLINE { writer.write(*o++, f, hot[f.slot]); });
    } else {
      // The overlap walk leaves the distances unwritten: every answer is at distance 0, and its
      // point c + dir * 0 (worked out so, for the same bits: a -0 of c may come out +0).
      const Vec3 at = c + sweep.dir * 0.0f;
      m.found.emitBySerial(m.hot, [&](const Found& f) PHYSICS_LAMBDA_INLINE {
        *o++ = {{f.slot, hot[f.slot].generation}, 0.0f, at, hot[f.slot].user};
      });
    }
  };
  const bool along = alongLaneOnly(dir);
  if (m.grid.hasCrowdedCells()) {
    if (along) cast(std::true_type{}, std::true_type{}, center, half, dir, length);
    else cast(std::true_type{}, std::false_type{}, center, half, dir, length);
  } else {
    if (along) cast(std::false_type{}, std::true_type{}, center, half, dir, length);
    else cast(std::false_type{}, std::false_type{}, center, half, dir, length);
  }
}

void PhysicsWorld::overlapBox(Vec3 center, Vec3 half, LayerMask mask, std::vector<ColliderId>& out) const {
  out.clear();
  Impl& m = *impl_;
  auto gather = [&m, mask, &out](auto maySearch, Vec3 c, Vec3 h) {
    const Aabb q = aabbOf(c, sanitizeHalf(h));
    m.found.clear();
    OverlapHits hits{q, m.found, mask};
    for (const GridEntry& e : m.grid.overflow()) hits(e, true);
    m.grid.walkRectInline<decltype(maySearch)::value>(q, hits);
    m.found.sortBySerial(m.hot);
    for (const Found& f : m.found) out.push_back(m.idOf(f.slot));
  };
  if (m.grid.hasCrowdedCells()) gather(std::true_type{}, center, half);
  else gather(std::false_type{}, center, half);
}

// ---- contacts -----------------------------------------------------------------------

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  Impl& m = *impl_;
  if (!validLayer(a) || !validLayer(b) || m.layersIgnored(a, b) == ignore) return;
  if (ignore) {
    m.layerIgnore[a] |= 1u << b;
    m.layerIgnore[b] |= 1u << a;
  } else {
    m.layerIgnore[a] &= ~(1u << b);
    m.layerIgnore[b] &= ~(1u << a);
  }
  // Rare (scene setup), so simply re-examine everything on the two layers.
  for (std::uint32_t i = 0; i < m.slots.size(); ++i) {
    const Slot& s = m.slots[i];
    if (!s.alive || !s.desc.enabled || (s.desc.layer != a && s.desc.layer != b)) continue;
    m.dropIneligible(i);
    m.markDirty(i);
  }
}

bool PhysicsWorld::layersIgnored(int a, int b) const {
  return validLayer(a) && validLayer(b) && impl_->layersIgnored(a, b);
}

void PhysicsWorld::ignoreCollision(ColliderId a, ColliderId b, bool ignore) {
  Impl& m = *impl_;
  Slot* sa = m.slotOf(a);
  Slot* sb = m.slotOf(b);
  if (!sa || !sb || a.index == b.index || contains(sa->ignored, b.index) == ignore) return;
  if (ignore) {
    sa->ignored.push_back(b.index);
    sb->ignored.push_back(a.index);
    m.separate(a.index, b.index);
    return;
  }
  eraseValue(sa->ignored, b.index);
  eraseValue(sb->ignored, a.index);
  if (sa->desc.enabled) m.markDirty(a.index);
  if (sb->desc.enabled) m.markDirty(b.index);
}

bool PhysicsWorld::pairIgnored(ColliderId a, ColliderId b) const {
  const Slot* sa = impl_->slotOf(a);
  return sa && impl_->slotOf(b) && contains(sa->ignored, b.index);
}

void PhysicsWorld::Impl::dropSeparated(std::uint32_t a) {
  Slot& s = slots[a];
  for (std::size_t i = 0; i < s.touching.size();) {
    const std::uint32_t b = s.touching[i];
    if (interiorsOverlap(s.box, slots[b].box)) ++i;
    else separate(a, b);  // swaps the last partner into position i
  }
}

// A pair the walk found overlapping and willing: reported unless it already holds or the two
// ignore each other. Rare next to the walk itself (most frames make no new contact), so it
// stays out of line and the walk keeps its registers.
PHYSICS_COLD void PhysicsWorld::Impl::pairUp(std::uint32_t a, std::uint32_t b) {
  Slot& sa = slots[a];
  Slot& sb = slots[b];
  if ((!sa.ignored.empty() && contains(sa.ignored, b)) || touching(a, b)) return;
  sa.touching.push_back(b);
  sb.touching.push_back(a);
  flags[a].touches = true;
  flags[b].touches = true;
  newPairs.push_back(sa.serial < sb.serial ? NewPair{sa.serial, sb.serial, a, b} : NewPair{sb.serial, sa.serial, b, a});
}

// Most of the field moves every frame, so most candidates are dirty too. A dirty trigger still
// waits its own turn in this pass and will find this collider then (its flag is cleared by
// now), so each moving pair is looked at once rather than twice. Triggers take their turns
// first and pair with solids whether those moved or not; a solid only looks for triggers that
// stood still. Pairs may be taken as the walk finds them or once it is done (the scan of
// ordinary cells notes them first): nothing the walk reads changes, and the pairs are sorted
// at the end, so the order they were taken in leaves no trace.
template <bool kTrigger, bool kMaySearch>
PHYSICS_INLINE void PhysicsWorld::Impl::findNewContacts(std::uint32_t a, float overflowLow, float overflowHigh) {
  const Slot& s = slots[a];
  const std::uint32_t ignoredLayers = layerIgnore[flags[a].layer];
  struct Candidates {
    PhysicsWorld::Impl& m;
    const Aabb& box;
    std::uint32_t a;
    std::uint32_t ignoredLayers;
    PHYSICS_INLINE void take(std::uint32_t b, bool otherTrigger) {
      if (b == a) return;
      // A trigger pairs with anything but a trigger still waiting its turn; a solid only
      // with triggers that did not move.
      if (kTrigger ? (otherTrigger && m.flags[b].dirty) : (!otherTrigger || m.flags[b].dirty)) return;
      m.pairUp(a, b);
    }
    PHYSICS_INLINE void operator()(const GridEntry& e, bool counts) {
      if (!counts || ((ignoredLayers >> e.layer) & 1u) || !interiorsOverlap(box, e.box)) return;
      take(e.index, e.trigger);
    }
    // An ordinary cell: the overlaps of a whole block first, then the few that overlap.
    PHYSICS_INLINE void block(const ColBlock& b, std::size_t lanes, unsigned counts) {
      for (unsigned hits = columns::overlapBlock(box, b, lanes, ~ignoredLayers) & counts; hits; hits &= hits - 1) {
        const int l = std::countr_zero(hits);
        take(b.index[l], b.trigger[l] != 0);
      }
    }
  };
  Candidates consider{*this, s.box, a, ignoredLayers};
  // The overflow holds the floor and the like, which nearly every collider misses along y
  // alone: the same test as interiorsOverlap(), asked y first and stopping at the first miss.
  // One wholly above or below the whole overflow (see contactPass) need not walk it at all.
  if (s.box.min.y < overflowHigh && overflowLow < s.box.max.y) {
    for (const GridEntry& e : grid.overflow()) {
      const Aabb& o = e.box;
      if (s.box.min.y < o.max.y && o.min.y < s.box.max.y && !((ignoredLayers >> e.layer) & 1u) &&
          interiorsOverlap(s.box, o))
        consider.take(e.index, e.trigger);
    }
  }
  if (s.listed == Placement::kCells) {
    // The usual search: a shot's cell or two (see contact_scan.h).
    ContactScan::listed<kMaySearch>(grid, s.cells, s.box, ~ignoredLayers,
                                    [consider](std::uint32_t b, bool otherTrigger) mutable PHYSICS_LAMBDA_INLINE {
                                      consider.take(b, otherTrigger);
                                    });
  } else {
    // A copy for the out-of-line walk: were `consider` itself handed over, it would have to
    // be built in memory for every search, the usual ones too.
    Candidates walker = consider;
    grid.walkRect<kMaySearch>(s.box, walker);
  }
}

template <bool kMaySearch>
void PhysicsWorld::Impl::contactPass() {
  // Contacts only change where something changed: each dirty collider first drops the
  // contacts it no longer overlaps, then looks for new ones around it. Boxes stay put during
  // the pass, so whether a pair overlaps reads the same whichever side asks first: the drops
  // and the searches may interleave. (A removed collider has no contacts left to drop.)
  // (A removed collider is unlisted before it dies, so a listed one is alive: the one test
  // answers both.)
  auto listed = [](const Slot& s) { return s.listed != Placement::kNone; };
  // Moving triggers first: they find every pair they are in. A moved solid then only has to
  // look for triggers that stood still, and when no trigger did, it has nothing to look for.
  // Every collider drops its parted contacts in the first round: no search reads a solid's
  // flag, so a solid has nothing left for the second round but its search, if any.
  // The heights the overflow's boxes reach over, lowest bottom to highest top: nothing in the
  // pass moves a box, so they hold for every search. A box whose bounds are NaN widens nothing
  // here and meets nothing in the walk either; an empty overflow is met by nothing.
  float overflowLow = std::numeric_limits<float>::infinity();
  float overflowHigh = -std::numeric_limits<float>::infinity();
  for (const GridEntry& e : grid.overflow()) {
    if (e.box.min.y < overflowLow) overflowLow = e.box.min.y;
    if (e.box.max.y > overflowHigh) overflowHigh = e.box.max.y;
  }
  // The queue comes in the order things moved, triggers and solids mixed as the field has
  // them, so a branch on which each one is would be guessed wrong again and again. The first
  // walk drops parted contacts and notes the triggers in order, without a branch on them; a
  // trigger keeps its flag until its turn in the second, so each trigger still meets the others
  // as the one loop did: those before it done, those after it waiting. (Fetching each trigger's
  // slot a few turns ahead was tried: the second walk is short and even enough for the
  // processor to run ahead into the next slots by itself, and the fetches cost more than they
  // saved.)
  const std::size_t queued = dirty.size();
  const std::uint32_t* const queue = dirty.data();
  movers.resize(queued);
  std::uint32_t* const triggers = movers.data();
  std::size_t moved = 0;
  for (std::size_t i = 0; i < queued; ++i) {
    const std::uint32_t a = queue[i];
    ContactFlags& h = flags[a];
    h.dirty = h.trigger;
    if (h.touches) dropSeparated(a);
    triggers[moved] = a;
    moved += h.trigger;
  }
  std::size_t movingTriggers = 0;
  for (std::size_t i = 0; i < moved; ++i) {
    const std::uint32_t a = triggers[i];
    flags[a].dirty = false;
    if (!listed(slots[a])) continue;
    ++movingTriggers;
    findNewContacts<true, kMaySearch>(a, overflowLow, overflowHigh);
  }
  if (movingTriggers < listedTriggers) {
    for (std::uint32_t a : dirty)
      if (!flags[a].trigger && listed(slots[a])) findNewContacts<false, kMaySearch>(a, overflowLow, overflowHigh);
  }
  dirty.clear();
}

void PhysicsWorld::collectNewContacts(std::vector<std::pair<ColliderId, ColliderId>>& out) {
  out.clear();
  Impl& m = *impl_;
  m.newPairs.clear();
  if (m.grid.hasCrowdedCells()) m.contactPass<true>();
  else m.contactPass<false>();
  if (m.newPairs.empty()) return;
  std::sort(m.newPairs.begin(), m.newPairs.end(), [](const NewPair& x, const NewPair& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  });
  for (const NewPair& p : m.newPairs) out.emplace_back(m.idOf(p.a), m.idOf(p.b));
}

// ---- the oldest few overlaps -----------------------------------------------------------

namespace {

// The oldest overlaps met so far, oldest first, at most `most` of them (see
// overlapBoxOldest()). Nothing is sorted at the end and nothing past the first few is kept.
// An ordinary cell hands its entries over in creation order, lane by lane and block by block,
// so once the list is full a lane no older than its youngest ends that block, and a block
// whose first lane is no older ends it before its box test.
struct OldestHits {
  static constexpr std::size_t kMost = 8;
  OldestHits(const Aabb& q, const std::vector<Hot>& h, LayerMask m, std::size_t n)
      : query(q), hot(h), mask(m), most(n), prepared(columns::OverlapLanes::make(q, m)) {}
  const Aabb& query;
  const std::vector<Hot>& hot;
  LayerMask mask;
  std::size_t most;  // 1 .. kMost
  std::size_t count = 0;
  // The youngest kept serial once the list is full, above every serial before: what an
  // answer must be older than to be kept, in one comparison (serials count up from 1).
  std::uint64_t limit = ~std::uint64_t{0};
  std::uint64_t serial[kMost];
  std::uint32_t slot[kMost];
  columns::OverlapLanes prepared;  // made once, read by every block
  LayerMask wantedLayers() const { return mask; }  // cells on none of these are passed by

  // Whether an answer of this serial would be kept (serials are unique).
  PHYSICS_INLINE bool wanted(std::uint64_t s) const { return s < limit; }
  // Puts it in its place, the youngest of a full list dropping out.
  PHYSICS_INLINE void keep(std::uint64_t s, std::uint32_t index) {
    std::size_t i = count < most ? count++ : most - 1;
    for (; i > 0 && serial[i - 1] > s; --i) {
      serial[i] = serial[i - 1];
      slot[i] = slot[i - 1];
    }
    serial[i] = s;
    slot[i] = index;
    if (count == most) limit = serial[most - 1];
  }
  // The overflow's entries and a crowded cell's come in no particular order.
  PHYSICS_INLINE void operator()(const GridEntry& e, bool counts) {
    if (!counts || !e.inMask(mask) || !interiorsOverlap(query, e.box)) return;
    const std::uint64_t s = hot[e.index].serial;
    if (wanted(s)) keep(s, e.index);
  }
  PHYSICS_INLINE void take(const ColBlock& b, unsigned hits) {
    for (; hits != 0; hits &= hits - 1) {
      const int l = std::countr_zero(hits);
      if (!wanted(b.serial[l])) return;  // the block's later lanes are younger still
      keep(b.serial[l], b.index[l]);
    }
  }
  PHYSICS_INLINE void block(const ColBlock& b, std::size_t lanes, unsigned counts) {
    if (wanted(b.serial[0])) take(b, columns::overlapBlock(prepared, b, lanes) & counts);
  }
  PHYSICS_INLINE void blockFirst(const ColBlock& b, std::size_t lanes, const columns::FirstLanes& first) {
    if (wanted(b.serial[0])) take(b, columns::overlapFirstBlock(prepared, first, b, lanes));
  }
};

// The cells a finite query box's interior meets, worked out as place() works out a
// collider's, when they are few enough to look at one by one.
bool ownCells(const Aabb& q, CellRect& cells) {
  constexpr long long kMostCells = 4 * CellGrid::kBlock;  // a walk this small lists its cells
  return CellGrid::cellsOf(q, cells) && cells.area() <= kMostCells;
}

}  // namespace

void PhysicsWorld::overlapBoxOldest(Vec3 center, Vec3 half, LayerMask mask, std::size_t most,
                                    std::vector<ColliderId>& out) const {
  if (most > OldestHits::kMost) {  // more than the short list holds: the whole answer, cut
    overlapBox(center, half, mask, out);
    if (out.size() > most) out.resize(most);
    return;
  }
  out.clear();
  if (most == 0) return;
  const Impl& m = *impl_;
  auto gather = [&m, mask, most, &out](auto maySearch, Vec3 c, Vec3 h) {
    const Aabb q = aabbOf(c, sanitizeHalf(h));
    OldestHits hits{q, m.hot, mask, most};
    for (const GridEntry& e : m.grid.overflow()) hits(e, true);
    // A box of a few dozen cells (the chain's cube) walks its own cells, as a listed box walks
    // its own: the cells past the populated ones are empty and cost a look each, where the
    // rectangle walk first clips the box to the populated cells, and after a removal at their
    // edge that means going over every cell the grid keeps to find them again. Shots leave
    // the edge of the field nearly every frame and the chain is often the first to ask after
    // them; leaving the bounds to the next walk that needs them lets one search serve for
    // every removal in between. The same cells are visited as in the rectangle walk, plus
    // empty ones, and each entry counts in its first cell of the walk: the same answer.
    CellRect cells;
    if (ownCells(q, cells)) m.grid.walkListed<decltype(maySearch)::value>(cells, q, hits);
    else m.grid.walkRect<decltype(maySearch)::value>(q, hits);
    for (std::size_t i = 0; i < hits.count; ++i) out.push_back(m.idOf(hits.slot[i]));
  };
  if (m.grid.hasCrowdedCells()) gather(std::true_type{}, center, half);
  else gather(std::false_type{}, center, half);
}

// ---- one collider against a ray ------------------------------------------------------

bool PhysicsWorld::rayStillHits(ColliderId id, Vec3 origin, Vec3 dir, float length, LayerMask mask) const {
  const Impl& m = *impl_;
  const Slot* s = m.slotOf(id);
  if (!s || !s->desc.enabled || m.ownerless != 0 || !((mask >> s->desc.layer) & 1u) || !s->desc.user) return false;
  // The very test raycast applies to each collider it walks past, on the same box.
  const RayProbe ray = RayProbe::make(origin, dir, length);
  float t;
  return ray.valid && rayEntry(ray, s->box, t);
}

}  // namespace engine

// ---- many looks at once ----------------------------------------------------------------

namespace engine {

void PhysicsWorld::overlapBoxes(const std::vector<BoxLook>& looks, std::vector<LookHit>& out) const {
  out.clear();
  Impl& m = *impl_;
  // Each look is the overlap walk overlapBox() takes, down the cells the look's box covers:
  // the grid passes by every cell that holds nothing on the look's layers in a step or two, so
  // a long look down a lane costs about the few colliders of its layers it meets there, however
  // many the world holds elsewhere. Each look's finds keep the box their slot holds, which is
  // the box every query tests them by.
  auto gather = [&m, &looks, &out](auto maySearch) {
    for (std::uint32_t k = 0; k < looks.size(); ++k) {
      const Aabb q = aabbOf(looks[k].center, sanitizeHalf(looks[k].half));
      m.found.clear();
      OverlapHits hits{q, m.found, looks[k].mask};
      for (const GridEntry& e : m.grid.overflow()) hits(e, true);
      m.grid.walkRect<decltype(maySearch)::value>(q, hits);
      m.found.sortBySerial(m.hot);
      for (const Found& f : m.found) {
        const Slot& s = m.slots[f.slot];
        out.push_back({k, m.idOf(f.slot), s.box.min, s.box.max});
      }
    }
  };
  if (m.grid.hasCrowdedCells()) gather(std::true_type{});
  else gather(std::false_type{});
}

}  // namespace engine
