#pragma once
// LaneCache: one shared look down each lane for the wizards' rays along it.
//
// Wizards stand in rows and look up their lane, every one of them along +z from the same line
// (the lane's centre at unit height). The enemies walk every frame, so each wizard used to walk
// its own ray down the cells of the lane every frame. Now the first wizard of a lane to look
// after something moved on the searched layers takes one thin box look along the whole
// stretch its lane's rays cover, and every ray of that lane is answered from the few boxes the
// look found, with the very box test the raycast applies to each box it walks past. The
// enemies all walk in the same frame, so that look is taken down every lane whose layers
// changed at once (PhysicsWorld::overlapBoxes), each down the cells of its own lane.
//
// Why the answers are the raycast's own, bit for bit:
//  - Any box a ray along the line can hit has the line strictly inside it across the lane, so
//    its interior meets the thin look box: the look holds every box the ray could report.
//  - Until something on the layers is added, moved, enabled or put on them (changedSince),
//    nothing can have come into the stretch unseen, and what is still there has the box the
//    look saw. What was removed, disabled or moved off the layers since is passed over by
//    checking the box is still there.
//  - The boxes are kept in creation order and a later box must be strictly nearer to win, so
//    equally near hits go to the older collider, as in the raycast.
//
// Enemies walking down a lane remember how far ahead it is clear (see RayWatch), and that holds
// while nothing on the defenders' layer changes anywhere. When something does change, one look
// per lane says whether that lane still holds exactly what it held before (the same colliders
// with the same boxes): if so, every clear stretch answered from it still holds too, and the
// enemies of that lane need not cast again.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/physics_world.h"

namespace engine {

class World;

class LaneCache {
 public:
  // What a ray found in its lane, as the raycast would report it (the point aside).
  struct Found {
    ColliderId collider;
    float distance = 0;
    void* user = nullptr;
  };
  enum class Answer : std::uint8_t {
    kNotALane,  // the ray does not run along z, or lies out of sensible range: cast it
    kMiss,
    kHit,
  };

  // raycast(origin, dir, length, mask) answered from the ray's lane, looking down the lane
  // again first when something on the layers changed since its last look (or, without
  // `mayLook`, leaving the ray to be cast then). `lane` is where the same caller's ray was found
  // last (tried first; -1 for none) and is updated. `version`, when given, receives which
  // contents of the lane gave the answer (0: none that holdsSince() could vouch for).
  Answer cast(const PhysicsWorld& p, Vec3 origin, Vec3 dir, float length, LayerMask mask, Found& found, int& lane,
              std::uint64_t* version = nullptr, bool mayLook = true);
  // Whether `lane` still holds exactly the contents `version` names, looking again first if
  // its layers changed since its last look. Any answer those contents gave still stands.
  bool holdsSince(const PhysicsWorld& p, int lane, std::uint64_t version);
  // True when cast(p, origin, dir, length, mask, found, lane) would answer kMiss at once,
  // touching nothing: `lane` (the caller's of last time) is the ray's, was looked at since the
  // last change on its layers over a stretch covering the ray, and holds nothing. Inline, for
  // the wizards of an empty lane, who ask every frame. False says nothing; ask cast().
  bool emptyFor(const PhysicsWorld& p, Vec3 origin, Vec3 dir, float length, LayerMask mask, int lane) {
    if (lane < 0 || static_cast<std::size_t>(lane) >= lanes_.size()) return false;
    Lane& l = lanes_[static_cast<std::size_t>(lane)];
    if (!l.held.empty() || l.version == 0 || l.x != origin.x || l.y != origin.y || l.mask != mask) return false;
    // A lane is only ever made for a ray along a lane, so an origin on its line is as sane across
    // and up as that ray's was: what is left of alongALane() is the rest.
    if (!(dir.x == 0 && dir.y == 0 && dir.z != 0 && sane(origin.z) && length >= 0 && length < kSaneRange)) return false;
    float lo, hi;
    stretchOf(origin, dir, length, lo, hi);
    if (!(lo >= l.lo && hi <= l.hi)) return false;
    // The wizards of a lane stand in a row and ask one after another in the same frame: once
    // one of them has been told nothing came in, the others take that until the world changes.
    if (l.clearAt == p.changeStamp()) return true;
    if (p.changedSince(mask, l.stamp) && p.enteredCellsSince(mask, l.col0, l.col1, l.row0, l.row1, l.stamp))
      return false;
    l.clearAt = p.changeStamp();
    return true;
  }

  // What `lane`, looked at since the last change on its layers, can say of the answers given by
  // the contents `version` names: kHolds when it holds just those (what holdsSince() would then
  // say without a look), kIfMissed when its last change came from them (see movedOnFrom()),
  // kNo otherwise, which says nothing: ask holdsSince(). Inline, for the walkers that come
  // after the first of a frame to find that something changed (its call looks down every lane
  // that is due).
  enum class Vouch : std::uint8_t { kNo, kHolds, kIfMissed };
  Vouch vouchFor(const PhysicsWorld& p, int lane, std::uint64_t version) const {
    if (version == 0 || lane < 0 || static_cast<std::size_t>(lane) >= lanes_.size()) return Vouch::kNo;
    const Lane& l = lanes_[static_cast<std::size_t>(lane)];
    if (p.changedSince(l.mask, l.stamp)) return Vouch::kNo;
    return l.version == version ? Vouch::kHolds : l.previous == version ? Vouch::kIfMissed : Vouch::kNo;
  }

  // When `version` names the contents `lane` held before its last change, and the lane was
  // looked at since the last change on its layers: whether the answer those contents gave along
  // the ray from `origin` of `reach` still stands, none of the boxes that came with the change
  // meeting that ray; `version` then moves on to the present contents. What the lane's walkers
  // ask after a defender came into their lane elsewhere than in front of them: their stretch
  // or their blocker holds, and no cast is needed. Out of line: it is asked once a change.
  bool movedOnFrom(const PhysicsWorld& p, int lane, std::uint64_t& version, Vec3 origin, Vec3 dir, float reach) const;

  // Which contents of `lane` (the caller's of last time) lie along the ray now: their version
  // when the lane is the ray's, was looked at since the last change on its layers and covers
  // the ray's stretch; 0 when it cannot tell.
  std::uint64_t versionNow(const PhysicsWorld& p, Vec3 origin, Vec3 dir, float length, LayerMask mask, int lane) const;

  std::size_t lanes() const { return lanes_.size(); }
  std::uint64_t looks() const { return looks_; }  // box looks taken so far

 private:
  static constexpr std::uint64_t kNotClear = ~std::uint64_t{0};  // see Lane::clearAt
  struct Held {
    ColliderId id;
    Aabb box;
  };
  struct Lane {
    float x = 0, y = 0;  // the line, across the lanes and up
    int col0 = 0, col1 = 0;  // the columns of the grid's cells the look goes down
    LayerMask mask = 0;
    float wantLo = 0, wantHi = 0;  // every stretch of z asked about so far lies within these
    float lo = 0, hi = 0;          // the stretch of z the last look covered
    int row0 = 0, row1 = 0;        // and its rows of cells
    std::uint64_t stamp = 0;       // PhysicsWorld::changeStamp() at the last look
    std::uint64_t version = 0;     // names the contents; moves on when a look finds others (0: not looked)
    std::uint64_t previous = 0;    // the version before that (0: none)
    std::vector<Aabb> came;        // the boxes held now that those did not hold (see movedOnFrom())
    // PhysicsWorld::changeStamp() when emptyFor() last found that nothing on the lane's layers
    // had come into its cells since the look: that holds until the stamp moves on, since every
    // change to the world moves it (and a look sets this aside, the stamp never being this).
    std::uint64_t clearAt = kNotClear;
    std::vector<Held> held;        // in creation order
  };

  // Beyond this the float slack below is no longer worth trusting; such rays are simply cast.
  static constexpr float kSaneRange = 1e6f;
  static bool sane(float v) { return std::fabs(v) < kSaneRange; }  // false for NaN and infinities too
  // Whether the ray runs along z within sensible range (else cast() leaves it to the raycast).
  static bool alongALane(Vec3 origin, Vec3 dir, float length) {
    return dir.x == 0 && dir.y == 0 && dir.z != 0 && sane(origin.x) && sane(origin.y) && sane(origin.z) &&
           length >= 0 && length < kSaneRange;
  }
  // The stretch of z the ray can reach, with room either side, far above any rounding of the
  // (edge - origin) distances the box test computes for coordinates in sane range.
  static void stretchOf(Vec3 origin, Vec3 dir, float length, float& lo, float& hi) {
    const float room = 1e-3f * (1 + std::fabs(origin.z) + length);
    lo = (dir.z > 0 ? origin.z : origin.z - length) - room;
    hi = (dir.z > 0 ? origin.z + length : origin.z) + room;
  }

  // Found or added; -1 when there are too many.
  int laneFor(const PhysicsWorld& p, float x, float y, LayerMask mask);
  // Whether the last look down `lane` may no longer tell what lies along it: something on its
  // layers changed since, and either the look found something (which may have moved) or
  // something may have come into the lane's cells.
  static bool stale(const PhysicsWorld& p, const Lane& lane) {
    return p.changedSince(lane.mask, lane.stamp) &&
           (!lane.held.empty() || p.enteredCellsSince(lane.mask, lane.col0, lane.col1, lane.row0, lane.row1, lane.stamp));
  }
  // Looks down `lane` again, and down every other lane whose layers changed since its last look
  // while at it.
  void look(const PhysicsWorld& p, Lane& lane);
  void lookTogether(const PhysicsWorld& p);  // down every lane of due_
  // The thin box a look down `lane` takes.
  static PhysicsWorld::BoxLook lookBox(const Lane& lane);
  // The end of a look down `lane`, which has put what it found in lane.held and what the lane
  // held before in previous_: the version moves on when they differ.
  void settle(const PhysicsWorld& p, Lane& lane, const PhysicsWorld::BoxLook& box);

  std::vector<Lane> lanes_;
  std::vector<Held> previous_;
  std::vector<std::size_t> due_;  // the lanes the next look together covers
  std::vector<PhysicsWorld::BoxLook> boxes_;
  std::vector<PhysicsWorld::LookHit> hits_;
  std::uint64_t versions_ = 0;
  std::uint64_t looks_ = 0;
};

// The shared lane cache of `w`. Units keep the pointer they are given: the cache lives as long
// as any of them does, and so never outlives its world (the world owns the units).
std::shared_ptr<LaneCache> laneCacheOf(World& w);

}  // namespace engine
