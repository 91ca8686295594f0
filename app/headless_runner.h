#pragma once
// Runs the game without a window: fixed 1/60 s frames, seeded randomness, log on stdout,
// optionally driven by a script.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "app/script.h"
#include "platform/core/math.h"

namespace engine {
class World;
class NullBackend;
class CaptureSink;
}  // namespace engine

namespace app {

constexpr float kFixedDelta = 1.0f / 60.0f;

// The screen point over a world point, through the main camera; none without a camera or
// for a point behind it.
std::optional<engine::Vec2> screenPointOver(engine::World& world, engine::Vec3 worldPoint);
// The screen centre of the active button on the object tagged `nameOrTag`, else named so.
std::optional<engine::Vec2> buttonScreenPoint(engine::World& world, std::string_view nameOrTag);

struct ScriptResult {
  int exitCode = 0;     // 0 done, 1 an until/expect/click failed
  std::string message;  // why, when exitCode != 0
};
ScriptResult runScript(engine::World& world, engine::NullBackend& backend, const Script& script,
                       const engine::CaptureSink& log, float dt = kFixedDelta);

// Whole programs; return the process exit code.
// `atEnd` (when given) runs on the world after a successful run, before it goes; its result
// is the exit code (the screenshot writer draws the last frame there).
int runHeadless(const Options& options, const std::function<int(engine::World&)>& atEnd = {});
int runCheckAssets(const Options& options);
std::string assetRootFor(const Options& options);
// Reads and checks every asset before anything runs; prints the first broken one and returns
// false, so a run never starts half a game.
bool assetsReadyOrSay(const std::string& assetRoot);

}  // namespace app
