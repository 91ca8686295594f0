#include "platform/core/block_pool.h"

#include <cstdint>

namespace engine::block_pool {

namespace detail {
constinit thread_local Lists t_lists{};
}  // namespace detail

namespace {
using detail::classOf;
using detail::Free;
using detail::Lists;
using detail::t_lists;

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

void detail::giveBack(void* p, std::size_t size) noexcept {
  if (size == 0 || size > kLargest)
    ::operator delete(p, size);
  else
    release(p, classOf(size));
}

}  // namespace engine::block_pool
