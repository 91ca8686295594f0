#include "platform/core/scene_load.h"

#include <set>
#include <vector>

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
  readTree(root_ + "/Scenes/" + scene_ + ".json");
  progress_ = 0.9f;
  finished_ = true;
}

void SceneLoad::readTree(const std::string& first) {
  // Breadth first over the files a scene pulls in; each file once.
  std::vector<std::string> queue{first};
  std::set<std::string> queued{first};
  seen_ = 1;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const std::string file = queue[i];
    auto text = Storage::readFile(file);
    ++read_;
    if (text) {
      if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) {
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        std::vector<std::pair<std::string, std::string>> refs;
        if (!j.is_discarded()) collectRefs(j, refs);
        for (auto& [kind, path] : refs) {
          std::string f = root_ + "/" + path + (kind == "template" ? ".json" : kind == "sprite" ? ".png" : ".wav");
          if (queued.insert(f).second) {
            queue.push_back(f);
            ++seen_;
          }
        }
      }
      files_[file] = std::move(*text);
    }
    progress_ = 0.9f * static_cast<float>(read_) / static_cast<float>(seen_);
  }
}

std::map<std::string, std::string> SceneLoad::takeFiles() {
  if (worker_.joinable()) worker_.join();
  return std::move(files_);
}

}  // namespace engine
