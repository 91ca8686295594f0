// Whole levels, played: each of the five level scenes from its start button to the result at a
// fixed 1/60 s, by the scripted hand of tests/support/autoplayer.h (level 1 with its tutorial),
// with the wizards a player has by then, on a fixed seed per level. The time of one iteration is one whole level; loading
// the scene is left out.
//
// Counters: frames_per_second (frames of the level over the time they took), frames and
// game_seconds of the level, won (1 or 0), and peak_rss_MB, the process's peak resident memory
// so far (getrusage), which covers every level run before it too.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench/bench_world.h"
#include "game/player/user_data.h"
#include "platform/backend/null/null_backend.h"
#include "platform/core/world.h"
#include "tests/support/autoplayer.h"

namespace {

constexpr float kDelta = 1.0f / 60;
// By level: a seed on which the hand wins, so that the run is the whole level, boss and all
// (levels 4 and 5, six lanes wide, are lost on about a quarter of the seeds, seed 1 of level 5
// among them).
constexpr std::uint64_t kSeeds[] = {0, 1, 1, 1, 1, 2};

// The player's data on opening level n after winning the levels before it in order.
void playerBefore(int level) {
  UserData::ResetForTests();
  UserData::SetDungeon1Progress(level - 1);
  UserData::SetIsUsableFire(level >= 3);
  UserData::SetIsUsableIce(level >= 4);
  UserData::SetIsUsableLightning(level >= 5);
}

// A level's end writes the save file: into a folder of this run's own, removed at the end.
const std::string& dataDir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("wardline-level-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dataDir(), ec);
    });
    return d.string();
  }();
  return dir;
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct LevelRun {
  engine::NullBackend backend;
  std::unique_ptr<engine::World> world;
  explicit LevelRun(int level) {
    playerBefore(level);
    engine::WorldOptions o;
    o.assetRoot = WARDLINE_ASSET_DIR;
    o.dataDir = dataDir();
    o.seed = kSeeds[level];
    o.backend = &backend;
    world = std::make_unique<engine::World>(o);
    if (!world->loadSceneNow("lvl" + std::to_string(level))) {
      std::fprintf(stderr, "level_bench: lvl%d did not load\n", level);
      std::abort();
    }
  }
};

void BM_WholeLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  long frames = 0;
  autoplay::Outcome last;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<LevelRun>(level);
    autoplay::AutoPlayer hand(*run->world, run->backend);
    state.ResumeTiming();
    last = hand.play(1200, kDelta);
    frames += last.frames;
    state.PauseTiming();
    run.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(last.frames);
  state.counters["game_seconds"] = last.seconds;
  state.counters["won"] = last.won ? 1 : 0;
  state.counters["peak_rss_MB"] = peakMegabytes();
}
BENCHMARK(BM_WholeLevel)->ArgName("level")->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return runQuietBenchmarks(argc, argv); }
