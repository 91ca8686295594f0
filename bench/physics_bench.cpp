// Physics queries: our grid against a plain scan of every collider and against Bullet.
//
// Three layouts at 100, 1,000 and 10,000 colliders: a lane field that widens with the count so
// the colliders per cell stay the same; one crowded lane holding everything, eight colliders
// to a cell (sixteen times the field's: enemies bunched up at a wizard with shots flying
// through them), that grows longer with the count; and a pile, every collider stacked on
// one lane of 30 cells, so the colliders per cell (and every box query's answer) grow with
// the count. The pile is reported, not held to the targets: at 10,000 a box query there
// answers with hundreds or thousands of colliders, and no search can be a hundred times
// quicker than a scan whose answer it has to write out in full.
// Every grid answer is checked against the scan before anything is timed, and the run
// aborts on any difference. At the end a table gives ns per query for each case, with the
// ratios we care about.
//
//   bench_physics                       (defaults to a short run)
//   bench_physics --benchmark_filter=field/10000
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/physics/box_math.h"
#include "platform/physics/physics_world.h"

#if WARDLINE_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kQueries = 1024;  // per case, cycled through while timing
constexpr unsigned kSeed = 7177u;

// ---- layouts ---------------------------------------------------------------------------

enum class Layout { kField, kCrowdedLane, kPile };
constexpr Layout kLayouts[] = {Layout::kField, Layout::kCrowdedLane, Layout::kPile};
constexpr Layout kHeldToTargets[] = {Layout::kField, Layout::kCrowdedLane};
const char* nameOf(Layout l) { return l == Layout::kField ? "field" : (l == Layout::kCrowdedLane ? "lane" : "pile"); }

// The area the colliders (and the queries) live in: lanes [x0, x1) by rows [z0, z1).
struct Area {
  int x0, x1;
  int z0 = -10, z1 = 20;
  float width() const { return static_cast<float>(x1 - x0); }
  float length() const { return static_cast<float>(z1 - z0); }
};

constexpr int kLaneDensity = 8;  // colliders per cell on the crowded lane

// Half a collider per cell, as on a busy field; the crowded lane and the pile are one cell wide.
Area areaFor(Layout l, int count) {
  if (l == Layout::kCrowdedLane) return {0, 1, -10, -10 + std::max(12, count / kLaneDensity)};
  if (l == Layout::kPile) return {0, 1};
  const int lanes = std::max(4, count * 2 / 30);
  return {-lanes / 2, lanes - lanes / 2};
}

struct Rng {
  std::mt19937 gen;
  explicit Rng(unsigned seed) : gen(seed) {}
  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  bool chance(double p) { return std::bernoulli_distribution(p)(gen); }
};

// What the game puts on the field: units on cell centres, enemies walking the lanes,
// projectiles, a few long trigger zones, and one floor under everything.
std::vector<ColliderDesc> makeColliders(Layout layout, int count, unsigned seed) {
  Rng rng(seed);
  const Area a = areaFor(layout, count);
  std::vector<ColliderDesc> out;
  ColliderDesc floor;
  floor.center = {(a.x0 + a.x1) * 0.5f, -0.5f, (a.z0 + a.z1) * 0.5f};
  floor.half = {a.width() * 0.5f, 0.5f, (a.z1 - a.z0) * 0.5f};
  floor.layer = 8;
  out.push_back(floor);
  while (static_cast<int>(out.size()) < count) {
    ColliderDesc d;
    const int lane = rng.pick(a.x0, a.x1 - 1);
    // The crowded lane is mostly enemies and shots, with a wizard on one cell in ten; the
    // pile is nothing but units, hundreds to a cell.
    int kind = layout == Layout::kPile ? 1 : rng.pick(0, 99);
    if (layout == Layout::kCrowdedLane) kind = kind < 10 ? 0 : (kind < 65 ? 50 : (kind < 99 ? 90 : 99));
    if (kind < 45) {  // unit on its cell
      d.center = {lane + 0.5f, 0.5f, rng.pick(a.z0, a.z1 - 1) + 0.5f};
      d.half = {0.45f, 0.5f, 0.45f};
    } else if (kind < 85) {  // enemy somewhere along its lane
      d.center = {lane + 0.5f + rng.uniform(-0.15f, 0.15f), 0.5f, rng.uniform(a.z0 + 0.3f, a.z1 - 0.3f)};
      d.half = {0.3f, 0.5f, 0.3f};
      d.layer = 1;
      d.trigger = true;
    } else if (kind < 99) {  // projectile
      d.center = {rng.uniform(a.x0 + 0.1f, a.x1 - 0.1f), rng.uniform(0.2f, 1.2f), rng.uniform(a.z0 + 0.1f, a.z1 - 0.1f)};
      d.half = {0.1f, 0.1f, 0.1f};
      d.layer = 3;
      d.trigger = true;
    } else {  // a zone six cells long
      d.center = {lane + 0.5f, 0.5f, rng.pick(a.z0 + 3, a.z1 - 3) + 0.0f};
      d.half = {0.5f, 0.5f, 3.0f};
      d.layer = 4;
      d.trigger = true;
    }
    out.push_back(d);
  }
  return out;
}

// ---- queries ---------------------------------------------------------------------------

enum class Kind { kRay, kRayShort, kCast, kCastCell, kCastProbe, kOverlapCell, kOverlapArea };
struct CaseInfo {
  Kind kind;
  const char* name;
  const char* what;
};
const CaseInfo kCases[] = {
    {Kind::kRay, "ray", "ray down the lanes, infinite"},
    {Kind::kRayShort, "ray_short", "ray 0.25 along the lane (look-ahead)"},
    {Kind::kCast, "cast", "box cast, half 0.5, 4 along the lane"},
    {Kind::kCastCell, "cast_cell", "box cast, half 0.5, 0.25 along the lane"},
    {Kind::kCastProbe, "cast_probe", "box cast, half 0.5, length 0 (a cell probe)"},
    {Kind::kOverlapCell, "overlap_cell", "overlap, half 0.5 at a cell centre"},
    {Kind::kOverlapArea, "overlap_area", "overlap, 3x3 cells"},
};

struct Query {
  Vec3 origin, half, dir;
  float length;
};

std::vector<Query> makeQueries(Kind kind, Layout layout, int count, unsigned seed) {
  Rng rng(seed);
  const Area a = areaFor(layout, count);
  std::vector<Query> out;
  for (int i = 0; i < kQueries; ++i) {
    const Vec3 cellCentre{rng.pick(a.x0, a.x1 - 1) + 0.5f, 0.5f, rng.pick(a.z0, a.z1 - 1) + 0.5f};
    const Vec3 laneDir{0, 0, rng.chance(0.5) ? 1.0f : -1.0f};
    const Vec3 anywhere{rng.uniform(a.x0, a.x1), rng.uniform(0.1f, 1.4f), rng.uniform(a.z0, a.z1)};
    Query q{cellCentre, {0.5f, 0.5f, 0.5f}, laneDir, 0};
    switch (kind) {
      case Kind::kRay: q = {anywhere, {}, Vec3{rng.uniform(-0.3f, 0.3f), 0, laneDir.z}.normalized(), kInf}; break;
      case Kind::kRayShort: q = {anywhere, {}, laneDir, 0.25f}; break;
      case Kind::kCast: q.length = 4; break;
      case Kind::kCastCell: q.length = 0.25f; break;
      case Kind::kCastProbe: break;
      case Kind::kOverlapCell: break;
      case Kind::kOverlapArea: q = {anywhere, {1.5f, 0.5f, 1.5f}, {}, 0}; break;
    }
    out.push_back(q);
  }
  return out;
}

bool isRay(Kind k) { return k == Kind::kRay || k == Kind::kRayShort; }
bool isCast(Kind k) { return k == Kind::kCast || k == Kind::kCastCell || k == Kind::kCastProbe; }

// ---- the plain scan ----------------------------------------------------------------------

// Every collider tested for every query, in creation order, with the same exact box tests.
struct Scan {
  std::vector<Aabb> boxes;
  std::vector<ColliderId> ids;
  std::vector<void*> users;

  std::optional<RaycastHit> raycast(Vec3 o, Vec3 d, float len) const {
    const RayProbe ray = RayProbe::make(o, d, len);
    float best = kInf, t;
    std::size_t hit = boxes.size();
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (rayEntry(ray, boxes[i], t) && t < best) {
        best = t;
        hit = i;
      }
    if (hit == boxes.size()) return std::nullopt;
    return RaycastHit{ids[hit], best, o + ray.dir * best, users[hit]};
  }
  void boxCastAll(Vec3 c, Vec3 h, Vec3 d, float len, std::vector<RaycastHit>& out) const {
    out.clear();
    const SweepProbe sweep = SweepProbe::make(c, h, d, len);
    float t;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (sweepEntry(sweep, boxes[i], t)) out.push_back({ids[i], t, c + sweep.dir * t, users[i]});
  }
  void overlapBox(Vec3 c, Vec3 h, std::vector<ColliderId>& out) const {
    out.clear();
    const Aabb q = aabbOf(c, h);
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (interiorsOverlap(q, boxes[i])) out.push_back(ids[i]);
  }
};

// ---- Bullet ------------------------------------------------------------------------------

#if WARDLINE_HAVE_BULLET
struct BulletWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  // Ray tests never look at overlapping pairs; without a null cache, filling a crowded lane
  // would spend minutes recording pairs nobody reads.
  btNullPairCache pairs;
  btDbvtBroadphase broadphase{&pairs};
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  explicit BulletWorld(const std::vector<ColliderDesc>& colliders) {
    broadphase.m_deferedcollide = true;
    for (const ColliderDesc& d : colliders) {
      auto& shape = shapes[{d.half.x, d.half.y, d.half.z}];
      if (!shape) {
        shape = std::make_unique<btBoxShape>(btVector3(d.half.x, d.half.y, d.half.z));
        shape->setMargin(0);
      }
      auto obj = std::make_unique<btCollisionObject>();
      obj->setCollisionShape(shape.get());
      obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(d.center.x, d.center.y, d.center.z)));
      obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      world.addCollisionObject(obj.get());
      objects.push_back(std::move(obj));
    }
    world.updateAabbs();
    broadphase.optimize();  // give Bullet its best tree
  }
};

// Counts the boxes Bullet's tree hands over, without any narrow-phase test.
struct ProxyCounter : btBroadphaseRayCallback {
  int proxies = 0;
  ProxyCounter(const btVector3& from, const btVector3& to) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy*) override {
    ++proxies;
    return true;
  }
};
#endif

// ---- fixtures ----------------------------------------------------------------------------

struct Setup {
  Layout layout;
  int count;
  PhysicsWorld world;
  Scan scan;
  std::map<Kind, std::vector<Query>> queries;
  float rayReach = 0;  // finite stand-in for an infinite ray, past everything
  std::map<Kind, double> results;  // colliders per answer, on average
  // A second world of the same colliders for the move benchmark, so the one the queries run
  // on stays exactly what the scan was checked against.
  std::unique_ptr<PhysicsWorld> moving;
  std::vector<ColliderId> movingIds;
#if WARDLINE_HAVE_BULLET
  std::unique_ptr<BulletWorld> bullet;
#endif
};

[[noreturn]] void mismatch(const Setup& s, const CaseInfo& c, int q, const char* what) {
  std::fprintf(stderr, "\n*** GRID AND SCAN DISAGREE: %s/%d/%s query %d: %s ***\n", nameOf(s.layout), s.count, c.name, q,
               what);
  std::abort();
}

bool sameHit(const RaycastHit& a, const RaycastHit& b) {
  return a.collider == b.collider && a.distance == b.distance && a.point == b.point && a.user == b.user;
}

// Every grid answer must be the scan's answer, bit for bit.
void verify(Setup& s) {
  std::vector<RaycastHit> gridHits, scanHits;
  std::vector<ColliderId> gridIds, scanIds;
  for (const CaseInfo& c : kCases) {
    const auto& qs = s.queries[c.kind];
    std::size_t answers = 0;
    for (int i = 0; i < kQueries; ++i) {
      const Query& q = qs[i];
      if (isRay(c.kind)) {
        auto g = s.world.raycast(q.origin, q.dir, q.length, kAllLayers);
        auto w = s.scan.raycast(q.origin, q.dir, q.length);
        if (g.has_value() != w.has_value() || (g && !sameHit(*g, *w))) mismatch(s, c, i, "raycast");
      } else if (isCast(c.kind)) {
        s.world.boxCastAll(q.origin, q.half, q.dir, q.length, kAllLayers, gridHits);
        s.scan.boxCastAll(q.origin, q.half, q.dir, q.length, scanHits);
        if (!std::equal(gridHits.begin(), gridHits.end(), scanHits.begin(), scanHits.end(), sameHit))
          mismatch(s, c, i, "boxCastAll");
        answers += gridHits.size();
      } else {
        s.world.overlapBox(q.origin, q.half, kAllLayers, gridIds);
        s.scan.overlapBox(q.origin, q.half, scanIds);
        if (gridIds != scanIds) mismatch(s, c, i, "overlapBox");
        answers += gridIds.size();
      }
    }
    s.results[c.kind] = static_cast<double>(answers) / kQueries;
  }
}

std::map<std::pair<Layout, int>, std::unique_ptr<Setup>>& setups() {
  static std::map<std::pair<Layout, int>, std::unique_ptr<Setup>> cache;
  return cache;
}

// Colliders per answer of a box query, once its case has been set up (else -1).
double resultsPerQuery(Layout layout, int count, Kind kind) {
  auto it = setups().find({layout, count});
  if (it == setups().end() || !it->second) return -1;
  auto r = it->second->results.find(kind);
  return r == it->second->results.end() ? -1 : r->second;
}

Setup& setupFor(Layout layout, int count) {
  auto& slot = setups()[{layout, count}];
  if (slot) return *slot;
  slot = std::make_unique<Setup>();
  Setup& s = *slot;
  s.layout = layout;
  s.count = count;
  const auto colliders = makeColliders(layout, count, kSeed + count);
  for (const ColliderDesc& d : colliders) {
    ColliderId id = s.world.add(d);
    s.scan.boxes.push_back(aabbOf(d.center, d.half));
    s.scan.ids.push_back(id);
    s.scan.users.push_back(d.user);
  }
  for (const CaseInfo& c : kCases) s.queries[c.kind] = makeQueries(c.kind, layout, count, kSeed * 31 + static_cast<unsigned>(c.kind));
  s.rayReach = 4 * std::max(areaFor(layout, count).width(), areaFor(layout, count).length()) + 100;
#if WARDLINE_HAVE_BULLET
  s.bullet = std::make_unique<BulletWorld>(colliders);
#endif
  verify(s);
  s.moving = std::make_unique<PhysicsWorld>();
  for (const ColliderDesc& d : colliders) s.movingIds.push_back(s.moving->add(d));
  return s;
}

// ---- benchmarks --------------------------------------------------------------------------

enum class Impl { kGrid, kScan, kBulletRay, kBulletBroadphase };
const char* nameOf(Impl i) {
  switch (i) {
    case Impl::kGrid: return "grid";
    case Impl::kScan: return "scan";
    case Impl::kBulletRay: return "bullet";
    default: return "bullet_bp";
  }
}

void runGrid(benchmark::State& st, Setup& s, Kind kind) {
  const auto& qs = s.queries[kind];
  std::vector<RaycastHit> hits;
  std::vector<ColliderId> ids;
  int i = 0;
  for (auto _ : st) {
    const Query& q = qs[i++ & (kQueries - 1)];
    if (isRay(kind)) {
      auto h = s.world.raycast(q.origin, q.dir, q.length, kAllLayers);
      benchmark::DoNotOptimize(h);
    } else if (isCast(kind)) {
      s.world.boxCastAll(q.origin, q.half, q.dir, q.length, kAllLayers, hits);
      benchmark::DoNotOptimize(hits.data());
    } else {
      s.world.overlapBox(q.origin, q.half, kAllLayers, ids);
      benchmark::DoNotOptimize(ids.data());
    }
  }
}

void runScan(benchmark::State& st, Setup& s, Kind kind) {
  const auto& qs = s.queries[kind];
  std::vector<RaycastHit> hits;
  std::vector<ColliderId> ids;
  int i = 0;
  for (auto _ : st) {
    const Query& q = qs[i++ & (kQueries - 1)];
    if (isRay(kind)) {
      auto h = s.scan.raycast(q.origin, q.dir, q.length);
      benchmark::DoNotOptimize(h);
    } else if (isCast(kind)) {
      s.scan.boxCastAll(q.origin, q.half, q.dir, q.length, hits);
      benchmark::DoNotOptimize(hits.data());
    } else {
      s.scan.overlapBox(q.origin, q.half, ids);
      benchmark::DoNotOptimize(ids.data());
    }
  }
}

// What a frame's sync costs per moving collider: one setBox each, a small step along the lane
// (an enemy's walk), every collider but the floor in turn, stepping back the next time round
// so the world stays put on average. The contact pass is not run; the grid update is the cost.
void runMove(benchmark::State& st, Setup& s) {
  const std::size_t n = s.movingIds.size();
  std::size_t i = 0;
  bool back = false;
  for (auto _ : st) {
    if (++i == n) {
      i = 1;
      back = !back;
    }
    const ColliderId id = s.movingIds[i];
    const ColliderDesc* d = s.moving->get(id);
    s.moving->setBox(id, d->center + Vec3{0, 0, back ? -0.02f : 0.02f}, d->half);
  }
}

// A whole frame: every collider but the floor steps along the lane, then one cell probe per
// cell of the area (what the contact pass and the game's look-ups do next). Reported per
// collider, so it reads against `move`; the difference is what the probes and any upkeep
// the moves left for them cost.
void runFrame(benchmark::State& st, Setup& s) {
  const Area a = areaFor(s.layout, s.count);
  std::vector<ColliderId> ids;
  bool back = false;
  for (auto _ : st) {
    for (std::size_t i = 1; i < s.movingIds.size(); ++i) {
      const ColliderDesc* d = s.moving->get(s.movingIds[i]);
      s.moving->setBox(s.movingIds[i], d->center + Vec3{0, 0, back ? -0.02f : 0.02f}, d->half);
    }
    back = !back;
    for (int x = a.x0; x < a.x1; ++x)
      for (int z = a.z0; z < a.z1; ++z) {
        s.moving->overlapBox({x + 0.5f, 0.5f, z + 0.5f}, {0.5f, 0.5f, 0.5f}, kAllLayers, ids);
        benchmark::DoNotOptimize(ids.data());
      }
  }
  st.counters["per_collider_ns"] = benchmark::Counter(
      static_cast<double>(st.iterations()) * static_cast<double>(s.movingIds.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

#if WARDLINE_HAVE_BULLET
void runBullet(benchmark::State& st, Setup& s, Kind kind, bool broadphaseOnly) {
  const auto& qs = s.queries[kind];
  int i = 0;
  for (auto _ : st) {
    const Query& q = qs[i++ & (kQueries - 1)];
    const float reach = std::isinf(q.length) ? s.rayReach : q.length;
    const btVector3 from(q.origin.x, q.origin.y, q.origin.z);
    const btVector3 to = from + btVector3(q.dir.x, q.dir.y, q.dir.z).normalized() * reach;
    if (broadphaseOnly) {
      ProxyCounter cb(from, to);
      s.bullet->broadphase.rayTest(from, to, cb);
      benchmark::DoNotOptimize(cb.proxies);
    } else {
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      s.bullet->world.rayTest(from, to, cb);
      benchmark::DoNotOptimize(cb.m_collisionObject);
    }
  }
}
#endif

void registerAll() {
  for (Layout layout : kLayouts)
    for (int count : {100, 1000, 10000})
      for (const CaseInfo& c : kCases)
        for (Impl impl : {Impl::kGrid, Impl::kScan, Impl::kBulletRay, Impl::kBulletBroadphase}) {
#if !WARDLINE_HAVE_BULLET
          if (impl == Impl::kBulletRay || impl == Impl::kBulletBroadphase) continue;
#endif
          if (!isRay(c.kind) && (impl == Impl::kBulletRay || impl == Impl::kBulletBroadphase)) continue;
          const std::string name = std::string(nameOf(layout)) + "/" + std::to_string(count) + "/" + c.name + "/" + nameOf(impl);
          const Kind kind = c.kind;
          benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
            Setup& s = setupFor(layout, count);
            switch (impl) {
              case Impl::kGrid: runGrid(st, s, kind); break;
              case Impl::kScan: runScan(st, s, kind); break;
#if WARDLINE_HAVE_BULLET
              case Impl::kBulletRay: runBullet(st, s, kind, false); break;
              case Impl::kBulletBroadphase: runBullet(st, s, kind, true); break;
#endif
              default: break;
            }
          })->Unit(benchmark::kNanosecond);
        }
  for (Layout layout : kLayouts)
    for (int count : {100, 1000, 10000}) {
      const std::string name = std::string(nameOf(layout)) + "/" + std::to_string(count) + "/move/grid";
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { runMove(st, setupFor(layout, count)); })
          ->Unit(benchmark::kNanosecond);
      const std::string frame = std::string(nameOf(layout)) + "/" + std::to_string(count) + "/frame/grid";
      benchmark::RegisterBenchmark(frame.c_str(), [=](benchmark::State& st) { runFrame(st, setupFor(layout, count)); })
          ->Unit(benchmark::kMicrosecond);
    }
}

// ---- summary -----------------------------------------------------------------------------

// The usual console output, plus a table of ns per query once everything has run.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With --benchmark_repetitions the table shows each case's median; otherwise its one run.
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      if (r.run_type == Run::RT_Iteration && !medians_.count(r.run_name.str())) ns_[r.run_name.str()] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        medians_.insert(r.run_name.str());
        ns_[r.run_name.str()] = r.GetAdjustedRealTime();
      }
    }
  }

  void printTable() const {
    std::printf("\nns per query (%u hardware threads; single-threaded queries)\n", std::thread::hardware_concurrency());
    std::printf("%-6s %6s %-13s %9s %9s %9s %9s %9s %9s %9s\n", "layout", "count", "case", "grid", "scan", "bullet",
                "bullet_bp", "scan/grid", "answers", "ns/answer");
    for (Layout layout : kLayouts)
      for (int count : {100, 1000, 10000})
        for (const CaseInfo& c : kCases) {
          const std::string key = std::string(nameOf(layout)) + "/" + std::to_string(count) + "/" + c.name + "/";
          const double grid = get(key + "grid"), scan = get(key + "scan");
          if (grid < 0) continue;
          const double answers = isRay(c.kind) ? -1 : resultsPerQuery(layout, count, c.kind);
          std::printf("%-6s %6d %-13s %9s %9s %9s %9s %9s %9s %9s\n", nameOf(layout), count, c.name, fmt(grid).c_str(),
                      fmt(scan).c_str(), fmt(get(key + "bullet")).c_str(), fmt(get(key + "bullet_bp")).c_str(),
                      scan > 0 ? fmt(scan / grid, "x").c_str() : "-", fmt(answers).c_str(),
                      answers >= 1 ? fmt(grid / answers).c_str() : "-");
        }
    std::printf("\nns per collider: one move (setBox, a step along the lane); a frame (all move, then a probe per cell)\n");
    for (Layout layout : kLayouts)
      for (int count : {100, 1000, 10000}) {
        const std::string key = std::string(nameOf(layout)) + "/" + std::to_string(count);
        const double move = get(key + "/move/grid"), frame = get(key + "/frame/grid");
        if (move > 0 || frame > 0)
          std::printf("%-6s %6d %9s %9s\n", nameOf(layout), count, fmt(move).c_str(),
                      frame > 0 ? fmt(frame * 1000 / count).c_str() : "-");
      }
    printTargets();
  }

 private:
  double get(const std::string& k) const {
    auto it = ns_.find(k);
    return it == ns_.end() ? -1 : it->second;
  }
  static std::string fmt(double v, const char* suffix = "") {
    if (v < 0) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, v < 10 ? "%.2f%s" : (v < 1000 ? "%.1f%s" : "%.0f%s"), v, suffix);
    return buf;
  }
  void check(bool& all, bool ok, const std::string& what) const {
    std::printf("  [%s] %s\n", ok ? "ok" : "MISSED", what.c_str());
    all = all && ok;
  }
  void printTargets() const {
    std::printf("\ntargets\n");
    bool all = true;
    for (Layout layout : kHeldToTargets) {
      const std::string l = nameOf(layout);
      for (const CaseInfo& c : kCases) {
        const double g100 = get(l + "/100/" + c.name + "/grid"), s100 = get(l + "/100/" + c.name + "/scan");
        const double g10k = get(l + "/10000/" + c.name + "/grid"), s10k = get(l + "/10000/" + c.name + "/scan");
        if (g100 > 0 && s100 > 0)
          check(all, g100 <= s100, l + " " + c.name + ": grid no slower than scan at 100 (" + fmt(g100) + " vs " + fmt(s100) + ")");
        if (g10k > 0 && s10k > 0)
          check(all, s10k >= 100 * g10k, l + " " + c.name + ": grid 100x faster than scan at 10,000 (" + fmt(s10k / g10k, "x") + ")");
        if (!isRay(c.kind)) continue;
        for (int count : {100, 1000, 10000}) {
          const std::string key = l + "/" + std::to_string(count) + "/" + c.name + "/";
          const double g = get(key + "grid"), b = get(key + "bullet");
          if (g > 0 && b > 0)
            check(all, b >= 2 * g, key + ": 2x faster than Bullet rayTest (" + fmt(b / g, "x") + ")");
        }
      }
      for (int count : {100, 1000, 10000}) {
        const std::string key = l + "/" + std::to_string(count) + "/";
        const double ray = get(key + "ray_short/grid");
        if (ray > 0) check(all, ray < 100, key + "ray_short under 100 ns (" + fmt(ray) + ")");
        for (const char* cast : {"cast_cell", "cast_probe"}) {
          const double c = get(key + cast + "/grid");
          if (ray > 0 && c > 0)
            check(all, c < 1.5 * ray, key + cast + " under 1.5x ray_short (" + fmt(c / ray, "x") + ")");
        }
      }
    }
    std::printf("%s (the pile is reported only: its answers grow with the count)\n",
                all ? "all targets hold" : "some targets missed");
  }

  std::map<std::string, double> ns_;
  std::set<std::string> medians_;
};

}  // namespace
}  // namespace engine

int main(int argc, char** argv) {
  // Short by default; pass --benchmark_min_time to measure longer.
  std::vector<char*> args(argv, argv + argc);
  std::string minTime = "--benchmark_min_time=0.05";
  bool hasMinTime = false;
  for (char* a : args) hasMinTime = hasMinTime || std::string(a).rfind("--benchmark_min_time", 0) == 0;
  if (!hasMinTime) args.push_back(minTime.data());
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  engine::registerAll();
  engine::TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printTable();
  benchmark::Shutdown();
  return 0;
}
