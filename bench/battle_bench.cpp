// The cost of one battle frame at 1/60 s, on a field built in code from the real templates:
// rows of towers at the player's edge (every kind in turn), enemies of every kind walking
// down the lanes toward them, and shots of every kind in flight, on top of those the towers
// fire themselves.
//
// The population is held steady so that every iteration measures the same load: a director
// component puts back whatever dies (enemies at the far end, towers on their own cell, shots
// at the towers' front), and turns off the gem drop of its enemies so that gems do not pile
// up on the field. Its own bookkeeping is a walk over a few hundred handles per frame, small
// beside what it keeps alive; it runs inside the frame like any component, so it is measured.
//
// Log sinks are cleared for the whole run, so no line is written anywhere; the text of each
// line is still formatted by the game before it reaches the (empty) fan-out, and that cost is
// in the numbers. The "log_lines_per_frame" counter says how many lines one frame formats.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/units/enemy.h"
#include "game/units/projectile.h"
#include "game/units/tower.h"
#include "platform/assets/resources.h"
#include "bench/bench_world.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/queries.h"

namespace {

using engine::Vec3;

constexpr float kDelta = 1.0f / 60;
constexpr float kWarmUpSeconds = 30;  // long enough for the first enemies to reach the towers
constexpr float kFarEnd = 13.5f;      // the last row of a 20-row field (z -6 .. 14)
constexpr float kFront = -0.5f;       // the towers' front row

constexpr std::array<const char*, 6> kTowers = {"Prefabs/Towers/ArcaneTower",    "Prefabs/Towers/FireTower",
                                                "Prefabs/Towers/IceTower",       "Prefabs/Towers/LightningTower",
                                                "Prefabs/Towers/HealTower",      "Prefabs/Towers/ManaGenerator"};
constexpr std::array<const char*, 4> kEnemies = {"Prefabs/Enemies/SlimeEnemy", "Prefabs/Enemies/GoblinEnemy",
                                                 "Prefabs/Enemies/EnragedGruntEnemy",
                                                 "Prefabs/Enemies/MushroomEnemy"};
constexpr std::array<const char*, 4> kShots = {
    "Prefabs/Projectiles/ArcaneProjectile", "Prefabs/Projectiles/FireProjectile",
    "Prefabs/Projectiles/IceProjectile", "Prefabs/Projectiles/LightningProjectile"};

struct Load {
  int lanes, enemies, towers, shots;
};

// The templates that exist; a kind whose template is missing is simply left out.
std::vector<const engine::Template*> available(engine::World& w, const auto& paths) {
  std::vector<const engine::Template*> out;
  for (const char* p : paths)
    if (w.resources().templateExists(p))
      if (const engine::Template* t = w.loadTemplate(p)) out.push_back(t);
  return out;
}

// Puts back what died, every frame.
class Director : public engine::Component {
 public:
  Load load{};
  std::vector<const engine::Template*> towerKinds, enemyKinds, shotKinds;

  void populate() {
    for (int i = 0; i < load.towers && !towerKinds.empty(); ++i) {
      // Lanes first, then rows back from the front: the front row meets the enemies.
      const Vec3 cell{laneX(i % load.lanes), 0.5f, kFront - static_cast<float>(i / load.lanes)};
      towers_.push_back({cell, towerKinds[i % towerKinds.size()], {}});
      placeTower(towers_.back());
    }
    for (int i = 0; i < load.enemies && !enemyKinds.empty(); ++i) {
      enemies_.push_back({enemyKinds[i % enemyKinds.size()], {}});
      spawnEnemy(enemies_.back(), world().random().range(kFront + 1.5f, kFarEnd));
    }
    for (int i = 0; i < load.shots && !shotKinds.empty(); ++i) {
      shots_.push_back({shotKinds[i % shotKinds.size()], {}});
      spawnShot(shots_.back(), world().random().range(kFront, kFarEnd));
    }
  }

  void onTick() override {
    for (TowerSlot& t : towers_)
      if (!t.live) placeTower(t);
    for (EnemySlot& e : enemies_) {
      if (!e.live) {
        spawnEnemy(e, kFarEnd + world().random().range(0.0f, 0.5f));
      } else if (e.live->started() && e.live->gemRate != 0) {
        e.live->SetGemRate(0);  // a gem lies until tapped: it would pile up
      }
    }
    for (ShotSlot& s : shots_)
      if (!s.live) spawnShot(s, kFront);
  }

 private:
  struct TowerSlot {
    Vec3 cell;
    const engine::Template* kind;
    engine::ComponentRef<Tower> live;
  };
  struct EnemySlot {
    const engine::Template* kind;
    engine::ComponentRef<Enemy> live;
  };
  struct ShotSlot {
    const engine::Template* kind;
    engine::ObjectRef live;
  };

  float laneX(int lane) const { return static_cast<float>(lane) - static_cast<float>(load.lanes) / 2 + 0.5f; }
  float randomLaneX() { return laneX(world().random().range(0, load.lanes)); }

  void placeTower(TowerSlot& t) {
    engine::SceneObject* o = world().instantiate(t.kind, t.cell);
    t.live = engine::ComponentRef<Tower>(o ? o->getComponent<Tower>() : nullptr);
  }
  void spawnEnemy(EnemySlot& e, float z) {
    engine::SceneObject* o = world().instantiate(e.kind, {randomLaneX(), 0.5f, z});
    e.live = engine::ComponentRef<Enemy>(o ? o->getComponent<Enemy>() : nullptr);
  }
  void spawnShot(ShotSlot& s, float z) { s.live = world().instantiate(s.kind, {randomLaneX(), 0.5f, z}); }

  std::vector<TowerSlot> towers_;
  std::vector<EnemySlot> enemies_;
  std::vector<ShotSlot> shots_;
};

// The floor under the lanes and the shared sound objects that units look up by name.
std::string fieldScene(int lanes) {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"name", "Floor"},
                     {"layer", 9},
                     {"position", {0, -0.5, 4}},
                     {"components", {{{"type", "BoxCollider"}, {"size", {lanes, 1, 20}}}}}});
  for (const char* name : {"Slime Death Sound", "Slime Hurt Sound", "Goblin Death", "Goblin Hurt", "Grunt Death",
                           "Grunt Hurt", "Mushroom Death", "Mushroom Hurt", "Wizard Death Sound", "Summoner Hurt",
                           "Arcane Projectile", "Fire Projectile", "Ice Projectile", "Lightning Projectile",
                           "Mana generator death"})
    objects.push_back({{"name", name}, {"components", {{{"type", "AudioSource"}}}}});
  return json{{"name", "battle bench"}, {"objects", objects}}.dump();
}

struct Battle : BenchWorld {
  explicit Battle(Load load) {
    const engine::SceneFile& scene = world->resources().sceneFromText(fieldScene(load.lanes), "battle bench");
    if (!world->loadSceneNow(scene.name)) {
      std::fprintf(stderr, "battle_bench: the field did not load\n");
      std::abort();
    }
    // As the level controller does at a level's start.
    engine::ignoreLayerCollision(*world, 8, 8);
    engine::ignoreLayerCollision(*world, 10, 10);
    auto* director = world->createObject("Director")->addComponent<Director>();
    director->load = load;
    director->towerKinds = available(*world, kTowers);
    director->enemyKinds = available(*world, kEnemies);
    director->shotKinds = available(*world, kShots);
    director->populate();
    for (float t = 0; t < kWarmUpSeconds; t += kDelta) world->frame(kDelta);
  }

  template <class T>
  int count() const {
    int n = 0;
    world->visit([&](engine::SceneObject& o) {
      if (o.activeInHierarchy() && !o.isDestroyed() && o.getComponent<T>()) ++n;
      return false;
    });
    return n;
  }
};

// Counts lines without keeping them, to say how much logging one frame does.
class CountingSink : public engine::LogSink {
 public:
  void write(std::string_view) override { ++lines; }
  long lines = 0;
};

void BM_BattleFrame(benchmark::State& state) {
  const Load load{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  static_cast<int>(state.range(2)), static_cast<int>(state.range(3))};
  Battle battle(load);
  for (auto _ : state) battle.world->frame(kDelta);

  // What was on the field, and how much it logs, read after the timing.
  state.counters["enemies_live"] = battle.count<Enemy>();
  state.counters["towers_live"] = battle.count<Tower>();
  state.counters["shots_live"] = battle.count<Projectile>();
  state.counters["objects"] = static_cast<double>(battle.world->objectCount());
  auto sink = std::make_shared<CountingSink>();
  engine::Log::addSink(sink);
  constexpr int kSample = 600;
  for (int i = 0; i < kSample; ++i) battle.world->frame(kDelta);
  engine::Log::removeSink(sink);
  state.counters["log_lines_per_frame"] = static_cast<double>(sink->lines) / kSample;
}
// lanes, enemies, towers, shots: the typical battle, the same field twice as wide with twice
// of everything (the cost should about double), and a crowded stress case.
BENCHMARK(BM_BattleFrame)
    ->ArgNames({"lanes", "enemies", "towers", "shots"})
    ->Args({6, 50, 30, 100})
    ->Args({12, 100, 60, 200})
    ->Args({12, 300, 60, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runQuietBenchmarks(argc, argv); }
