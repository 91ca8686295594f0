/*
 * Turns JSON object descriptions into checked ObjectDesc trees, and those trees into live objects.
 * DescReader does the reading: readObject builds a tree and rejects wrong shapes, then finish,
 * called once the file's roots are all read, gathers ids and checks field values against them.
 * Build does the making: node creates objects and components parent first and queues their field
 * settings, applyFields sets the fields and then lets colliders have their bodies, and load hooks
 * run last. Descriptions are const during a build but carry mutable caches, which early
 * instantiations fill and later ones reuse.
 */
#include "platform/assets/template.h"

#include <map>

#include "platform/assets/asset_error.h"
#include "platform/assets/registry.h"
#include "platform/assets/resources.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"

namespace engine {

// ----------------------------------------------------------------------------- reading

namespace {

// The shape is checked before any element is indexed. Whole numbers pass as well as decimals, so
// [0, 1, 0] is as good as [0.0, 1.0, 0.0].
Vec3 readVec3(const nlohmann::json& j, const std::string& file, const std::string& path) {
  if (!j.is_array() || j.size() != 3) throw AssetError(file, path, "expected [x, y, z]");
  for (auto& e : j)
    if (!e.is_number()) throw AssetError(file, path, "expected [x, y, z] of numbers");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The array length picks the form: [0, 90, 0] is read as Euler degrees, [0, 0, 0, 1] as a
// quaternion in x, y, z, w order.
Quat readRotation(const nlohmann::json& j, const std::string& file, const std::string& path) {
  if (j.is_array() && j.size() == 4) {
    for (auto& e : j)
      if (!e.is_number()) throw AssetError(file, path, "expected numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
  }
  // Any other shape ends up here too. The hint is added to the path so that readVec3's error names
  // both accepted forms.
  Vec3 e = readVec3(j, file, path + " (Euler degrees [x, y, z] or quaternion [x, y, z, w])");
  return Quat::euler(e.x, e.y, e.z);
}

// readObject refuses a key that is not in this list, so a new key must be added here as well as
// handled there.
const char* const kObjectKeys[] = {"id",       "name",       "tag",      "layer",    "active", "position", "rotation",
                                   "scale",    "components", "children", "template", "set"};

bool knownKey(const std::string& k) {
  for (const char* key : kObjectKeys)
    if (k == key) return true;
  return false;
}

// Only looks up the field names and stores the raw values. The values are checked later by
// DescReader::checkFields, because they may name ids that have not been read yet. nlohmann::json
// iterates its keys in sorted order, so the settings are stored, and later applied, by field name
// rather than in the order written in the file.
void readFields(const ComponentType& type, const nlohmann::json& j, const std::string& file, const std::string& path,
                std::vector<FieldSet>& out, bool componentKeys) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    // A component entry keeps its own "type" and "enabled" beside its fields, so they are skipped
    // there. A "set" block has no such keys, and there both would be looked up as fields.
    if (componentKeys && (it.key() == "type" || it.key() == "enabled")) continue;
    const FieldSpec* spec = type.findField(it.key());
    if (!spec) {
      std::string known;
      for (auto& n : type.fieldNames()) known += (known.empty() ? "" : ", ") + n;
      throw AssetError(file, path + "/" + it.key(),
                       "unknown field '" + it.key() + "' for " + type.name +
                           (known.empty() ? " (it has no settable fields)" : " (settable: " + known + ")"));
    }
    // The typed value and the bound resource start empty for instantiation to fill. The JSON path
    // is stored because the later check no longer knows where the value came from.
    out.push_back({spec, {}, {}, it.value(), path + "/" + it.key()});
  }
}

}  // namespace

// Calls itself for children. "template" has to be handled before "components" and "set", as the
// check of "set" looks through both the template root's components and those added here.
ObjectDesc DescReader::readObject(const nlohmann::json& j, const std::string& path) {
  if (!j.is_object()) throw AssetError(file_, path, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!knownKey(it.key())) throw AssetError(file_, path + "/" + it.key(), "unknown key '" + it.key() + "'");

  ObjectDesc d;
  // An absent key leaves both the default and the flag alone. The flag is what lets an instance
  // tell "not given" from "given with the default value".
  auto str = [&](const char* key, std::string& out, bool& has) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) throw AssetError(file_, path + "/" + key, "expected a string");
    out = j[key].get<std::string>();
    has = true;
  };
  // An id needs no flag, since an empty one already means that there is none.
  bool dummy = false;
  str("id", d.id, dummy);
  str("name", d.name, d.hasName);
  str("tag", d.tag, d.hasTag);
  if (j.contains("layer")) {
    const auto& l = j["layer"];
    if (l.is_number_integer()) {
      d.layer = l.get<int>();
    } else if (l.is_string()) {
      // An unknown name comes back as -1 and is reported by name here, before the range check
      // below could call it a bad number.
      d.layer = res_.layerByName(l.get<std::string>());
      if (d.layer < 0) throw AssetError(file_, path + "/layer", "unknown layer name '" + l.get<std::string>() + "'");
    } else {
      throw AssetError(file_, path + "/layer", "expected a layer number or name");
    }
    // Applies to numbers and names alike: 0 and 31 pass, -1 and 32 do not.
    if (d.layer < 0 || d.layer > 31) throw AssetError(file_, path + "/layer", "layer must be 0..31");
    d.hasLayer = true;
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) throw AssetError(file_, path + "/active", "expected true or false");
    d.active = j["active"].get<bool>();
    d.hasActive = true;
  }
  if (j.contains("position")) {
    d.position = readVec3(j["position"], file_, path + "/position");
    d.hasPosition = true;
  }
  if (j.contains("rotation")) {
    d.rotation = readRotation(j["rotation"], file_, path + "/rotation");
    d.hasRotation = true;
  }
  if (j.contains("scale")) {
    d.scale = readVec3(j["scale"], file_, path + "/scale");
    d.hasScale = true;
  }

  if (j.contains("template")) {
    if (!j["template"].is_string()) throw AssetError(file_, path + "/template", "expected a resource path");
    std::string tp = j["template"].get<std::string>();
    // Reading the template may fail on that file as a whole or somewhere deeper. An error about
    // the whole file (same file, empty JSON path) is reported again at this "template" key, where
    // the reference stands. An error with a position inside the template, or from another file it
    // uses, goes on unchanged, as it already points at the right place.
    try {
      d.instanceOf = &res_.requireTemplate(tp);
    } catch (const AssetError& e) {
      if (e.file() == res_.fileFor(tp, ".json") && e.jsonPath().empty())
        throw AssetError(file_, path + "/template", e.reason());
      throw;
    }
    // hasName stays false, so instanceNode does not rename the object; its root was already built
    // with this name.
    if (!d.hasName) d.name = d.instanceOf->root().name;
  } else if (j.contains("set")) {
    // Refusing "set" without "template" here is what allows the "set" block further down to use
    // d.instanceOf without a null test.
    throw AssetError(file_, path + "/set", "\"set\" is only for template instances");
  }

  if (j.contains("components")) {
    const auto& cs = j["components"];
    if (!cs.is_array()) throw AssetError(file_, path + "/components", "expected an array");
    for (std::size_t i = 0; i < cs.size(); ++i) {
      std::string cp = path + "/components/" + std::to_string(i);
      const auto& c = cs[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw AssetError(file_, cp, "expected {\"type\": \"ComponentName\", ...}");
      std::string tn = c["type"].get<std::string>();
      const ComponentType* type = Registry::find(tn);
      if (!type) throw AssetError(file_, cp + "/type", "unknown component '" + tn + "'");
      // A type without a make function cannot be created, but it can still be named in "set",
      // where it stands for the kinds derived from it.
      if (!type->make) throw AssetError(file_, cp + "/type", "'" + tn + "' is abstract; name one of its kinds");
      ComponentDesc cd;
      cd.type = type;
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) throw AssetError(file_, cp + "/enabled", "expected true or false");
        cd.enabled = c["enabled"].get<bool>();
      }
      readFields(*type, c, file_, cp, cd.fields, true);
      d.components.push_back(std::move(cd));
    }
  }

  if (j.contains("set")) {
    const auto& s = j["set"];
    if (!s.is_object()) throw AssetError(file_, path + "/set", "expected {\"Component\": {fields}}");
    for (auto it = s.begin(); it != s.end(); ++it) {
      std::string sp = path + "/set/" + it.key();
      const ComponentType* type = Registry::find(it.key());
      if (!type) throw AssetError(file_, sp, "unknown component '" + it.key() + "'");
      // The instance must carry such a component (its template root, or one added here).
      bool present = false;
      // Walks up the base types, so a "set" entry naming a base type matches a component of a
      // derived type.
      for (auto& c : d.instanceOf->root().components)
        for (const ComponentType* t = c.type; t && !present; t = t->base()) present = t == type;
      for (auto& c : d.components)
        for (const ComponentType* t = c.type; t && !present; t = t->base()) present = t == type;
      if (!present) throw AssetError(file_, sp, "the instance of " + d.instanceOf->path() + " has no " + it.key());
      if (!it.value().is_object()) throw AssetError(file_, sp, "expected an object of fields");
      ComponentOverride o;
      o.typeName = it.key();
      // Field names are looked up on the type named in "set", even when the component that matched
      // is of a derived type.
      readFields(*type, it.value(), file_, sp, o.fields, false);
      d.overrides.push_back(std::move(o));
    }
  }

  if (j.contains("children")) {
    const auto& ch = j["children"];
    if (!ch.is_array()) throw AssetError(file_, path + "/children", "expected an array");
    // The index goes into the path, so an error in the third child reads ".../children/2/...".
    for (std::size_t i = 0; i < ch.size(); ++i)
      d.children.push_back(readObject(ch[i], path + "/children/" + std::to_string(i)));
  }
  return d;
}

// The pointer leads into the ids_ vector and may dangle once another id is added. The checks that
// use it run after all ids are collected.
const DescReader::IdInfo* DescReader::findId(const std::string& id) const {
  for (auto& [k, v] : ids_)
    if (k == id) return &v;
  return nullptr;
}

// Ids must be unique across all roots of the file. Those inside an instantiated template are not
// collected, as each file has its own namespace; only the instance's own id counts here. Its types
// are the template root's components plus the ones added, so a reference may ask for either.
void DescReader::collectIds(const ObjectDesc& d) {
  if (!d.id.empty()) {
    if (findId(d.id)) throw AssetError(file_, "", "duplicate id '" + d.id + "'");
    IdInfo info;
    if (d.instanceOf)
      for (auto& c : d.instanceOf->root().components) info.types.push_back(c.type);
    for (auto& c : d.components) info.types.push_back(c.type);
    ids_.emplace_back(d.id, std::move(info));
  }
  for (auto& c : d.children) collectIds(c);
}

// Answers a field's questions about ids and resource paths while the file is being checked. Its
// errors carry no position; checkFields catches them and adds the file and JSON path.
class FileCheck : public FieldCheck {
 public:
  FileCheck(DescReader& r) : r_(r) {}
  void checkObject(const std::string& id) override {
    if (!r_.findId(id)) throw FieldError("no object with id '" + id + "' in this file");
  }
  void checkComponent(const std::string& id, const std::string& type) override {
    const auto* info = r_.findId(id);
    if (!info) throw FieldError("no object with id '" + id + "' in this file");
    // No particular component is asked for, so it is enough that the object exists.
    if (type.empty()) return;
    const ComponentType* want = Registry::find(type);
    if (!want) throw FieldError("unknown component type '" + type + "'");
    // A component of a derived type satisfies a reference to its base type, as
    // BindScope::component also accepts when it resolves the reference.
    for (const ComponentType* t : info->types)
      for (const ComponentType* b = t; b; b = b->base())
        if (b == want) return;
    throw FieldError("object '" + id + "' has no " + type);
  }
  // Asks only whether the template exists and does not load it, so two templates whose fields name
  // each other do not pull each other in during the check.
  void checkTemplate(const std::string& path) override {
    if (!r_.res_.templateExists(path)) throw FieldError("no template at resource path '" + path + "'");
  }
  void checkClip(const std::string& path) override {
    if (!r_.res_.clipExists(path)) throw FieldError("no audio clip at resource path '" + path + "'");
  }
  void checkSprite(const std::string& path) override {
    if (!r_.res_.spriteExists(path)) throw FieldError("no sprite at resource path '" + path + "'");
  }

 private:
  DescReader& r_;
};

void DescReader::checkFields(const ObjectDesc& d) {
  FileCheck check(*this);
  auto run = [&](const std::vector<FieldSet>& fields) {
    for (auto& f : fields) {
      try {
        f.spec->check(f.value, check);
      } catch (const FieldError& e) {
        throw AssetError(file_, f.jsonPath, e.what());
      }
    }
  };
  for (auto& c : d.components) run(c.fields);
  for (auto& o : d.overrides) run(o.fields);
  for (auto& c : d.children) checkFields(c);
}

// Two passes over all roots, because a field in the first object may name an id in the last. Call
// it once per reader: a second call with the same roots would find their ids already present and
// report duplicates.
void DescReader::finish(const std::vector<const ObjectDesc*>& roots) {
  for (auto* r : roots) collectIds(*r);
  for (auto* r : roots) checkFields(*r);
}

// ---------------------------------------------------------------------------- building

// For the build's rare steps, kept apart from the code every instantiation runs.
#if defined(__GNUC__)
#define BUILD_OUT_OF_LINE __attribute__((noinline))
#else
#define BUILD_OUT_OF_LINE
#endif

namespace {

// One file's id namespace during an instantiation.
class BindScope : public FieldBind {
 public:
  explicit BindScope(World& w) : world_(w) {}
  std::map<std::string, SceneObject*> ids;
  // The field being applied, whose value's resources are kept with it (null: none kept).
  const FieldSet* field = nullptr;

  SceneObject* object(const std::string& id) override {
    auto it = ids.find(id);
    return it == ids.end() ? nullptr : it->second;
  }
  // Without a type this gives the object's first component, otherwise the first one that is of the
  // wanted type or derived from it.
  Component* component(const std::string& id, const std::string& type) override {
    SceneObject* o = object(id);
    if (!o) return nullptr;
    const ComponentType* want = type.empty() ? nullptr : Registry::find(type);
    for (auto& c : o->components()) {
      if (!want) return c.get();
      if (want->isInstance(*c)) return c.get();
    }
    return nullptr;
  }
  const Template* templ(const std::string& path) override {
    return resolve(path, BoundResource::Kind::templ, [&] { return world_.loadTemplate(path); });
  }
  const AudioClip* clip(const std::string& path) override {
    return resolve(path, BoundResource::Kind::clip, [&] { return world_.resources().clip(path); });
  }
  const Sprite* sprite(const std::string& path) override {
    return resolve(path, BoundResource::Kind::sprite, [&] { return world_.resources().sprite(path); });
  }

 private:
  // The resource kept with the field when it was found by this very string in this world;
  // otherwise the lookup, kept when it finds something. (A field naming several resources
  // keeps the last; the others are looked up as before.)
  template <class Lookup>
  auto resolve(const std::string& path, BoundResource::Kind kind, Lookup lookup) -> decltype(lookup()) {
    using Ptr = decltype(lookup());
    if (field) {
      const BoundResource& b = field->bound;
      // Comparing the address of the string is enough and avoids comparing text: the typed value
      // stays with its field, so each instantiation passes the same string object. The kind is
      // compared because the stored pointer has lost its type and is cast back here.
      if (b.path == &path && b.kind == kind && b.world == world_.serial()) return static_cast<Ptr>(b.resource);
    }
    Ptr found = lookup();
    if (field && found) {
      BoundResource& b = field->bound;
      b.world = world_.serial();
      b.path = &path;
      b.kind = kind;
      b.resource = found;
    }
    return found;
  }

  World& world_;
};

// The lists one instantiation fills and then walks. Kept between instantiations (a few are
// made every frame) so that their storage is reused; one set per build under way, as a load
// hook may instantiate while its own instantiation is still running.
struct BuildLists {
  // One field setting waiting for applyFields. All three pointers are borrowed: the component
  // belongs to its object, the field to the description and the scope to the Build, and all must
  // stay put until the fields are applied.
  struct Pending {
    Component* component;
    const FieldSet* field;
    BindScope* scope;
  };
  std::vector<Pending> pending;
  // Colliders in the order they were attached, waiting for their bodies until every field is
  // set and the root is in place.
  std::vector<BoxCollider*> colliders;
};

class SpareLists {
 public:
  // The lists leave the pool while in use. If a load hook instantiates during the outer build and
  // the pool is empty, it gets a new set, and afterwards both sets are spare.
  std::unique_ptr<BuildLists> take() {
    if (spare_.empty()) return std::make_unique<BuildLists>();
    std::unique_ptr<BuildLists> l = std::move(spare_.back());
    spare_.pop_back();
    return l;
  }
  void give(std::unique_ptr<BuildLists> l) {
    // The next user expects empty lists. Clearing a vector keeps its capacity, which is the reason
    // for pooling them.
    l->pending.clear();
    l->colliders.clear();
    spare_.push_back(std::move(l));
  }

 private:
  std::vector<std::unique_ptr<BuildLists>> spare_;
};

SpareLists& spareLists() {
  // Per thread, as the world that instantiates is.
  static thread_local SpareLists spares;
  return spares;
}

// State of one instantiation. Members are initialised in declaration order, so `lists` has to stay
// above the two references that point into it.
struct Build {
  // `fields`: how many field settings the build will apply, when known, to size its list.
  explicit Build(World& w, std::size_t fields = 0)
      : world(w), root(w), lists(spareLists().take()), pending(lists->pending), colliders(lists->colliders) {
    // Only a size hint: with 0, as a scene build passes, the list grows as it fills.
    pending.reserve(fields);
  }
  // Runs on an exception too, so the lists return to the pool whichever way the build ends.
  ~Build() { spareLists().give(std::move(lists)); }
  Build(const Build&) = delete;
  Build& operator=(const Build&) = delete;

  World& world;
  BindScope root;  // the outermost file's ids
  std::vector<std::unique_ptr<BindScope>> scopes;  // those of template instances inside it
  std::unique_ptr<BuildLists> lists;
  std::vector<BuildLists::Pending>& pending;
  std::vector<BoxCollider*>& colliders;

  // Each scope is allocated on its own, so the references and Pending pointers to it stay valid
  // when the vector grows.
  BindScope& newScope() {
    scopes.push_back(std::make_unique<BindScope>(world));
    return *scopes.back();
  }

  // Attaches the components but only queues their fields, since a field may refer to an object
  // that has not been created yet.
  void addComponents(SceneObject* obj, const std::vector<ComponentDesc>& comps, BindScope& scope) {
    for (auto& cd : comps) {
      std::unique_ptr<Component> made = cd.type->make();
      // Tested on the first component made from this description. Later ones use the stored
      // answer, which also justifies the static_cast below.
      if (cd.makesCollider < 0) [[unlikely]]
        cd.makesCollider = componentCast<BoxCollider>(made.get()) ? 1 : 0;
      if (cd.makesCollider) {
        auto* col = static_cast<BoxCollider*>(made.get());
        // Must come before attach, so that no body is made from a collider whose fields are still
        // unset. applyFields releases it.
        col->holdBody();
        colliders.push_back(col);
      }
      Component* c = obj->attach(std::move(made), &cd.type->name, false);
      c->setEnabled(cd.enabled);
      for (auto& f : cd.fields) pending.push_back({c, &f, &scope});
    }
  }

  // Every object of a battle comes this way, a few a frame, and its code is out of the
  // instruction cache by the next: what an ordinary template's objects do not need (a
  // template instance inside the template, an id, a tag, an inactive object) is kept out of
  // its way, so that the steps they do need lie on as few lines of code as they can.
  SceneObject* node(const ObjectDesc& d, BindScope& scope, SceneObject* parent) {
    // For an instance, the template's own children are already in place when this returns, so the
    // children listed here come after them. The id goes into the enclosing file's scope, while an
    // id on the template's root lands in the instance's own scope.
    SceneObject* obj = d.instanceOf ? instanceNode(d, scope, parent) : plainNode(d, scope, parent);
    if (!d.id.empty()) [[unlikely]]
      keepId(d, scope, obj);
    for (auto& ch : d.children) node(ch, scope, obj);
    return obj;
  }

  SceneObject* plainNode(const ObjectDesc& d, BindScope& scope, SceneObject* parent) {
    // Made under its parent at once (a new object has nothing for a reparenting to tell).
    if (!d.lastingName) [[unlikely]]
      d.lastingName = SceneObject::lastingName(d.name);
    SceneObject* obj = world.createObjectNamed(d.lastingName, parent);
    obj->reserveComponents(d.components.size());
    // A new object is active and untagged, on layer 0: most templates' objects leave all
    // three so. Whether the tag is a new object's own is found once per description.
    if (d.active != obj->activeSelf() || d.tagDiffers != 0) [[unlikely]]
      activeAndTag(d, obj);
    if (d.layer != obj->layer()) obj->setLayer(d.layer);
    // These are relative to the parent. For the outermost root, Template::instantiate then
    // replaces position and rotation, while the scale stays.
    obj->transform().setLocalPosition(d.position);
    obj->transform().setLocalRotation(d.rotation);
    obj->transform().setLocalScale(d.scale);
    addComponents(obj, d.components, scope);
    return obj;
  }

  BUILD_OUT_OF_LINE static void activeAndTag(const ObjectDesc& d, SceneObject* obj) {
    if (d.active != obj->activeSelf()) obj->setActiveWithoutHooks(d.active);
    // The comparison holds only while the object still has a new object's tag, so it must come
    // before setTag.
    if (d.tagDiffers < 0) d.tagDiffers = d.tag != obj->tag() ? 1 : 0;
    if (d.tagDiffers) obj->setTag(d.tag);
  }

  BUILD_OUT_OF_LINE static void keepId(const ObjectDesc& d, BindScope& scope, SceneObject* obj) { scope.ids[d.id] = obj; }

  // A template instance: the template's root with this description's settings on top.
  BUILD_OUT_OF_LINE SceneObject* instanceNode(const ObjectDesc& d, BindScope& scope, SceneObject* parent) {
    // The template's root may itself be an instance, so this can nest. A fresh scope per instance
    // keeps two instances of one template from overwriting each other's ids.
    SceneObject* obj = node(d.instanceOf->root(), newScope(), parent);
    // Only what the file gave is applied: an instance with just a position keeps the template's
    // rotation, scale, tag and layer.
    if (d.hasName) obj->setName(d.name);
    if (d.hasTag) obj->setTag(d.tag);
    if (d.hasLayer) obj->setLayer(d.layer);
    if (d.hasPosition) obj->transform().setLocalPosition(d.position);
    if (d.hasRotation) obj->transform().setLocalRotation(d.rotation);
    if (d.hasScale) obj->transform().setLocalScale(d.scale);
    if (d.hasActive) obj->setActiveWithoutHooks(d.active);
    // Uses the enclosing scope, not the new one, because these components are written in the
    // enclosing file and their fields name its ids.
    addComponents(obj, d.components, scope);
    // Queued after the template's own settings, and the queue is applied in order, so the override
    // wins: a field the template sets to 5 and "set" gives as 8 gets 5 first, then 8.
    for (auto& o : d.overrides) {
      const ComponentType* type = Registry::find(o.typeName);
      Component* target = nullptr;
      // Takes the first match in component order; further components of the same type keep the
      // template's values.
      for (auto& c : obj->components())
        if (type->isInstance(*c)) {
          target = c.get();
          break;
        }
      if (!target) continue;
      for (auto& f : o.fields) pending.push_back({target, &f, &scope});
    }
    return obj;
  }

  // Run it once all objects and components exist, with the root already placed.
  void applyFields() {
    for (auto& p : pending) {
      const FieldSet& f = *p.field;
      // Tells the scope which field's resource cache to use for lookups made by apply below.
      p.scope->field = &f;
      // Converted on the first instantiation and shared by later ones, so f.value must not change
      // after that.
      if (!f.typed) f.typed = f.spec->prepare(f.value);
      f.spec->apply(*p.component, f.typed.get(), *p.scope);
    }
    // From here on a lookup through a scope neither reads nor fills the cache of the last field
    // applied.
    root.field = nullptr;
    for (auto& s : scopes) s->field = nullptr;
    // Physics bodies in attach order, as they would have been added one by one.
    for (BoxCollider* col : colliders) col->releaseBody();
  }
};

}  // namespace

namespace {
// Field settings one instantiation of `d` applies, nested templates included.
void countFields(const ObjectDesc& d, std::size_t& fields) {
  // Follows the same path as node, so the count matches what gets queued: a template with 3
  // settings, used with 1 override and an added component of 2, gives 6. It only sizes a list, so
  // a wrong count would cost speed, not correctness.
  if (d.instanceOf) {
    countFields(d.instanceOf->root(), fields);
    for (auto& o : d.overrides) fields += o.fields.size();
  }
  for (auto& c : d.components) fields += c.fields.size();
  for (auto& ch : d.children) countFields(ch, fields);
}
}  // namespace

Template::Template(std::string path, std::string file, ObjectDesc root)
    : path_(std::move(path)), file_(std::move(file)), root_(std::move(root)) {
  // Counts from root_, as the parameter `root` has been moved from by now.
  countFields(root_, fieldCount_);
}

SceneObject* Template::instantiate(World& world, Vec3 position, Quat rotation, SceneObject* parent) const {
  Build b(world, fieldCount_);
  SceneObject* root = b.node(root_, b.root, parent);
  Transform& t = root->transform();
  // The root is placed before applyFields, so collider bodies are created where the instance
  // stands and not at the authored position.
  t.setPosition(position);
  // A root's world rotation is its local one; most instances are roots.
  if (t.parent()) [[unlikely]]
    t.setRotation(rotation);
  else
    t.setLocalRotation(rotation);
  b.applyFields();
  // Hooks come after every field is set, so they see a finished object. They may instantiate in
  // turn, which takes a separate set of lists.
  root->runLoadHooks();
  return root;
}

// Leaves the root's transform as node set it from the description; the order of steps is otherwise
// that of instantiate.
SceneObject* Template::instantiateAsAuthored(World& world, SceneObject* parent) const {
  Build b(world, fieldCount_);
  SceneObject* root = b.node(root_, b.root, parent);
  b.applyFields();
  root->runLoadHooks();
  return root;
}

// One Build serves all roots, so they share one id scope and an object may refer to another under
// a different root. No hook runs until the fields of all roots are set.
void instantiateScene(World& world, const SceneFile& scene) {
  Build b(world);
  BindScope& scope = b.root;
  std::vector<SceneObject*> roots;
  for (auto& d : scene.roots) roots.push_back(b.node(d, scope, nullptr));
  b.applyFields();
  for (SceneObject* r : roots) {
    ObjectRef alive(r);
    if (alive) r->runLoadHooks();
  }
}

}  // namespace engine
