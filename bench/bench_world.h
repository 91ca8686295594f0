#pragma once
// A headless world on the project's assets, as the benchmarks use it.
#include <memory>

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
