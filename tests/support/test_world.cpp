/*
 * Builds a world on the null backend with its own data folder and drives it by hand. Input is
 * queued on the backend and then a frame is stepped, so a tap or key is there for that frame to
 * take. World points and buttons are first turned into screen points, and all taps end in
 * tapScreen. The log sink is attached before the world is made and so catches its first lines.
 */
#include "tests/support/test_world.h"

#include <atomic>
#include <cmath>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/assets/asset_error.h"
#include "platform/assets/resources.h"
#include "platform/assets/template.h"
#include "app/headless_runner.h"

namespace testing_support {

TestWorld::TestWorld(std::uint64_t seed, std::string assetRoot, std::string dataDir)
    : log_(std::make_shared<engine::CaptureSink>()) {
  engine::Log::addSink(log_);
  if (dataDir.empty()) {
    // The process id keeps test processes running side by side apart, the counter the worlds
    // within one process.
    static std::atomic<int> counter{0};
    ownDataDir_ = (std::filesystem::temp_directory_path() /
                   ("wardline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                      .string();
    std::filesystem::remove_all(ownDataDir_);
    std::filesystem::create_directories(ownDataDir_);
    dataDir = ownDataDir_;
  }
  engine::WorldOptions o;
  o.seed = seed;
  o.assetRoot = std::move(assetRoot);
  o.dataDir = std::move(dataDir);
  o.backend = &backend_;
  world_ = std::make_unique<engine::World>(o);
}

TestWorld::~TestWorld() {
  // The world goes first, while its log sink is still attached and its data folder still exists.
  world_.reset();
  engine::Log::removeSink(log_);
  if (!ownDataDir_.empty()) {
    std::error_code ec;
    // The error code form reports a failed removal without throwing, which a destructor must not
    // do.
    std::filesystem::remove_all(ownDataDir_, ec);
  }
}

void TestWorld::loadScene(std::string_view name) {
  ASSERT_TRUE(world_->loadSceneNow(name)) << "scene " << name << " did not load; log: "
                                          << (lines().empty() ? "" : lines().back());
}

void TestWorld::loadSceneJson(const std::string& json, const std::string& label) {
  const engine::SceneFile& scene = world_->resources().sceneFromText(json, label);
  ASSERT_TRUE(world_->loadSceneNow(scene.name));
}

void TestWorld::step(int frames) {
  for (int i = 0; i < frames; ++i) world_->frame(dt);
}

// The small subtraction absorbs rounding in the division: half a second at 1/60 stays 30 frames
// even if the quotient comes out as 30.000002, which ceil alone would make 31.
void TestWorld::seconds(float s) { step(static_cast<int>(std::ceil(s / dt - 1e-4f))); }

void TestWorld::tapScreen(engine::Vec2 p) {
  backend_.queueTap(p);
  step();
}

void TestWorld::tapWorld(engine::Vec3 p) {
  auto screen = app::screenPointOver(*world_, p);
  ASSERT_TRUE(screen.has_value()) << "no main camera to tap through";
  tapScreen(*screen);
}

bool TestWorld::click(std::string_view nameOrTag) {
  auto screen = app::buttonScreenPoint(*world_, nameOrTag);
  if (!screen) return false;
  tapScreen(*screen);
  return true;
}

void TestWorld::pressEscape() {
  backend_.queueKey(engine::Key::escape);
  step();
}

int TestWorld::indexOf(std::string_view text, int from) const {
  for (int i = from; i < static_cast<int>(lines().size()); ++i)
    if (lines()[i].find(text) != std::string::npos) return i;
  return -1;
}

engine::SceneObject* TestWorld::findAny(std::string_view name) const {
  engine::SceneObject* found = nullptr;
  world_->visit([&](engine::SceneObject& o) {
    if (o.name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

}  // namespace testing_support
