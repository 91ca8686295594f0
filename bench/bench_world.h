#pragma once
// A headless world on the project's assets, as the benchmarks use it.
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/core/log.h"

#include "platform/backend/null/null_backend.h"
#include "platform/core/world.h"

struct BenchWorld {
  engine::NullBackend backend;
  std::unique_ptr<engine::World> world;
  BenchWorld() {
    engine::WorldOptions o;
    o.assetRoot = WARDLINE_ASSET_DIR;
    o.backend = &backend;
    world = std::make_unique<engine::World>(o);
  }
};

// main() of a benchmark program: no log sink for the whole run, so lines are formatted but
// written nowhere and the terminal shows only the figures.
inline int runQuietBenchmarks(int argc, char** argv) {
  engine::Log::clearSinks();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
