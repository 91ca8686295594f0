#pragma once
// A scene loading in the background. A worker thread reads the scene file, every template it
// names (and theirs), and the sprites and clips they reference; the main thread then builds
// the scene at the end of the first frame after the worker is finished, in place of the old
// one. progress() climbs to 0.9 while files are read and is 1 once the scene has replaced the
// old one (screens that show it divide by 0.9 for a full bar when reading is done).
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace engine {

class SceneLoad {
 public:
  SceneLoad(std::string sceneName, std::string assetRoot);
  ~SceneLoad();
  SceneLoad(const SceneLoad&) = delete;
  SceneLoad& operator=(const SceneLoad&) = delete;

  const std::string& sceneName() const { return scene_; }
  float progress() const { return done_ ? 1.0f : progress_.load(); }
  bool isDone() const { return done_; }

  // Main thread only.
  bool readingFinished() const { return finished_.load(); }
  // The files the worker read, by path (valid once readingFinished()).
  std::map<std::string, std::string> takeFiles();
  void markDone() { done_ = true; }

 private:
  void run();
  void readTree(const std::string& file);

  std::string scene_, root_;
  std::atomic<float> progress_{0};
  std::atomic<bool> finished_{false};
  bool done_ = false;
  // Written by the worker only until finished_ is set, then handed over.
  std::map<std::string, std::string> files_;
  std::size_t seen_ = 0, read_ = 0;
  std::thread worker_;
};

}  // namespace engine
