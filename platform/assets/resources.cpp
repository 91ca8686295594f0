/*
 * Turns resource paths into parsed scenes, templates, sprites and clips, each read on first
 * request and then served from a map. Text comes from the preloaded files first and from Storage
 * otherwise. Layer names and the build list are loaded once, before the first scene or template is
 * parsed. The require functions throw AssetError on a broken asset, while the load functions,
 * sprite and clip log the problem and return null. checkAll uses the throwing ones to read every
 * scene and prefab file under the root.
 */
#include "platform/assets/resources.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/assets/asset_error.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/storage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string lineColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The casts through uint8_t stop a byte of 128 or more from being sign-extended where char is
// signed. The bytes 0, 0, 1, 2 give 258. Nothing here checks the length, so the caller must know
// that at + 3 lies inside the string.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}
std::uint32_t le32(const std::string& s, std::size_t at) {
  return std::uint32_t(std::uint8_t(s[at])) | (std::uint32_t(std::uint8_t(s[at + 1])) << 8) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 16) | (std::uint32_t(std::uint8_t(s[at + 3])) << 24);
}
std::uint16_t le16(const std::string& s, std::size_t at) {
  return std::uint16_t(std::uint8_t(s[at]) | (std::uint8_t(s[at + 1]) << 8));
}

}  // namespace

Resources::Resources(std::string assetRoot) : root_(std::move(assetRoot)) {}

// The extension brings its own dot: root "assets", path "Prefabs/A" and ".json" give
// "assets/Prefabs/A.json".
std::string Resources::fileFor(std::string_view resourcePath, const char* ext) const {
  return root_ + "/" + std::string(resourcePath) + ext;
}

// Keys are whole file names, spelled as fileFor builds them with the root in front, because
// readText compares the strings exactly. A later text for the same file replaces the earlier one,
// but assets already parsed stay as they are.
void Resources::preload(std::map<std::string, std::string> files) {
  for (auto& [path, text] : files) preloaded_[path] = std::move(text);
}

std::optional<std::string> Resources::readText(const std::string& file) {
  auto it = preloaded_.find(file);
  if (it != preloaded_.end()) return it->second;
  return Storage::readFile(file);
}

// Looks in the same two places as readText, so a file that exists only as preloaded text counts as
// present.
bool Resources::fileExists(const std::string& file) const {
  return preloaded_.count(file) > 0 || Storage::exists(file);
}

nlohmann::json Resources::readJson(const std::string& file, const std::string& label) {
  auto text = readText(file);
  if (!text) throw AssetError(file, "", "cannot read the file (" + label + ")");
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    std::string what = e.what();
    // Keeps only the part of the parser's message from "syntax error" on, as the position is
    // already given as line and column.
    auto pos = what.find("syntax error");
    // The parser counts bytes from 1 and lineColumn from 0; the test keeps a byte of 0 from
    // wrapping round to a huge offset.
    throw AssetError(file, "", "not valid JSON at " + lineColumn(*text, e.byte ? e.byte - 1 : 0) +
                                   (pos != std::string::npos ? ": " + what.substr(pos) : ""));
  }
}

// ---------------------------------------------------------------------------- settings

void Resources::loadSettings() {
  if (settingsLoaded_) return;
  // Set before anything is read, so a broken settings file throws from the first call only; later
  // calls return at once with whatever was stored up to the error.
  settingsLoaded_ = true;
  // These go in first, so that physics.json can add names or give one of these another number.
  layerNames_ = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  const std::string physicsFile = root_ + "/physics.json";
  if (Storage::exists(physicsFile)) {
    nlohmann::json j = readJson(physicsFile, "physics settings");
    if (!j.is_object()) throw AssetError(physicsFile, "", "expected an object");
    if (j.contains("layers")) {
      const auto& l = j["layers"];
      if (!l.is_object()) throw AssetError(physicsFile, "/layers", "expected {\"8\": \"Enemy\", ...}");
      for (auto it = l.begin(); it != l.end(); ++it) {
        // Stays -1 when stoi throws, so the range test below reports a key that is no number and
        // one outside 0..31 alike.
        int n = -1;
        try {
          n = std::stoi(it.key());
        } catch (...) {
        }
        if (n < 0 || n > 31 || !it.value().is_string())
          throw AssetError(physicsFile, "/layers/" + it.key(), "expected a layer number 0..31 naming a string");
        layerNames_[it.value().get<std::string>()] = n;
      }
    }
    if (j.contains("ignoreContacts")) {
      const auto& ic = j["ignoreContacts"];
      if (!ic.is_array()) throw AssetError(physicsFile, "/ignoreContacts", "expected an array of layer pairs");
      for (std::size_t i = 0; i < ic.size(); ++i) {
        std::string p = "/ignoreContacts/" + std::to_string(i);
        if (!ic[i].is_array() || ic[i].size() != 2) throw AssetError(physicsFile, p, "expected [layerA, layerB]");
        int ab[2];
        for (int k = 0; k < 2; ++k) {
          // A layer is given by number or by name. Names are looked up in the table filled above,
          // so "layers" has to be handled before this block. [8, "UI"] becomes the pair 8 and 5
          // unless the file renumbers UI.
          const auto& v = ic[i][k];
          if (v.is_number_integer())
            ab[k] = v.get<int>();
          else if (v.is_string())
            ab[k] = layerNames_.count(v.get<std::string>()) ? layerNames_[v.get<std::string>()] : -1;
          else
            ab[k] = -1;
          if (ab[k] < 0 || ab[k] > 31)
            throw AssetError(physicsFile, p + "/" + std::to_string(k), "unknown layer " + v.dump());
        }
        ignoredLayerPairs_.emplace_back(ab[0], ab[1]);
      }
    }
    // A misspelt key is an error rather than a setting silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "layers" && it.key() != "ignoreContacts")
        throw AssetError(physicsFile, "/" + it.key(), "unknown key '" + it.key() + "'");
  }
  const std::string buildFile = root_ + "/build.json";
  if (Storage::exists(buildFile)) {
    nlohmann::json j = readJson(buildFile, "build list");
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
      throw AssetError(buildFile, "", "expected {\"scenes\": [\"Menu\", \"lvl1\", ...]}");
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
      const auto& s = j["scenes"][i];
      if (!s.is_string()) throw AssetError(buildFile, "/scenes/" + std::to_string(i), "expected a scene name");
      // The order in the file matters: a scene's position in this list is its build index.
      buildScenes_.push_back(s.get<std::string>());
    }
  }
}

const std::vector<std::string>& Resources::buildScenes() {
  // Callers get a list even when the settings are broken: it is empty if physics.json was at
  // fault, since that file is read before build.json.
  try {
    loadSettings();
  } catch (const AssetError& e) {
    Log::write(e.what());
  }
  return buildScenes_;
}

// The index counts from 0, and -1 means the scene is not in the build list.
int Resources::buildIndexOf(std::string_view sceneName) {
  const auto& s = buildScenes();
  auto it = std::find(s.begin(), s.end(), sceneName);
  return it == s.end() ? -1 : static_cast<int>(it - s.begin());
}

// Returns -1 for an unknown name, but lets the AssetError of a broken settings file through to the
// caller.
int Resources::layerByName(std::string_view name) {
  loadSettings();
  auto it = layerNames_.find(name);
  return it == layerNames_.end() ? -1 : it->second;
}

void Resources::applyPhysicsSettings(PhysicsWorld& physics) {
  try {
    loadSettings();
  } catch (const AssetError& e) {
    Log::write(e.what());
    // Leaves without applying the pairs that were read before the error.
    return;
  }
  for (auto [a, b] : ignoredLayerPairs_) physics.ignoreLayerCollision(a, b, true);
}

// --------------------------------------------------------------------------- templates

bool Resources::templateExists(std::string_view path) const {
  // Says only that there is something to read; requireTemplate can still throw over the content.
  return templates_.count(path) || fileExists(fileFor(path, ".json"));
}

const Template& Resources::requireTemplate(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return *it->second;
  std::string file = fileFor(path, ".json");
  // A path is in this set while its file is being read, so meeting it again means the template was
  // reached from inside itself. Without the test the reading would recurse without end.
  if (loadingTemplates_.count(path)) throw AssetError(file, "", "the template contains an instance of itself");
  if (!fileExists(file)) throw AssetError(file, "", "no template at resource path '" + std::string(path) + "'");
  loadSettings();
  nlohmann::json j = readJson(file, "template");
  loadingTemplates_.insert(std::string(path));
  try {
    DescReader reader(*this, file);
    ObjectDesc root = reader.readObject(j, "");
    reader.finish({&root});
    // Erased through find because the path is a string_view, which saves building a string for the
    // key.
    loadingTemplates_.erase(loadingTemplates_.find(path));
    auto t = std::make_unique<Template>(std::string(path), file, std::move(root));
    // Taken before the pointer is moved into the map; the Template itself stays where it is, so
    // the reference remains good.
    const Template& ref = *t;
    templates_.emplace(std::string(path), std::move(t));
    return ref;
  } catch (...) {
    // Without this, a template that failed once would be reported as containing itself on the next
    // try. Erasing by key does nothing if the entry has already gone.
    loadingTemplates_.erase(std::string(path));
    throw;
  }
}

const Template* Resources::loadTemplate(std::string_view path) {
  try {
    return &requireTemplate(path);
  } catch (const AssetError& e) {
    // Failures are not cached, so each call tries the file again, but the message is logged once
    // per path. The prefix keeps a template and a sprite with the same path apart.
    if (reported_.insert("template:" + std::string(path)).second) Log::write(e.what());
    return nullptr;
  }
}

// ------------------------------------------------------------------------------ scenes

SceneFile Resources::parseScene(const nlohmann::json& j, const std::string& name, const std::string& file) {
  if (!j.is_object()) throw AssetError(file, "", "expected {\"name\": ..., \"objects\": [...]}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "objects")
      throw AssetError(file, "/" + it.key(), "unknown key '" + it.key() + "'");
  SceneFile scene;
  scene.name = name;
  scene.file = file;
  if (j.contains("name")) {
    if (!j["name"].is_string()) throw AssetError(file, "/name", "expected a string");
    scene.name = j["name"].get<std::string>();
  }
  if (!j.contains("objects") || !j["objects"].is_array()) throw AssetError(file, "/objects", "expected an array");
  DescReader reader(*this, file);
  const auto& objs = j["objects"];
  for (std::size_t i = 0; i < objs.size(); ++i)
    scene.roots.push_back(reader.readObject(objs[i], "/objects/" + std::to_string(i)));
  // Pointers are gathered only after the last push_back, since a growing vector moves its elements
  // and would leave earlier pointers dangling.
  std::vector<const ObjectDesc*> roots;
  for (auto& r : scene.roots) roots.push_back(&r);
  reader.finish(roots);
  return scene;
}

const SceneFile& Resources::requireScene(std::string_view name) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return *it->second;
  loadSettings();
  std::string file = root_ + "/Scenes/" + std::string(name) + ".json";
  if (!fileExists(file)) throw AssetError(file, "", "no scene named '" + std::string(name) + "'");
  auto scene = std::make_unique<SceneFile>(parseScene(readJson(file, "scene"), std::string(name), file));
  // The requested name overrides the one written in the file, so the scene's name always matches
  // its key in the map.
  scene->name = std::string(name);
  const SceneFile& ref = *scene;
  scenes_.emplace(std::string(name), std::move(scene));
  return ref;
}

const SceneFile& Resources::sceneFromText(const std::string& text, const std::string& label) {
  loadSettings();
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw AssetError(label, "", std::string("not valid JSON: ") + e.what());
  }
  // Makes the same choice as parseScene, the text's own name or else the label, so the map key and
  // the scene's name agree.
  std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : label;
  auto scene = std::make_unique<SceneFile>(parseScene(j, name, label));
  const SceneFile& ref = *scene;
  // Assigned rather than emplaced: the newest text replaces a scene held under this name, and
  // requireScene then returns it without looking for a file.
  scenes_[name] = std::move(scene);
  return ref;
}

const SceneFile* Resources::loadScene(std::string_view name) {
  try {
    return &requireScene(name);
  } catch (const AssetError& e) {
    Log::write(e.what());
    return nullptr;
  }
}

// ------------------------------------------------------------------------ sprites, clips

bool Resources::spriteExists(std::string_view path) const { return fileExists(fileFor(path, ".png")); }
bool Resources::clipExists(std::string_view path) const { return fileExists(fileFor(path, ".wav")); }

// A missing file gives null and is looked for again on the next call. A file without the expected
// header still gives a Sprite, with width and height left at 0.
const Sprite* Resources::sprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second.get();
  std::string file = fileFor(path, ".png");
  auto bytes = readText(file);
  if (!bytes) {
    if (reported_.insert("sprite:" + std::string(path)).second) Log::write("No sprite at " + file);
    return nullptr;
  }
  auto s = std::make_unique<Sprite>();
  s->path = std::string(path);
  s->file = file;
  // PNG: 8-byte signature, then the IHDR chunk with width and height.
  if (bytes->size() >= 24 && std::memcmp(bytes->data() + 12, "IHDR", 4) == 0) {
    // The signature takes 8 bytes, the chunk length 4 and the tag 4, so width starts at 16 and
    // height at 20; the last byte read is 23, hence the minimum size of 24.
    s->width = static_cast<int>(be32(*bytes, 16));
    s->height = static_cast<int>(be32(*bytes, 20));
  }
  const Sprite* raw = s.get();
  sprites_.emplace(std::string(path), std::move(s));
  return raw;
}

const AudioClip* Resources::clip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
  std::string file = fileFor(path, ".wav");
  auto bytes = readText(file);
  if (!bytes) {
    if (reported_.insert("clip:" + std::string(path)).second) Log::write("No audio clip at " + file);
    return nullptr;
  }
  auto c = std::make_unique<AudioClip>();
  c->path = std::string(path);
  c->file = file;
  // RIFF/WAVE: walk the chunks for "fmt " and "data".
  const std::string& b = *bytes;
  // The first 12 bytes are "RIFF", a size and "WAVE". Any other file still yields a clip, with
  // length, rate and channels at 0.
  if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WAVE") == 0) {
    std::size_t at = 12;
    int blockAlign = 0;
    while (at + 8 <= b.size()) {
      std::string id = b.substr(at, 4);
      std::uint32_t size = le32(b, at + 4);
      // The chunk's body starts at + 8, after its tag and size, and the fields used lie in its
      // first 16 bytes.
      if (id == "fmt " && at + 8 + 16 <= b.size()) {
        c->channels = le16(b, at + 10);
        c->sampleRate = static_cast<int>(le32(b, at + 12));
        blockAlign = le16(b, at + 20);
      } else if (id == "data" && c->sampleRate > 0 && blockAlign > 0) {
        // Needs the rate and block size, so "fmt " must come before "data". With 176400 bytes, 4
        // bytes a block and 44100 blocks a second, the length is 1 second.
        c->length = static_cast<float>(size / blockAlign) / static_cast<float>(c->sampleRate);
      }
      // Chunks are padded to an even length and the size leaves the pad byte out: a size of 5
      // moves on by 8 + 5 + 1 = 14.
      at += 8 + size + (size & 1);
    }
  }
  const AudioClip* raw = c.get();
  clips_.emplace(std::string(path), std::move(c));
  return raw;
}

// ------------------------------------------------------------------------------- check

void Resources::checkAll() {
  loadSettings();
  for (const auto& s : buildScenes_) {
    std::string file = root_ + "/Scenes/" + s + ".json";
    if (!Storage::exists(file))
      throw AssetError(root_ + "/build.json", "/scenes", "scene '" + s + "' has no file " + file);
  }
  std::vector<std::string> files;
  std::error_code ec;
  for (const char* dir : {"Scenes", "Prefabs"}) {
    fs::path base = fs::path(root_) / dir;
    // A root without one of these folders is allowed; the error code overload reports it as no
    // directory instead of throwing.
    if (!fs::is_directory(base, ec)) continue;
    for (auto& e : fs::recursive_directory_iterator(base, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  }
  // Directory order is unspecified; sorting makes the same broken file the first to throw on every
  // machine.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    // "Scenes/lvl1.json" becomes "Scenes/lvl1" and then the scene name "lvl1", while a prefab
    // keeps its folder, as that is part of its resource path. generic_string gives forward slashes
    // on Windows too, which the prefix test needs.
    std::string rel = fs::relative(f, root_).replace_extension("").generic_string();
    if (rel.rfind("Scenes/", 0) == 0)
      requireScene(rel.substr(7));
    else
      requireTemplate(rel);
  }
}

}  // namespace engine
