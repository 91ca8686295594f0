// The cost of one idle frame of a level scene: the first level waiting for its start button,
// padded with scenery (static colliders, empty objects) to 200 objects.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "bench/bench_world.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"

namespace {

struct Level : BenchWorld {
  explicit Level(int objects) {
    if (!world->loadSceneNow("lvl1")) {
      std::fprintf(stderr, "frame_bench: lvl1 did not load\n");
      std::abort();
    }
    for (int i = 0; world->objectCount() < static_cast<std::size_t>(objects); ++i) {
      engine::SceneObject* s = world->createObject("Scenery " + std::to_string(i));
      s->transform().setPosition({static_cast<float>(i % 8) - 3.5f, 0.5f, static_cast<float>(i / 8) - 5.5f});
      if (i % 2 == 0) s->addComponent<engine::BoxCollider>();
    }
    world->frame(1.0f / 60);  // first ticks out of the way
  }
};

void BM_IdleLevelFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.world->frame(1.0f / 60);
  state.counters["objects"] = static_cast<double>(level.world->objectCount());
}
BENCHMARK(BM_IdleLevelFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runQuietBenchmarks(argc, argv); }
