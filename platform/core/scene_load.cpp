#include "platform/core/scene_load.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/storage/storage.h"

namespace engine {

namespace {

// Resource paths a JSON tree refers to: {"template": p}, {"sprite": p}, {"clip": p}.
void collectRefs(const nlohmann::json& j, std::vector<std::pair<std::string, std::string>>& out) {
  if (j.is_object()) {
    for (const char* key : {"template", "sprite", "clip"}) {
      auto it = j.find(key);
      if (it != j.end() && it->is_string()) out.emplace_back(key, it->get<std::string>());
    }
    for (auto& [k, v] : j.items()) collectRefs(v, out);
  } else if (j.is_array()) {
    for (auto& v : j) collectRefs(v, out);
  }
}

}  // namespace

SceneLoad::SceneLoad(std::string sceneName, std::string assetRoot)
    : scene_(std::move(sceneName)), root_(std::move(assetRoot)) {
  worker_ = std::thread([this] { run(); });
}

SceneLoad::~SceneLoad() {
  if (worker_.joinable()) worker_.join();
}

void SceneLoad::run() {
  // Breadth first over the files a scene pulls in, each file once, in a fixed order.
  const std::string first = root_ + "/Scenes/" + scene_ + ".json";
  std::vector<std::string> queue{first};
  std::set<std::string> queued{first};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const std::string file = queue[i];
    auto text = Storage::readFile(file);
    if (text && file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) {
      nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
      std::vector<std::pair<std::string, std::string>> refs;
      if (!j.is_discarded()) collectRefs(j, refs);
      for (auto& [kind, path] : refs) {
        std::string f = root_ + "/" + path + (kind == "template" ? ".json" : kind == "sprite" ? ".png" : ".wav");
        if (queued.insert(f).second) queue.push_back(f);
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (text) files_[file] = std::move(*text);
    seenAfter_.push_back(queue.size());
    readOne_.notify_one();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  workerDone_ = true;
  readOne_.notify_one();
}

void SceneLoad::advanceFrame() {
  if (takenAll_ || done_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  for (int n = 0; n < kFilesPerFrame; ++n) {
    readOne_.wait(lock, [&] { return seenAfter_.size() > taken_ || workerDone_; });
    if (seenAfter_.size() <= taken_) break;  // the worker has finished and all is taken
    ++taken_;
    progress_ = 0.9f * static_cast<float>(taken_) / static_cast<float>(seenAfter_[taken_ - 1]);
    if (taken_ == seenAfter_[taken_ - 1]) {
      // Every file known so far is in and none is left to discover.
      readOne_.wait(lock, [&] { return workerDone_; });
      takenAll_ = true;
      break;
    }
  }
}

std::map<std::string, std::string> SceneLoad::takeFiles() {
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(files_);
}

}  // namespace engine
