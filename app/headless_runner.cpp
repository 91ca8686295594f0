/*
 * Runs the game with no window by stepping a world in fixed frames, and turns failures into
 * messages and exit codes. runHeadless reads and checks its input, builds the world on a
 * NullBackend, then either hands both to runScript or steps a set number of frames. Script input
 * is queued on the backend and followed by a frame; script checks search the lines the capture
 * sink has collected from the log. runCheckAssets is a separate path that builds no world.
 */
#include "app/headless_runner.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/scene_contract.h"
#include "platform/assets/asset_error.h"
#include "platform/assets/resources.h"
#include "platform/backend/null/null_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/storage/storage.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace app {

// The z of the projected point serves as its depth, and zero or less means it is not in front of
// the camera. Only depth is tested, so a point beyond the screen's edge still gives a result.
std::optional<engine::Vec2> screenPointOver(engine::World& world, engine::Vec3 p) {
  engine::Camera* cam = engine::Camera::main(world);
  if (!cam) return std::nullopt;
  engine::Vec3 s = cam->worldToScreenPoint(p);
  if (s.z <= 0) return std::nullopt;
  return engine::Vec2{s.x, s.y};
}

// Tags win over names: the name walk starts only when no tagged object gave a point. Objects
// without an enabled button are passed over in both, so a label sharing the name does not hide the
// button.
std::optional<engine::Vec2> buttonScreenPoint(engine::World& world, std::string_view nameOrTag) {
  auto onScreen = [&](engine::SceneObject* o) -> std::optional<engine::Vec2> {
    auto* b = o->getComponent<engine::Button>();
    if (!b || !b->enabled()) return std::nullopt;
    return world.ui().screenCenterOf(*o);
  };
  for (engine::SceneObject* o : world.findAllWithTag(nameOrTag))
    if (auto p = onScreen(o)) return p;
  std::optional<engine::Vec2> found;
  world.visit([&](engine::SceneObject& o) {
    // onScreen looks at the button's own enabled flag, so the state of the object and its parents
    // is tested here.
    if (o.activeInHierarchy() && o.name() == nameOrTag) found = onScreen(&o);
    return found.has_value();
  });
  return found;
}

// Commands run in order and the first failure ends the script with exit code 1 and the script
// line. Game time moves only through world.frame, so expect costs no time. dt must be above zero,
// since framesFor divides by it.
ScriptResult runScript(engine::World& world, engine::NullBackend& backend, const Script& script,
                       const engine::CaptureSink& log, float dt) {
  using K = ScriptCommand::Kind;
  auto where = [&](const ScriptCommand& c) { return script.file + " line " + std::to_string(c.line) + ": "; };
  // Rounds up so that at least the asked time passes: at 1/60 s, 0.51 s is 30.6 frames and becomes
  // 31. The small amount taken off keeps a quotient that rounding left just above a whole number
  // from costing an extra frame; 0 s still gives 0.
  auto framesFor = [&](float seconds) { return static_cast<long long>(std::ceil(seconds / dt - 1e-4f)); };
  for (const ScriptCommand& c : script.commands) {
    switch (c.kind) {
      case K::frames:
        for (long long i = 0; i < c.frames; ++i) world.frame(dt);
        break;
      case K::seconds:
        for (long long i = 0, n = framesFor(c.seconds); i < n; ++i) world.frame(dt);
        break;
      case K::click: {
        auto p = buttonScreenPoint(world, c.text);
        if (!p) return {1, where(c) + "click " + c.text + ": no active button on an object tagged or named so"};
        // The tap is only queued here; the frame that follows lets the world take it up before the
        // next command runs.
        backend.queueTap(*p);
        world.frame(dt);
        break;
      }
      case K::tap: {
        auto p = screenPointOver(world, c.point);
        if (!p) return {1, where(c) + "tap: no main camera sees " + engine::fmtVec(c.point)};
        backend.queueTap(*p);
        world.frame(dt);
        break;
      }
      case K::key:
        // parseScript accepts no key but escape, so c.text is not consulted.
        backend.queueKey(engine::Key::escape);
        world.frame(dt);
        break;
      case K::until: {
        // Only lines logged from here on count. A line written during the frame of a preceding
        // click is already behind this mark; expect would find it, until does not.
        std::size_t from = log.lines.size();
        auto seen = [&] {
          for (std::size_t i = from; i < log.lines.size(); ++i)
            if (log.lines[i].find(c.text) != std::string::npos) return true;
          return false;
        };
        long long limit = framesFor(c.seconds);
        long long n = 0;
        // The log is searched before the limit is tested, so a line from the last allowed frame
        // still counts. With a limit of 60, the failure comes after 60 frames have run and been
        // searched.
        while (!seen()) {
          if (n++ >= limit)
            return {1, where(c) + "until \"" + c.text + "\": not logged within " + engine::fmtFloat(c.seconds) + " s"};
          world.frame(dt);
        }
        break;
      }
      case K::expect:
        // Searches everything captured so far, including lines from loading the scene, because
        // runHeadless adds the sink before it builds the world.
        if (!log.contains(c.text)) return {1, where(c) + "expect \"" + c.text + "\": not logged"};
        break;
    }
  }
  return {};
}

std::string assetRootFor(const Options& o) { return o.assetDir.empty() ? std::string(WARDLINE_ASSET_DIR) : o.assetDir; }

// The Resources object here serves the check alone and is dropped on return; the world is given
// the same root path, not this object. Only AssetError is caught, any other exception passes
// through.
bool assetsReadyOrSay(const std::string& assetRoot) {
  engine::Resources check(assetRoot);
  try {
    check.checkAll();
  } catch (const engine::AssetError& e) {
    std::fprintf(stderr, "wardline: %s\n", e.what());
    return false;
  }
  return true;
}

// Works in two stages: checkAll throws at the first broken file and ends the run, while the
// contract checks collect their lines and print them together. A broken file gives exit code 1
// here but 2 in runHeadless.
int runCheckAssets(const Options& o) {
  engine::Resources res(assetRootFor(o));
  try {
    res.checkAll();
  } catch (const engine::AssetError& e) {
    std::fprintf(stderr, "wardline: %s\n", e.what());
    return 1;
  }
  // Every file reads; now what the game looks up in each scene of the build list, every
  // missing piece on a line of its own so one run lists all that a scene still lacks.
  const std::vector<std::string>& scenes = res.buildScenes();
  std::vector<std::string> lines = scene_contract::checkBuildList(scenes);
  for (std::string& line : scene_contract::checkResources(res)) lines.push_back(std::move(line));
  for (std::size_t i = 0; i < scenes.size(); ++i)
    for (std::string& line : scene_contract::check(res.requireScene(scenes[i]), static_cast<int>(i)))
      lines.push_back(std::move(line));
  for (const std::string& line : lines) std::fprintf(stderr, "wardline: %s\n", line.c_str());
  const std::size_t problems = lines.size();
  if (problems > 0) {
    std::fprintf(stderr, "wardline: %zu scene contract problem%s\n", problems, problems == 1 ? "" : "s");
    return 1;
  }
  std::printf("assets OK: %zu scenes in the build list\n", scenes.size());
  return 0;
}

// Exit code 2 means the input could not be used (script, assets, data directory or scene), 1 that
// a script command failed. Otherwise the result is that of atEnd, or 0 without one. When a script
// is given, o.seconds is not used.
int runHeadless(const Options& o, const std::function<int(engine::World&)>& atEnd) {
  // Read everything first: a broken file stops the game before anything runs.
  Script script;
  if (!o.script.empty()) {
    auto text = engine::Storage::readFile(o.script);
    if (!text) {
      std::fprintf(stderr, "wardline: --script: cannot read %s\n", o.script.c_str());
      return 2;
    }
    std::string error;
    if (!parseScript(*text, o.script, script, error)) {
      std::fprintf(stderr, "wardline: %s\n", error.c_str());
      return 2;
    }
  }
  std::string assets = assetRootFor(o);
  if (!assetsReadyOrSay(assets)) return 2;
  std::string dataDir = o.dataDir.empty() ? engine::Storage::defaultDataDirectory() : o.dataDir;
  std::string error;
  if (!engine::Storage::ensureDirectory(dataDir, &error)) {
    std::fprintf(stderr, "wardline: --data-dir: %s\n", error.c_str());
    return 2;
  }

  // Declared outside the block below so that it outlives the world, which holds a pointer to it.
  engine::NullBackend backend;
  engine::WorldOptions wo;
  wo.seed = o.seed;
  wo.assetRoot = assets;
  wo.dataDir = dataDir;
  wo.backend = &backend;
  auto out = std::make_shared<engine::StdoutSink>();
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::addSink(out);
  engine::Log::addSink(capture);
  // From here on failures set code instead of returning, so that the sinks added above are always
  // taken off at the end.
  int code = 0;
  {
    // The block ends the world's life before the sinks are removed, so lines logged while it is
    // torn down still reach them.
    engine::World world(wo);
    std::string scene = o.scene;
    if (o.level) {
      scene = world.sceneNameAt(*o.level);
      if (scene.empty()) {
        std::fprintf(stderr, "wardline: --level %d: no scene has that build index (the build list has %d)\n",
                     *o.level, world.sceneCount());
        code = 2;
      }
    } else if (scene.empty()) {
      scene = world.sceneNameAt(0);
    }
    if (code == 0 && !world.loadSceneNow(scene)) {
      std::fprintf(stderr, "wardline: --scene %s: no such scene in %s/Scenes\n", scene.c_str(), assets.c_str());
      code = 2;
    }
    if (code == 0) {
      if (!o.script.empty()) {
        ScriptResult r = runScript(world, backend, script, *capture);
        if (r.exitCode != 0) std::fprintf(stderr, "wardline: %s\n", r.message.c_str());
        code = r.exitCode;
      } else {
        // Without --seconds this is 300 s, or 18000 frames. runScreenshot passes exactly
        // kFixedDelta to get one frame. A quit request ends the loop early but leaves code at 0,
        // so atEnd still runs.
        long long frames = static_cast<long long>(std::ceil(o.seconds.value_or(300.0f) / kFixedDelta));
        for (long long i = 0; i < frames && !backend.quitRequested(); ++i) world.frame(kFixedDelta);
      }
    }
    if (code == 0 && atEnd) code = atEnd(world);
  }
  std::fflush(stdout);
  engine::Log::removeSink(out);
  engine::Log::removeSink(capture);
  return code;
}

}  // namespace app
