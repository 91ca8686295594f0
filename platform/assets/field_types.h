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

// A value is read from its JSON once, at its first instantiation, into its typed form
// (FieldValue<V>::Typed, made by prepare); every instantiation then binds that form (bind):
// plain values are copied out, references are resolved in that instantiation's world.
// A FieldValue without a Typed form is read from its JSON each time (see FieldForm).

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

// Instantiation time: resolves references. Paths and ids are passed as the strings kept in
// the value's typed form (not copies), the same ones on every instantiation: every
// instantiation resolves its sprite and its clips.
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

// A plain value's typed form is the value itself: every instantiation copies it out.
template <class V>
struct PlainField {
  using Typed = V;
  static const Typed& bind(const Typed& t, FieldBind&) { return t; }
};

template <>
struct FieldValue<float> : PlainField<float> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::number(j); }
  static Typed prepare(const nlohmann::json& j) { return j.get<float>(); }
};
template <>
struct FieldValue<int> : PlainField<int> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, got " + j.dump());
  }
  static Typed prepare(const nlohmann::json& j) { return j.get<int>(); }
};
template <>
struct FieldValue<bool> : PlainField<bool> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_boolean()) throw FieldError("expected true or false, got " + j.dump());
  }
  static Typed prepare(const nlohmann::json& j) { return j.get<bool>(); }
};
template <>
struct FieldValue<std::string> : PlainField<std::string> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_string()) throw FieldError("expected a string, got " + j.dump());
  }
  static Typed prepare(const nlohmann::json& j) { return j.get<std::string>(); }
};
// A string or null ("none").
template <>
struct FieldValue<std::optional<std::string>> : PlainField<std::optional<std::string>> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_string() && !j.is_null()) throw FieldError("expected a string or null, got " + j.dump());
  }
  static Typed prepare(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j.get<std::string>();
  }
};
template <class E>
struct FieldValue<E, std::enable_if_t<std::is_enum_v<E>>> : PlainField<E> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer (enumeration value), got " + j.dump());
  }
  static E prepare(const nlohmann::json& j) { return static_cast<E>(j.get<int>()); }
};
template <>
struct FieldValue<Vec2> : PlainField<Vec2> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::floats(j, 2); }
  static Typed prepare(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>()}; }
};
template <>
struct FieldValue<Vec3> : PlainField<Vec3> {
  static void check(const nlohmann::json& j, FieldCheck&) { detail::floats(j, 3); }
  static Typed prepare(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }
};
// Colours: [r, g, b] or [r, g, b, a], each 0..1.
template <>
struct FieldValue<Color> : PlainField<Color> {
  static void check(const nlohmann::json& j, FieldCheck&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected [r, g, b] or [r, g, b, a]");
    for (auto& e : j) detail::number(e);
  }
  static Typed prepare(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
  }
};
template <>
struct FieldValue<ObjectRef> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkObject(detail::refString(j, "object"));
  }
  // The id, or none for null.
  using Typed = std::optional<std::string>;
  static Typed prepare(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j["object"].get<std::string>();
  }
  static ObjectRef bind(const Typed& id, FieldBind& b) { return id ? ObjectRef(b.object(*id)) : ObjectRef(); }
};
template <class T>
struct FieldValue<ComponentRef<T>> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    const std::string& id = detail::refString(j, "component");
    std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
    c.checkComponent(id, type);
  }
  struct Typed {
    bool none = true;  // null
    std::string id, type;
  };
  static Typed prepare(const nlohmann::json& j) {
    if (j.is_null()) return {};
    return {false, j["component"].get<std::string>(), j.contains("type") ? j["type"].get<std::string>() : ""};
  }
  static ComponentRef<T> bind(const Typed& t, FieldBind& b) {
    if (t.none) return {};
    return ComponentRef<T>(dynamic_cast<T*>(b.component(t.id, t.type)));
  }
};
template <>
struct FieldValue<const Template*> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkTemplate(detail::refString(j, "template"));
  }
  using Typed = std::optional<std::string>;  // the resource path, or none for null
  static Typed prepare(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j["template"].get<std::string>();
  }
  static const Template* bind(const Typed& path, FieldBind& b) { return path ? b.templ(*path) : nullptr; }
};
template <>
struct FieldValue<const AudioClip*> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkClip(detail::refString(j, "clip"));
  }
  using Typed = std::optional<std::string>;  // the resource path, or none for null
  static Typed prepare(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j["clip"].get<std::string>();
  }
  static const AudioClip* bind(const Typed& path, FieldBind& b) { return path ? b.clip(*path) : nullptr; }
};
template <>
struct FieldValue<const Sprite*> {
  static void check(const nlohmann::json& j, FieldCheck& c) {
    if (j.is_null()) return;
    c.checkSprite(detail::refString(j, "sprite"));
  }
  using Typed = std::optional<std::string>;  // the resource path, or none for null
  static Typed prepare(const nlohmann::json& j) {
    if (j.is_null()) return std::nullopt;
    return j["sprite"].get<std::string>();
  }
  static const Sprite* bind(const Typed& path, FieldBind& b) { return path ? b.sprite(*path) : nullptr; }
};
// How a field of type V is kept between instantiations: its FieldValue's Typed form, or, for
// a FieldValue that has none, a copy of the JSON read on every instantiation.
template <class V, class = void>
struct FieldForm {
  using Typed = nlohmann::json;
  static Typed prepare(const nlohmann::json& j) { return j; }
  static V bind(const Typed& t, FieldBind& b) { return FieldValue<V>::read(t, b); }
};
template <class V>
struct FieldForm<V, std::void_t<typename FieldValue<V>::Typed>> {
  using Typed = typename FieldValue<V>::Typed;
  static Typed prepare(const nlohmann::json& j) { return FieldValue<V>::prepare(j); }
  static decltype(auto) bind(const Typed& t, FieldBind& b) { return FieldValue<V>::bind(t, b); }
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
  using Typed = std::vector<typename FieldForm<V>::Typed>;
  static Typed prepare(const nlohmann::json& j) {
    Typed out;
    out.reserve(j.size());
    for (auto& e : j) out.push_back(FieldForm<V>::prepare(e));
    return out;
  }
  static std::vector<V> bind(const Typed& t, FieldBind& b) {
    std::vector<V> out;
    out.reserve(t.size());
    for (auto& e : t) out.push_back(FieldForm<V>::bind(e, b));
    return out;
  }
};

}  // namespace engine
