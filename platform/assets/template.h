#pragma once
// Scene-object descriptions read from scene and template files (one JSON format for both),
// checked once when the file is read, and turned into live objects on instantiation.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace engine {

class World;
class SceneObject;
class Resources;
struct ComponentType;
struct FieldSpec;

// The resource a field's value last named (a sprite, a clip, a template), and in which world
// it was found. Every instance of a template asks for the same few resources by the same
// text, and each lookup by path compares long strings; the answer never changes for the
// life of that world. Only found resources are kept: a missing one is asked (and reported)
// as before. A copy starts empty: it names strings of another value.
struct BoundResource {
  enum class Kind : std::uint8_t { none, sprite, clip, templ };
  BoundResource() = default;
  BoundResource(const BoundResource&) {}  // moves too: no move members are declared
  BoundResource& operator=(const BoundResource&) {
    world = 0;
    path = nullptr;
    kind = Kind::none;
    resource = nullptr;
    return *this;
  }
  std::uint64_t world = 0;             // World::serial() of the world it was found in
  const std::string* path = nullptr;   // the value's own string it was found by
  Kind kind = Kind::none;
  const void* resource = nullptr;
};

// What an instantiation reads of a field setting (its FieldSpec, the typed value, the resource
// kept) leads, the text it was read from after it (see ComponentDesc).
struct FieldSet {
  const FieldSpec* spec;
  // `value` in its typed form (FieldSpec::prepare), made by the first instantiation and
  // applied by every one: the value never changes once read. Copies share it.
  mutable std::shared_ptr<const void> typed;
  // Filled in by instantiation (the template itself stays as read).
  mutable BoundResource bound;
  nlohmann::json value;
  std::string jsonPath;  // for error messages
};

// The members an instantiation reads of every description come first, side by side, so that
// it reads as few cache lines of the template as it can: a template's descriptions are read a
// few times a frame and are mostly gone from the nearer caches by then.
struct ComponentDesc {
  const ComponentType* type = nullptr;
  bool enabled = true;  // "enabled": false starts the component switched off
  // Whether `type` makes a collider (-1: not known yet), found by instantiation once, as
  // the answer depends only on the type.
  mutable std::int8_t makesCollider = -1;
  std::vector<FieldSet> fields;
};

// Field values for a component already on a template instance ("set": {"Enemy": {...}}).
struct ComponentOverride {
  std::string typeName;
  std::vector<FieldSet> fields;
};

struct ObjectDesc {
  // What an instantiation reads of a plain description first (see ComponentDesc), the names
  // it does not read after them.
  // A template instance: the template's root with these overrides on top.
  const class Template* instanceOf = nullptr;
  // `name` as kept for the life of the process (null: not looked up yet): every object made
  // from this description points at it rather than copying the text.
  mutable const std::string* lastingName = nullptr;
  int layer = 0;
  bool active = true;
  // Whether `tag` differs from a new object's (-1: not known yet), found by instantiation once,
  // as the answer depends only on the text.
  mutable std::int8_t tagDiffers = -1;
  Vec3 position;
  Quat rotation;
  Vec3 scale{1, 1, 1};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;
  std::string id;  // "" when nothing refers to it
  std::string name = "Object";
  std::string tag = "Untagged";

  bool hasName = false, hasTag = false, hasLayer = false, hasActive = false;
  bool hasPosition = false, hasRotation = false, hasScale = false;
  std::vector<ComponentOverride> overrides;
};

class Template {
 public:
  Template(std::string path, std::string file, ObjectDesc root);
  const std::string& path() const { return path_; }
  const std::string& file() const { return file_; }
  const ObjectDesc& root() const { return root_; }

  // World position and rotation for the root (the template's own are ignored).
  SceneObject* instantiate(World& world, Vec3 position, Quat rotation, SceneObject* parent = nullptr) const;
  // The template's own root transform, local to `parent` (or world when null).
  SceneObject* instantiateAsAuthored(World& world, SceneObject* parent = nullptr) const;

 private:
  std::string path_, file_;
  ObjectDesc root_;
  // The field settings one instantiation applies, counted once, so that it sizes its list.
  std::size_t fieldCount_ = 0;
};

struct SceneFile {
  std::string name;
  std::string file;
  std::vector<ObjectDesc> roots;
};

// Builds a whole scene: every object and component first, then every field (references may
// point forward), then the load hooks of active objects in hierarchy order.
void instantiateScene(World& world, const SceneFile& scene);

// Reads an object description (the file's root object for a template, one of "objects" for a
// scene). Throws AssetError naming the file and JSON path.
class DescReader {
 public:
  DescReader(Resources& res, std::string file) : res_(res), file_(std::move(file)) {}
  ObjectDesc readObject(const nlohmann::json& j, const std::string& path);
  // Once every object of the file has been read: collects ids, then checks every field
  // value and reference.
  void finish(const std::vector<const ObjectDesc*>& roots);

 private:
  friend class FileCheck;
  void collectIds(const ObjectDesc& d);
  void checkFields(const ObjectDesc& d);
  Resources& res_;
  std::string file_;
  struct IdInfo {
    std::vector<const ComponentType*> types;
  };
  std::vector<std::pair<std::string, IdInfo>> ids_;
  const IdInfo* findId(const std::string& id) const;
};

}  // namespace engine
