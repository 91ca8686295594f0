#pragma once
// Everything read from assets/: templates by resource path ("Prefabs/Towers/ArcaneTower" ->
// Prefabs/Towers/ArcaneTower.json), scenes by name, sprites (.png) and clips (.wav), the build
// list (build.json) and the physics settings (physics.json). Each file is read and checked
// once and then cached.
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/media.h"
#include "platform/assets/template.h"

namespace engine {

class PhysicsWorld;

class Resources {
 public:
  explicit Resources(std::string assetRoot);
  const std::string& root() const { return root_; }

  // Null (logged once per path) when the template is missing or broken.
  const Template* loadTemplate(std::string_view path);
  // Throws AssetError.
  const Template& requireTemplate(std::string_view path);
  bool templateExists(std::string_view path) const;

  const SceneFile* loadScene(std::string_view name);  // null + logged when missing or broken
  const SceneFile& requireScene(std::string_view name);
  // A scene given as JSON text (tests); `label` names it in errors.
  const SceneFile& sceneFromText(const std::string& text, const std::string& label);

  const Sprite* sprite(std::string_view path);  // null when there is no such file
  const AudioClip* clip(std::string_view path);
  bool spriteExists(std::string_view path) const;
  bool clipExists(std::string_view path) const;

  const std::vector<std::string>& buildScenes();
  int buildIndexOf(std::string_view sceneName);
  // Layer number for a name in physics.json, or -1.
  int layerByName(std::string_view name);
  void applyPhysicsSettings(PhysicsWorld& physics);

  // Reads and checks build.json, physics.json, every scene under Scenes/ and every template
  // under Prefabs/; throws AssetError on the first broken one.
  void checkAll();
  std::string fileFor(std::string_view resourcePath, const char* ext) const;

  // Files already read elsewhere (a background scene load): used instead of the disk.
  void preload(std::map<std::string, std::string> files);

  // JSON text of a file through the storage seam; throws AssetError when missing/unparsable.
  nlohmann::json readJson(const std::string& file, const std::string& label);

 private:
  void loadSettings();
  std::optional<std::string> readText(const std::string& file);
  bool fileExists(const std::string& file) const;
  SceneFile parseScene(const nlohmann::json& j, const std::string& name, const std::string& file);

  std::string root_;
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
  std::set<std::string, std::less<>> loadingTemplates_;  // nesting guard
  std::set<std::string, std::less<>> reported_;
  std::map<std::string, std::unique_ptr<SceneFile>, std::less<>> scenes_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
  std::map<std::string, std::string> preloaded_;
  bool settingsLoaded_ = false;
  std::vector<std::string> buildScenes_;
  std::map<std::string, int, std::less<>> layerNames_;
  std::vector<std::pair<int, int>> ignoredLayerPairs_;
};

}  // namespace engine
