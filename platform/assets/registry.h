#pragma once
// Component registry: every component type a scene or template may name, with the small
// list of fields a file may set on it. Nothing else is settable from a file.
//
//   const auto reg = engine::registerType<Enemy>("Enemy", engine::kAbstract)
//                        .field("spawnTime", &Enemy::spawnTime);
//   const auto reg2 = engine::registerType<SlimeEnemy>("SlimeEnemy").base("Enemy");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/field_types.h"
#include "platform/core/component.h"

namespace engine {

struct FieldSpec {
  std::string name;
  // Throws FieldError when the value does not fit (checked when a file is read).
  std::function<void(const nlohmann::json&, FieldCheck&)> check;
  // Turns a checked value into its typed form, once per value (at its first instantiation).
  std::shared_ptr<const void> (*prepare)(const nlohmann::json&) = nullptr;
  // Applies a value's typed form (at every instantiation).
  std::function<void(Component&, const void*, FieldBind&)> apply;
};

struct ComponentType {
  std::string name;
  std::string baseName;  // "" for none
  // Null for abstract types. A plain function: every instantiation calls it once per
  // component, and a type's factory needs nothing but the type.
  std::unique_ptr<Component> (*make)() = nullptr;
  std::function<bool(const Component&)> isInstance;  // dynamic type test
  std::map<std::string, FieldSpec, std::less<>> fields;

  const ComponentType* base() const;
  const FieldSpec* findField(std::string_view field) const;  // own or inherited
  std::vector<std::string> fieldNames() const;
};

class Registry {
 public:
  static ComponentType& add(std::string name);
  static const ComponentType* find(std::string_view name);
  static std::vector<std::string> names();
};

constexpr bool kAbstract = true;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : t_(&t) {}
  TypeBuilder& base(std::string baseName) {
    t_->baseName = std::move(baseName);
    return *this;
  }
  template <class C, class V>
  TypeBuilder& field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldSpec f;
    f.name = name;
    f.check = [](const nlohmann::json& j, FieldCheck& ctx) { FieldValue<V>::check(j, ctx); };
    f.prepare = &prepareTyped<V>;
    f.apply = [member](Component& c, const void* typed, FieldBind& ctx) {
      static_cast<C&>(static_cast<T&>(c)).*member = FieldForm<V>::bind(typedAs<V>(typed), ctx);
    };
    t_->fields[name] = std::move(f);
    return *this;
  }
  // A field applied through a setter (when setting it must do more than store a value): a
  // member function of T or anything callable with (T&, V). Kept as it is given, inside the
  // field's own apply, so that applying it is one call through `apply` rather than two.
  template <class V, class Setter>
  TypeBuilder& field(std::string name, Setter setter) {
    static_assert(std::is_invocable_v<const Setter&, T&, V>, "a setter takes (T&, V)");
    FieldSpec f;
    f.name = name;
    f.check = [](const nlohmann::json& j, FieldCheck& ctx) { FieldValue<V>::check(j, ctx); };
    f.prepare = &prepareTyped<V>;
    f.apply = [setter](Component& c, const void* typed, FieldBind& ctx) {
      // The setter is handed a V of its own, as a setter taking V by value expects.
      std::invoke(setter, static_cast<T&>(c), static_cast<V>(FieldForm<V>::bind(typedAs<V>(typed), ctx)));
    };
    t_->fields[name] = std::move(f);
    return *this;
  }

 private:
  template <class V>
  static std::shared_ptr<const void> prepareTyped(const nlohmann::json& j) {
    return std::make_shared<const typename FieldForm<V>::Typed>(FieldForm<V>::prepare(j));
  }
  template <class V>
  static const typename FieldForm<V>::Typed& typedAs(const void* typed) {
    return *static_cast<const typename FieldForm<V>::Typed*>(typed);
  }
  ComponentType* t_;
};

template <class T>
TypeBuilder<T> registerType(std::string name, bool abstract = false) {
  ComponentType& t = Registry::add(name);
  if constexpr (!std::is_abstract_v<T>) {
    if (!abstract) t.make = [] {
      auto c = std::make_unique<T>();
      if constexpr (inheritsEmptyTick<T>()) c->declareNoTick();
      return std::unique_ptr<Component>(std::move(c));
    };
  }
  t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  return TypeBuilder<T>(t);
}

}  // namespace engine
