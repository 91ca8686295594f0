#pragma once
// Recycled storage for the engine's small, short-lived heap objects: scene objects and their
// components. A battle creates and removes several of each every frame; each one through the
// general allocator costs a malloc and a free of some hundred instructions, where a freed
// block of the same size class, taken back from a list, costs a few. Blocks are sorted into
// classes 16 bytes apart; bigger ones go to the general allocator as before.
//
// Per thread (a block freed on another thread simply joins that thread's lists). Kept blocks
// are never handed back to the system, but a class keeps at most kMaxKept of them, so a
// burst that dies leaves a bounded amount behind.
#include <cstddef>
#include <cstdint>
#include <new>

namespace engine::block_pool {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 1024;  // bigger blocks are not kept
constexpr std::size_t kMaxKept = 4096;  // per class
// Blocks of this size and up start on a cache line of their own. What the frame reads of an
// object or a component lies at its front (the transform, the table pointer and the fields
// after it): started anywhere on the general allocator's 16 bytes, that front would straddle
// two lines one time in two, and every straddle is one more line fetched for the same bytes.
constexpr std::size_t kLine = 64;

void* take(std::size_t size);
// give(p, size), below.

namespace detail {
struct Free {
  Free* next;
};
constexpr std::size_t kClasses = kLargest / kGranule;
// Plain data, so that it needs no destructor: objects deleted while the process winds down
// (after this thread's destructors have run) still find their lists. Initialised before the
// program runs (constinit), so that reaching it from another file takes no call either.
struct Lists {
  Free* head[kClasses];
  std::uint32_t kept[kClasses];
};
extern constinit thread_local Lists t_lists;
// Sizes 1..16 are class 0, 17..32 class 1, and so on; every block of a class is allocated at
// the class's full size, so any of them fits any request of that class.
constexpr std::size_t classOf(std::size_t size) { return (size - 1) / kGranule; }
// give() for a block the lists do not keep: a big one, or one of a class that is full.
void giveBack(void* p, std::size_t size) noexcept;
}  // namespace detail

// Inline: a deleting destructor passes its class's size as a constant, so a block goes back to
// its list without a call and with its size class worked out before the program runs. The end
// of the frame gives back some thirty blocks a frame.
inline void give(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kLargest) {
    detail::giveBack(p, size);
    return;
  }
  const std::size_t c = detail::classOf(size);
  detail::Lists& l = detail::t_lists;
  if (l.kept[c] >= kMaxKept) {
    detail::giveBack(p, size);
    return;
  }
  l.head[c] = new (p) detail::Free{l.head[c]};
  ++l.kept[c];
}

}  // namespace engine::block_pool

namespace engine {

// An empty base that gives a class (and every class derived from it) the pool's storage: the
// deleting destructor passes the complete object's size, so a derived class's block goes
// back to its own size class. Over-aligned types keep the general aligned allocator.
struct PooledAllocation {
  static void* operator new(std::size_t size) { return block_pool::take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { block_pool::give(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept { ::operator delete(p, size, a); }
};

// A standard allocator over the same pool, for the small lists every scene object carries (its
// components, its children): an instantiation makes one or two of each and the end of the
// frame drops them, which through the general allocator is a malloc and a free apiece.
// Stateless, so any two compare equal and storage moves freely between lists.
template <class T>
struct PoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the pool's blocks have the default alignment");
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(block_pool::take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { block_pool::give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
