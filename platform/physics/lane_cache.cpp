#include "platform/physics/lane_cache.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Half the width of the line's neighbourhood across the lane. Any width catches every box a
// ray along the line can hit; the look takes in the whole columns of cells this meets (and
// everything up and down), so that a lane found empty stays empty until something comes into
// those cells (PhysicsWorld::enteredCellsSince): a box that moves within its own cells
// cannot reach the line unseen then, as it would lie in the look already.
constexpr float kLookHalfWidth = 0.25f;
// The least a look reaches past the stretches asked about. The wizards' stretches never move, so
// a little room is enough; the look then goes on to the end of the grid's cell it stops in (the
// cells are a unit long), since a look pays by the cells it goes down and that room is free.
constexpr float kLookPad = 0.1f;
// Lanes of a sane field: a few per layer mask. Past this many, rays are simply cast.
constexpr std::size_t kMaxLanes = 64;

// One cache per live world.
struct Registered {
  const World* world;
  std::weak_ptr<LaneCache> cache;
};
std::vector<Registered>& registry() {
  static std::vector<Registered> r;
  return r;
}

}  // namespace

std::shared_ptr<LaneCache> laneCacheOf(World& w) {
  std::vector<Registered>& r = registry();
  for (std::size_t i = 0; i < r.size();) {
    // A cache whose units are all gone may belong to a world that no longer exists, whose
    // address a new world now has: drop it rather than hand it out.
    if (r[i].cache.expired()) {
      r[i] = r.back();
      r.pop_back();
      continue;
    }
    if (r[i].world == &w) return r[i].cache.lock();
    ++i;
  }
  auto cache = std::make_shared<LaneCache>();
  r.push_back({&w, cache});
  return cache;
}

int LaneCache::laneFor(const PhysicsWorld& p, float x, float y, LayerMask mask) {
  for (std::size_t i = 0; i < lanes_.size(); ++i)
    if (lanes_[i].x == x && lanes_[i].y == y && lanes_[i].mask == mask) return static_cast<int>(i);
  if (lanes_.size() >= kMaxLanes) return -1;
  Lane lane;
  lane.x = x;
  lane.y = y;
  lane.mask = mask;
  lane.col0 = static_cast<int>(std::floor(x - kLookHalfWidth));  // x is in sane range (see cast())
  lane.col1 = static_cast<int>(std::floor(x + kLookHalfWidth));
  lane.wantLo = std::numeric_limits<float>::infinity();
  lane.wantHi = -std::numeric_limits<float>::infinity();
  p.keepEntriesOf(mask);  // before the lane's first look, so every later entry is stamped
  lanes_.push_back(std::move(lane));
  return static_cast<int>(lanes_.size() - 1);
}

PhysicsWorld::BoxLook LaneCache::lookBox(const Lane& lane) {
  // Whole numbers (in sane range, see cast()), so the box's ends come out as these exactly and
  // its walk never takes in the next cell for a rounding step; across, the lane's columns of
  // cells exactly, and up and down without end.
  const float lo = std::floor(lane.wantLo - kLookPad), hi = std::ceil(lane.wantHi + kLookPad);
  const float x0 = static_cast<float>(lane.col0), x1 = static_cast<float>(lane.col1) + 1;
  return {{x0 * 0.5f + x1 * 0.5f, lane.y, lo * 0.5f + hi * 0.5f},
          {(x1 - x0) * 0.5f, std::numeric_limits<float>::infinity(), (hi - lo) * 0.5f},
          lane.mask};
}

void LaneCache::look(const PhysicsWorld& p, Lane& lane) {
  // Whatever made this lane's look stale has usually done the same to the other lanes on its
  // layers (the enemies all walk at once), and their first rays are not far off: one look
  // down them all now spares each of them asking which lanes are due when its turn comes.
  due_.clear();
  for (std::size_t i = 0; i < lanes_.size(); ++i) {
    const Lane& l = lanes_[i];
    if (&l == &lane || (l.version != 0 && stale(p, l))) due_.push_back(i);
  }
  lookTogether(p);
}

void LaneCache::lookTogether(const PhysicsWorld& p) {
  boxes_.clear();
  for (std::size_t i : due_) boxes_.push_back(lookBox(lanes_[i]));
  p.overlapBoxes(boxes_, hits_);
  // The hits come grouped by look, in the order of due_.
  const PhysicsWorld::LookHit* hit = hits_.data();
  const PhysicsWorld::LookHit* const end = hit + hits_.size();
  for (std::size_t k = 0; k < due_.size(); ++k) {
    Lane& lane = lanes_[due_[k]];
    previous_.swap(lane.held);
    lane.held.clear();
    for (; hit != end && hit->look == k; ++hit) lane.held.push_back({hit->collider, {hit->min, hit->max}});
    settle(p, lane, boxes_[k]);
  }
}

void LaneCache::settle(const PhysicsWorld& p, Lane& lane, const PhysicsWorld::BoxLook& box) {
  ++looks_;
  // The same colliders with the same boxes (over a stretch that can only have grown): what the
  // old contents answered, these answer too.
  auto same = [](const Held& a, const Held& b) {
    return a.id == b.id && a.box.min == b.box.min && a.box.max == b.box.max;
  };
  if (lane.version == 0 || !std::equal(lane.held.begin(), lane.held.end(), previous_.begin(), previous_.end(), same)) {
    // What came (a collider of its own, or one with another box): everything else the lane
    // holds now it held before, with the very same box. A lane holds a handful of boxes.
    lane.came.clear();
    for (const Held& h : lane.held)
      if (std::none_of(previous_.begin(), previous_.end(), [&](const Held& was) { return same(h, was); }))
        lane.came.push_back(h.box);
    lane.previous = lane.version;  // 0 after the first look: nothing to move on from
    lane.version = ++versions_;
  }
  // The ends as the overlap test saw them; the rays' slack covers any rounding.
  const Aabb q = aabbOf(box.center, box.half);
  lane.lo = q.min.z;
  lane.hi = q.max.z;
  lane.row0 = static_cast<int>(q.min.z);  // whole numbers, see lookBox()
  lane.row1 = static_cast<int>(q.max.z) - 1;
  lane.stamp = p.changeStamp();
  lane.clearAt = kNotClear;  // the stretch and the contents it was told of are gone
}

bool LaneCache::holdsSince(const PhysicsWorld& p, int index, std::uint64_t version) {
  if (version == 0 || index < 0 || static_cast<std::size_t>(index) >= lanes_.size()) return false;
  Lane& lane = lanes_[static_cast<std::size_t>(index)];
  if (stale(p, lane)) look(p, lane);
  return lane.version == version;
}

bool LaneCache::movedOnFrom(const PhysicsWorld& p, int index, std::uint64_t& version, Vec3 origin, Vec3 dir,
                            float reach) const {
  if (version == 0 || index < 0 || static_cast<std::size_t>(index) >= lanes_.size()) return false;
  const Lane& lane = lanes_[static_cast<std::size_t>(index)];
  if (lane.previous != version || p.changedSince(lane.mask, lane.stamp)) return false;
  // Every box the old contents held is held still with the same box, or gone (which can only
  // take from an answer; a blocker's caller sees that it stands): only what came can change
  // what the ray meets. The test is the one the cast applies to each box.
  const RayProbe ray = RayProbe::make(origin, dir, reach);
  if (!ray.valid) return false;
  for (const Aabb& box : lane.came) {
    float t;
    if (rayEntry(ray, box, t)) return false;
  }
  version = lane.version;
  return true;
}

std::uint64_t LaneCache::versionNow(const PhysicsWorld& p, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                                    int index) const {
  if (!alongALane(origin, dir, length) || index < 0 || static_cast<std::size_t>(index) >= lanes_.size()) return 0;
  const Lane& lane = lanes_[static_cast<std::size_t>(index)];
  if (lane.x != origin.x || lane.y != origin.y || lane.mask != mask || p.changedSince(mask, lane.stamp)) return 0;
  float lo, hi;
  stretchOf(origin, dir, length, lo, hi);
  return lo >= lane.lo && hi <= lane.hi ? lane.version : 0;
}

LaneCache::Answer LaneCache::cast(const PhysicsWorld& p, Vec3 origin, Vec3 dir, float length, LayerMask mask,
                                  Found& found, int& laneIndex, std::uint64_t* version, bool mayLook) {
  if (version) *version = 0;
  if (!alongALane(origin, dir, length)) return Answer::kNotALane;
  // The caller's lane of last time, checked here so that the usual case costs no call.
  const bool same = laneIndex >= 0 && static_cast<std::size_t>(laneIndex) < lanes_.size() &&
                    lanes_[static_cast<std::size_t>(laneIndex)].x == origin.x &&
                    lanes_[static_cast<std::size_t>(laneIndex)].y == origin.y &&
                    lanes_[static_cast<std::size_t>(laneIndex)].mask == mask;
  if (!same) laneIndex = laneFor(p, origin.x, origin.y, mask);
  if (laneIndex < 0) return Answer::kNotALane;
  Lane& lane = lanes_[static_cast<std::size_t>(laneIndex)];
  float lo, hi;
  stretchOf(origin, dir, length, lo, hi);
  if (lane.version == 0 || lo < lane.lo || hi > lane.hi || stale(p, lane)) {
    if (!mayLook) return Answer::kNotALane;
    lane.wantLo = std::min(lane.wantLo, lo);
    lane.wantHi = std::max(lane.wantHi, hi);
    look(p, lane);
  }
  if (lane.held.empty()) {  // the usual wizards' lane between waves of enemies
    if (version) *version = lane.version;
    return Answer::kMiss;
  }
  const RayProbe ray = RayProbe::make(origin, dir, length);
  float best = std::numeric_limits<float>::infinity();
  const Held* winner = nullptr;
  void* user = nullptr;
  bool passedGone = false;
  for (const Held& h : lane.held) {
    float t;
    if (!rayEntry(ray, h.box, t) || !(t < best)) continue;
    // Gone, switched off or moved to another layer since the look: the ray no longer sees it.
    const ColliderDesc* d = p.get(h.id);
    if (!d || !d->enabled || !((mask >> d->layer) & 1u)) {
      passedGone = true;
      continue;
    }
    best = t;
    winner = &h;
    user = d->user;
  }
  // A collider passed over as gone may come back (switched on again, or back on the layer) with
  // the very box the lane holds, and a later look would not tell: the lane's contents cannot
  // vouch for this answer then, only nothing changing at all can.
  if (version && !passedGone) *version = lane.version;
  if (!winner) return Answer::kMiss;
  found = {winner->id, best, user};
  return Answer::kHit;
}

}  // namespace engine
