#pragma once
// Process-wide slot table behind ObjectRef: a slot's generation changes when its object is
// removed, so every old handle to it reads as empty.
#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

class ObjectTable {
 public:
  static void add(SceneObject* obj);     // assigns obj->slot and obj->generation
  static void remove(SceneObject* obj);  // bumps the slot's generation
  static SceneObject* get(std::uint32_t slot, std::uint32_t generation);
};

}  // namespace engine
