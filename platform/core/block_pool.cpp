#include "platform/core/block_pool.h"

#include <cstdint>

namespace engine::block_pool {

namespace {
constexpr std::size_t kClasses = kLargest / kGranule;

struct Free {
  Free* next;
};

// Plain data, so that it needs no destructor: objects deleted while the process winds down
// (after this thread's destructors have run) still find their lists.
struct Lists {
  Free* head[kClasses];
  std::uint32_t kept[kClasses];
};
thread_local Lists t_lists;

// Sizes 1..16 are class 0, 17..32 class 1, and so on; every block of a class is allocated at
// the class's full size, so any of them fits any request of that class.
std::size_t classOf(std::size_t size) { return (size - 1) / kGranule; }
}  // namespace

void* take(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = classOf(size);
  Lists& l = t_lists;
  if (Free* f = l.head[c]) {
    l.head[c] = f->next;
    --l.kept[c];
    return f;
  }
  return ::operator new((c + 1) * kGranule);
}

void give(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(p, size);
    return;
  }
  const std::size_t c = classOf(size);
  Lists& l = t_lists;
  if (l.kept[c] >= kMaxKept) {
    ::operator delete(p, (c + 1) * kGranule);
    return;
  }
  l.head[c] = new (p) Free{l.head[c]};
  ++l.kept[c];
}

}  // namespace engine::block_pool
