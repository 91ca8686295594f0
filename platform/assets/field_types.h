#pragma once
// How each kind of scene-settable field is written in a file, checked when the file is read
// and bound when it is instantiated. References:
//   {"object": "id"}                              -> ObjectRef (an object of the same file)
//   {"component": "id", "type": "AudioSource"}    -> ComponentRef<T>
//   {"template": "Prefabs/..."}                   -> const Template*
//   {"clip": "OmbrelAssets/..."}                  -> const AudioClip*
//   {"sprite": "OmbrelAssets/..."}                -> const Sprite*
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace engine {

class Template;
struct AudioClip;
struct Sprite;
class SceneObject;
class Component;

// Why a value does not fit; the loader adds the file and the JSON path.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Read time: checks references without creating anything.
class FieldCheck {
 public:
  virtual ~FieldCheck() = default;
  virtual void checkObject(const std::string& id) = 0;
  virtual void checkComponent(const std::string& id, const std::string& type) = 0;
  virtual void checkTemplate(const std::string& path) = 0;
  virtual void checkClip(const std::string& path) = 0;
  virtual void checkSprite(const std::string& path) = 0;
};

// Instantiation time: resolves references. Paths and ids are passed as the file's own
// strings (not copies): every instantiation resolves its sprite and its clips.
class FieldBind {
 public:
  virtual ~FieldBind() = default;
  virtual SceneObject* object(const std::string& id) = 0;
  virtual Component* component(const std::string& id, const std::string& type) = 0;
  virtual const Template* templ(const std::string& path) = 0;
  virtual const AudioClip* clip(const std::string& path) = 0;
  virtual const Sprite* sprite(const std::string& path) = 0;
};

namespace detail {
inline const std::string& refString(const nlohmann::json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string())
    throw FieldError(std::string("expected {\"") + key + "\": \"...\"}");
  return j[key].get_ref<const std::string&>();
}
inline float number(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
  return j.get<float>();
}
inline void floats(const nlohmann::json& j, std::size_t n) {
  if (!j.is_array() || j.size() != n) throw FieldError("expected an array of " + std::to_string(n) + " numbers");
  for (auto& e : j) number(e);
}
}  // namespace detail

template <class V, class Enable = void>
struct FieldValue;

template <>
struct FieldValue<float> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::number(j); }
  static float read(const nlohmann::json& j, FieldBind&) { return j.get<float>(); }
};
template <>
struct FieldValue<int> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
  }
  static int read(const nlohmann::json& j, FieldBind&) { return j.get<int>(); }
};
template <>
struct FieldValue<bool> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
  }
  static bool read(const nlohmann::json& j, FieldBind&) { return j.get<bool>(); }
};
template <>
struct FieldValue<std::string> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
  }
  static std::string read(const nlohmann::json& j, FieldBind&) { return j.get<std::string>(); }
};
// A string or null ("none").
template <>
struct FieldValue<std::optional<std::string>> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_string() && !j.is_null()) throw FieldError("expected a string or null, got " + j.dump());
  }
  static std::optional<std::string> read(const nlohmann::json& j, FieldBind&) {
    if (j.is_null()) return std::nullopt;
    return j.get<std::string>();
  }
};
template <class E>
struct FieldValue<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer (enumeration value), got " + j.dump());
  }
  static E read(const nlohmann::json& j, FieldBind&) { return static_cast<E>(j.get<int>()); }
};
template <>
struct FieldValue<Vec2> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::floats(j, 2); }
  static Vec2 read(const nlohmann::json& j, FieldBind&) { return {j[0].get<float>(), j[1].get<float>()}; }
};
template <>
struct FieldValue<Vec3> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::floats(j, 3); }
  static Vec3 read(const nlohmann::json& j, FieldBind&) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  }
};
// Colours: [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct FieldValue<Color> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected [r, g, b] or [r, g, b, a]");
    for (auto& e : j) detail::number(e);
  }
  static Color read(const nlohmann::json& j, FieldBind&) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
};
template <>
struct FieldValue<ObjectRef> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkObject(detail::refString(j, "object"));
  }
  static ObjectRef read(const nlohmann::json& j, FieldBind& b) {
    if (j.is_null()) return {};
    return ObjectRef(b.object(j["object"].get_ref<const std::string&>()));
  }
};
template <class T>
struct FieldValue<ComponentRef<T>> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    const std::string& id = detail::refString(j, "component");
    std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    c.checkComponent(id, type);
  }
  static ComponentRef<T> read(const nlohmann::json& j, FieldBind& b) {
    if (j.is_null()) return {};
    std::string type = j.contains("type") ? j["type"].get<std::string>() : "";
    return ComponentRef<T>(dynamic_cast<T*>(b.component(j["component"].get_ref<const std::string&>(), type)));
  }
};
template <>
struct FieldValue<const Template*> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkTemplate(detail::refString(j, "template"));
  }
  static const Template* read(const nlohmann::json& j, FieldBind& b) {
    return j.is_null() ? nullptr : b.templ(j["template"].get_ref<const std::string&>());
  }
};
template <>
struct FieldValue<const AudioClip*> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkClip(detail::refString(j, "clip"));
  }
  static const AudioClip* read(const nlohmann::json& j, FieldBind& b) {
    return j.is_null() ? nullptr : b.clip(j["clip"].get_ref<const std::string&>());
  }
};
template <>
struct FieldValue<const Sprite*> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkSprite(detail::refString(j, "sprite"));
  }
  static const Sprite* read(const nlohmann::json& j, FieldBind& b) {
    return j.is_null() ? nullptr : b.sprite(j["sprite"].get_ref<const std::string&>());
  }
};
template <class V>
struct FieldValue<std::vector<V>> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (!j.is_array()) throw FieldError("expected an array");
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldValue<V>::check(j[i], c);
      } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
    }
  }
  static std::vector<V> read(const nlohmann::json& j, FieldBind& b) {
    std::vector<V> out;
    out.reserve(j.size());
    for (auto& e : j) out.push_back(FieldValue<V>::read(e, b));
    return out;
  }
};

}  // namespace engine
