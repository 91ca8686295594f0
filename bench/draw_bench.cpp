// The cost of drawing one frame of level 1 mid-battle with the SDL backend: the offscreen
// software renderer at 1080 x 1920 that the screenshots use, on one core. The battle comes
// from the hand-played level 1 script, stopped a while after its last wizard is placed, so
// wizards, enemies, shots, effects and the whole HUD are on screen.
//
// Two figures: the same frame drawn again and again (the steady cost, every cache warm), and
// the battle moving on a frame between draws (new text, new effects and responses starting;
// the game's own frame is left out of the timing).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/headless_runner.h"
#include "app/script.h"
#include "bench/bench_world.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage.h"

namespace {

// The script's ending waits for the result; mid-battle is this long after its last tap.
constexpr const char* kBattleTail = "seconds 20\n";

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "draw_bench: %s\n", why.c_str());
  std::abort();
}

std::string midBattleScript() {
  const std::string file = std::string(WARDLINE_ASSET_DIR) + "/../tools/scripts/battle_level1.txt";
  auto text = engine::Storage::readFile(file);
  if (!text) fail("cannot read " + file);
  std::string out = *text;
  // Everything up to the final wait for the result.
  if (auto end = out.rfind("until \"You \""); end != std::string::npos) out.resize(end);
  return out + kBattleTail;
}

struct MidBattle : BenchWorld {
  std::unique_ptr<engine::SdlBackend> sdl;

  MidBattle() {
    app::Script script;
    std::string error;
    if (!app::parseScript(midBattleScript(), "battle_level1.txt", script, error)) fail(error);
    if (!world->loadSceneNow("lvl1")) fail("lvl1 did not load");
    // The script's waits read the log; the benchmark itself writes nowhere.
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Log::addSink(capture);
    app::ScriptResult r = app::runScript(*world, backend, script, *capture);
    engine::Log::removeSink(capture);
    if (r.exitCode != 0) fail(r.message);

    engine::SdlBackend::Options o;
    o.offscreen = true;
    o.fontFile = std::string(WARDLINE_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
    sdl = engine::SdlBackend::create(o, &error);
    if (!sdl) fail(error);
    sdl->attach(world.get());
    sdl->draw(*world);  // textures and text read once before timing
  }
  ~MidBattle() { sdl->attach(nullptr); }
};

void BM_DrawSameFrame(benchmark::State& state) {
  MidBattle b;
  for (auto _ : state) b.sdl->draw(*b.world);
  state.counters["objects"] = static_cast<double>(b.world->objectCount());
}
BENCHMARK(BM_DrawSameFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawMovingBattle(benchmark::State& state) {
  MidBattle b;
  for (auto _ : state) {
    state.PauseTiming();
    b.world->frame(app::kFixedDelta);
    state.ResumeTiming();
    b.sdl->draw(*b.world);
  }
  state.counters["objects"] = static_cast<double>(b.world->objectCount());
}
BENCHMARK(BM_DrawMovingBattle)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return runQuietBenchmarks(argc, argv); }
