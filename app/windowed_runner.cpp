#include "app/windowed_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/headless_runner.h"
#include "platform/assets/resources.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage.h"

namespace app {

namespace {

// A stall (a window dragged, a breakpoint) is not allowed to fast-forward the game.
constexpr float kLongestFrame = 0.1f;
constexpr double kFrameBudget = 1.0 / 60.0;  // the limiter's pace when vsync does not hold us

std::string fontFileFor(const std::string& assets) { return assets + "/fonts/DejaVuSans.ttf"; }

std::string windowedDataDir(const Options& o) {
  if (!o.dataDir.empty()) return o.dataDir;
  // SDL's per-user folder: the XDG data home on Linux, the app's private storage on Android.
  // No organisation part, so on Linux it is the same folder a headless run uses and both
  // play from one save file.
  if (char* p = SDL_GetPrefPath("", "wardline")) {
    std::string dir = p;
    SDL_free(p);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
  }
  return engine::Storage::defaultDataDirectory();
}

// The scene the command line asks for; empty (and said why) when there is none.
std::string startScene(engine::World& world, const Options& o, const std::string& assets) {
  if (o.level) {
    std::string s = world.sceneNameAt(*o.level);
    if (s.empty())
      std::fprintf(stderr, "wardline: --level %d: no scene has that build index (the build list has %d)\n", *o.level,
                   world.sceneCount());
    return s;
  }
  return o.scene.empty() ? world.sceneNameAt(0) : o.scene;
}

}  // namespace

int runWindowed(const Options& o) {
  std::string assets = assetRootFor(o);
  if (!assetsReadyOrSay(assets)) return 2;
  engine::SdlBackend::Options bo;
  bo.fontFile = fontFileFor(assets);
  std::string error;
  auto backend = engine::SdlBackend::create(bo, &error);
  if (!backend) {
    std::fprintf(stderr, "wardline: no window: %s (try --headless)\n", error.c_str());
    return kNoWindowExitCode;
  }
  std::string dataDir = windowedDataDir(o);
  if (!engine::Storage::ensureDirectory(dataDir, &error)) {
    std::fprintf(stderr, "wardline: data directory %s: %s\n", dataDir.c_str(), error.c_str());
    return 2;
  }
  auto out = std::make_shared<engine::StdoutSink>();
  auto file = std::make_shared<engine::FileSink>(dataDir + "/wardline.log");
  engine::Log::addSink(out);
  if (file->ok())
    engine::Log::addSink(file);
  else
    std::fprintf(stderr, "wardline: cannot write %s/wardline.log; logging to the terminal only\n", dataDir.c_str());

  int code = 0;
  {
    engine::WorldOptions wo;
    wo.seed = o.seed;
    wo.assetRoot = assets;
    wo.dataDir = dataDir;
    wo.backend = backend.get();
    engine::World world(wo);
    backend->attach(&world);
    std::string scene = startScene(world, o, assets);
    if (scene.empty()) {
      code = 2;
    } else if (!world.loadSceneNow(scene)) {
      std::fprintf(stderr, "wardline: --scene %s: no such scene in %s/Scenes\n", scene.c_str(), assets.c_str());
      code = 2;
    }
    const double tick = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (code == 0 && !backend->quitRequested() && !world.quitRequested()) {
      Uint64 now = SDL_GetPerformanceCounter();
      float dt = std::min(static_cast<float>((now - last) / tick), kLongestFrame);
      last = now;
      world.frame(dt > 0 ? dt : kFixedDelta);
      backend->present();
      double spent = (SDL_GetPerformanceCounter() - now) / tick;
      if (spent < kFrameBudget) SDL_Delay(static_cast<Uint32>((kFrameBudget - spent) * 1000));
    }
    backend->attach(nullptr);
  }
  std::fflush(stdout);
  engine::Log::removeSink(out);
  engine::Log::removeSink(file);
  return code;
}

int runScreenshot(const Options& options) {
  Options o = options;
  if (o.script.empty() && !o.seconds) o.seconds = kFixedDelta;  // one frame: the scene as loaded
  return runHeadless(o, [&](engine::World& world) {
    engine::SdlBackend::Options bo;
    bo.offscreen = true;
    bo.fontFile = fontFileFor(assetRootFor(o));
    std::string error;
    auto sdl = engine::SdlBackend::create(bo, &error);
    if (!sdl) {
      std::fprintf(stderr, "wardline: --screenshot: %s\n", error.c_str());
      return 1;
    }
    sdl->attach(&world);
    sdl->draw(world);
    bool saved = sdl->savePng(o.screenshot, &error);
    sdl->attach(nullptr);
    if (!saved) {
      std::fprintf(stderr, "wardline: --screenshot: %s\n", error.c_str());
      return 1;
    }
    return 0;
  });
}

}  // namespace app
