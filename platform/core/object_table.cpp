/*
 * Gives scene objects a slot index and generation, which an ObjectRef copies and later matches
 * against the table. Freed slots are reused before the vectors grow. Nothing here locks, so
 * threads must not add or remove while others read.
 */
#include "platform/core/object_table.h"

#include "platform/core/scene_object.h"

namespace engine {

namespace ref_detail {
const TableSlot* g_slots = nullptr;
std::uint32_t g_slotCount = 0;
const std::uint32_t* g_generations = nullptr;
}  // namespace ref_detail

namespace {
using Slot = ref_detail::TableSlot;
struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> generations;  // slots[i].generation, kept in step (see ref.h)
  std::vector<std::uint32_t> freeList;
};
Table& table() {
  static Table t;
  return t;
}
}  // namespace

void ObjectTable::add(SceneObject* obj) {
  Table& t = table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
    t.generations.push_back(t.slots.back().generation);
    // push_back may have moved either vector, so the pointers behind inline handle reads are set
    // again.
    ref_detail::g_slots = t.slots.data();
    ref_detail::g_generations = t.generations.data();
    ref_detail::g_slotCount = static_cast<std::uint32_t>(t.slots.size());
  }
  t.slots[index].obj = obj;
  obj->slot = index;
  obj->generation = t.slots[index].generation;
}

void ObjectTable::remove(SceneObject* obj) {
  Table& t = table();
  // A second remove of the same object stops here, keeping its slot off the free list twice.
  if (obj->slot >= t.slots.size() || t.slots[obj->slot].obj != obj) return;
  Slot& s = t.slots[obj->slot];
  s.obj = nullptr;
  // A slot's first object has generation 1; the next gets 2, so handles holding 1 stay empty.
  ++s.generation;
  t.generations[obj->slot] = s.generation;
  t.freeList.push_back(obj->slot);
}

SceneObject* ObjectTable::get(std::uint32_t slot, std::uint32_t generation) {
  Table& t = table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.obj : nullptr;
}

ObjectRef::ObjectRef(const SceneObject* obj) {
  if (obj) {
    index_ = obj->slot;
    gen_ = obj->generation;
  }
}


}  // namespace engine
