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
std::size_t bytesOf(std::size_t c) { return (c + 1) * kGranule; }

// A class's blocks come from the system and go back to it one way, the one its size picks.
void* fresh(std::size_t c) {
  const std::size_t bytes = bytesOf(c);
  return bytes >= kLine ? ::operator new(bytes, std::align_val_t{kLine}) : ::operator new(bytes);
}
void release(void* p, std::size_t c) noexcept {
  const std::size_t bytes = bytesOf(c);
  if (bytes >= kLine)
    ::operator delete(p, bytes, std::align_val_t{kLine});
  else
    ::operator delete(p, bytes);
}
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
  return fresh(c);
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
    release(p, c);
    return;
  }
  l.head[c] = new (p) Free{l.head[c]};
  ++l.kept[c];
}

}  // namespace engine::block_pool
