#pragma once
// A scene loading in the background. A worker thread reads the scene file, every template it
// names (and theirs), and the sprites and clips they reference; the main thread then builds
// the scene at the end of the frame in which the last file is taken in, in place of the old
// one. progress() climbs to 0.9 while files are read and is 1 once the scene has replaced the
// old one (screens that show it divide by 0.9 for a full bar when reading is done).
//
// The worker reads as fast as the disk allows, but the world takes in a fixed number of its
// files per frame (waiting for the worker when it is behind), so the progress seen on each
// frame, and the frame the scene arrives in, are the same on every run: headless logs stay
// reproducible.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class SceneLoad {
 public:
  static constexpr int kFilesPerFrame = 4;

  SceneLoad(std::string sceneName, std::string assetRoot);
  ~SceneLoad();
  SceneLoad(const SceneLoad&) = delete;
  SceneLoad& operator=(const SceneLoad&) = delete;

  const std::string& sceneName() const { return scene_; }
  float progress() const { return done_ ? 1.0f : progress_; }
  bool isDone() const { return done_; }

  // --- Main thread (the world) ----------------------------------------------------------
  // Takes in up to kFilesPerFrame more files, waiting for the worker if needed.
  void advanceFrame();
  // Every file has been taken in: the scene can replace the old one.
  bool readingFinished() const { return takenAll_; }
  // The files the worker read, by path (once readingFinished()).
  std::map<std::string, std::string> takeFiles();
  void markDone() { done_ = true; }

 private:
  void run();

  std::string scene_, root_;
  // Worker side, guarded by mutex_.
  std::mutex mutex_;
  std::condition_variable readOne_;
  std::map<std::string, std::string> files_;
  std::vector<std::size_t> seenAfter_;  // files known after the i-th file was read
  bool workerDone_ = false;
  // Main thread side.
  std::size_t taken_ = 0;
  bool takenAll_ = false;
  float progress_ = 0;
  bool done_ = false;
  std::thread worker_;
};

}  // namespace engine
