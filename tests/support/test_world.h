#pragma once
// Headless world for tests: loads a scene from a file or a JSON string, steps frames or
// seconds at a fixed delta, taps world or screen points, clicks buttons by tag or name,
// presses keys, and captures the log.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/null/null_backend.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace testing_support {

class TestWorld {
 public:
  // assetRoot defaults to the project's assets/; dataDir to a fresh temporary folder of this
  // test world's own (removed with it), so tests never touch the player's real save file.
  explicit TestWorld(std::uint64_t seed = 1, std::string assetRoot = WARDLINE_ASSET_DIR, std::string dataDir = "");
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::NullBackend& backend() { return backend_; }
  engine::World* operator->() { return world_.get(); }
  const std::string& dataDir() const { return world_->options().dataDir; }

  // Loads a scene file by name (asserts it exists and is valid).
  void loadScene(std::string_view name);
  // Loads a scene given as JSON text: {"objects": [...]}.
  void loadSceneJson(const std::string& json, const std::string& label = "test scene");

  void step(int frames = 1);
  void seconds(float s);  // steps ceil(s / dt) frames
  float dt = 1.0f / 60.0f;

  // Queues a tap on the screen point over `world` (through the main camera) and steps one frame.
  void tapWorld(engine::Vec3 worldPoint);
  void tapScreen(engine::Vec2 screenPoint);
  // Clicks the active button on the object tagged `nameOrTag`, else named so: queues a tap on
  // its screen centre and steps one frame. False when no such button is on screen.
  bool click(std::string_view nameOrTag);
  void pressEscape();

  // Log lines since construction (or the last clearLog).
  const std::vector<std::string>& lines() const { return log_->lines; }
  bool logged(std::string_view text) const { return log_->contains(text); }
  std::size_t count(std::string_view text) const { return log_->count(text); }
  // Index of the first line containing text at or after `from`, or -1.
  int indexOf(std::string_view text, int from = 0) const;
  void clearLog() { log_->lines.clear(); }

  engine::SceneObject* find(std::string_view name) const { return world_->find(name); }
  engine::SceneObject* findTag(std::string_view tag) const { return world_->findWithTag(tag); }
  // Any object with that name, active or not (first in hierarchy order).
  engine::SceneObject* findAny(std::string_view name) const;
  template <class T>
  T* component(std::string_view objectName) const {
    engine::SceneObject* o = findAny(objectName);
    return o ? o->getComponent<T>() : nullptr;
  }

 private:
  engine::NullBackend backend_;
  std::shared_ptr<engine::CaptureSink> log_;
  std::string ownDataDir_;  // made by us, removed by us
  std::unique_ptr<engine::World> world_;
};

}  // namespace testing_support
