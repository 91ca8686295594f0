/*
 * Holds the registered component types in one map by name; a type knows its parent only by name,
 * looked up at each step of the inheritance walk, so a child may be registered before its parent.
 */
#include "platform/assets/registry.h"

namespace engine {

namespace {
// Built on first use, so registrations run by static initialisers find it ready.
std::map<std::string, ComponentType, std::less<>>& types() {
  static std::map<std::string, ComponentType, std::less<>> t;
  return t;
}
}  // namespace

ComponentType& Registry::add(std::string name) {
  ComponentType& t = types()[name];
  t.name = std::move(name);
  return t;
}

const ComponentType* Registry::find(std::string_view name) {
  auto& t = types();
  auto it = t.find(name);
  return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() {
  std::vector<std::string> out;
  for (auto& [n, _] : types()) out.push_back(n);
  return out;
}

const ComponentType* ComponentType::base() const { return baseName.empty() ? nullptr : Registry::find(baseName); }

const FieldSpec* ComponentType::findField(std::string_view field) const {
  // The nearest type wins: a child's field hides a parent's of the same name.
  for (const ComponentType* t = this; t; t = t->base()) {
    auto it = t->fields.find(field);
    if (it != t->fields.end()) return &it->second;
  }
  return nullptr;
}

std::vector<std::string> ComponentType::fieldNames() const {
  std::vector<std::string> out;
  for (const ComponentType* t = this; t; t = t->base())
    for (auto& [n, _] : t->fields) out.push_back(n);
  return out;
}

}  // namespace engine
