#pragma once
// Handles to scene objects and components that read as empty once the object is gone.
// Keep these, never raw pointers, across frames.
#include <cstdint>

namespace engine {

class SceneObject;
class Component;

namespace ref_detail {
struct TableSlot {
  SceneObject* obj = nullptr;
  std::uint32_t generation = 1;
};
// The object table's slots (owned by ObjectTable, which keeps these two current): handles are
// read all over every frame, so they read the table inline.
extern const TableSlot* g_slots;
extern std::uint32_t g_slotCount;
// Each slot's generation again, on its own, sixteen to a cache line where the slots go four:
// the question most handles ask is only whether their object is still there (a component
// handle hands back the pointer it holds), and a walk over a few hundred handles, whose
// objects sit all over the table, then reads a quarter of the lines. A slot's generation
// moves on when its object is removed, so a handle that matches it names a live object.
extern const std::uint32_t* g_generations;
}  // namespace ref_detail

// Slot index + generation into the object table (see object_table.h).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(const SceneObject* obj);  // NOLINT: implicit on purpose, handles are cheap
  SceneObject* get() const;           // null once the object has been removed
  SceneObject* operator->() const { return get(); }
  // Whether get() would give an object, without reading which.
  bool alive() const;
  explicit operator bool() const { return alive(); }
  bool operator==(const ObjectRef& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  void reset() { index_ = kNone; gen_ = 0; }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t index_ = kNone;
  std::uint32_t gen_ = 0;
};

template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* c);  // NOLINT
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { obj_.reset(); ptr_ = nullptr; }

 private:
  ObjectRef obj_;
  T* ptr_ = nullptr;
};

inline SceneObject* ObjectRef::get() const {
  // kNone is never below the count, so an empty handle fails the first test.
  if (index_ >= ref_detail::g_slotCount) return nullptr;
  const ref_detail::TableSlot& s = ref_detail::g_slots[index_];
  return s.generation == gen_ ? s.obj : nullptr;
}

inline bool ObjectRef::alive() const {
  return index_ < ref_detail::g_slotCount && ref_detail::g_generations[index_] == gen_;
}

}  // namespace engine

// ComponentRef's members are defined in scene_object.h (they need the full types).
