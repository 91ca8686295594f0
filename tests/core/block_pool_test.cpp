// Components and scene objects take their storage from the block pool. A block must go back
// to the size class of the object that was in it (the deleting destructor passes the complete
// object's size): were it filed under the base class's size, a later, bigger object would be
// given a block too small for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/core/component.h"

namespace {

class SmallPart : public engine::Component {};
class BigPart : public engine::Component {
 public:
  char payload[200] = {};
};

TEST(BlockPool, AFreedBlockServesItsOwnSizeOnlyThroughABasePointer) {
  static_assert(sizeof(BigPart) > sizeof(SmallPart) + engine::block_pool::kGranule);
  std::unique_ptr<engine::Component> big = std::make_unique<BigPart>();
  const void* at = big.get();
  big.reset();  // through the base: the block must be filed under BigPart's size
  auto small = std::make_unique<SmallPart>();
  EXPECT_NE(static_cast<const void*>(small.get()), at);
  auto again = std::make_unique<BigPart>();
  EXPECT_EQ(static_cast<const void*>(again.get()), at);
}

TEST(BlockPool, SizesOfOneClassShareBlocksAndBigOnesPassThrough) {
  void* a = engine::block_pool::take(40);
  engine::block_pool::give(a, 40);
  void* b = engine::block_pool::take(48);  // 33..48 is one class
  EXPECT_EQ(a, b);
  engine::block_pool::give(b, 48);
  void* c = engine::block_pool::take(engine::block_pool::kLargest + 1);
  EXPECT_NE(c, nullptr);
  engine::block_pool::give(c, engine::block_pool::kLargest + 1);
}

// The frame reads the front of every object and component it visits: a block of a line or
// more starts on a line, whether new from the system or handed back and out again, so that
// front never straddles two.
TEST(BlockPool, BlocksOfALineOrMoreStartOnALine) {
  using engine::block_pool::kLine;
  for (std::size_t size : {kLine, kLine + 1, 3 * kLine - 8, engine::block_pool::kLargest}) {
    void* fresh[3];
    for (void*& p : fresh) {
      p = engine::block_pool::take(size);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kLine, 0u) << size;
    }
    for (void* p : fresh) engine::block_pool::give(p, size);
    void* again = engine::block_pool::take(size);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) % kLine, 0u) << size;
    engine::block_pool::give(again, size);
  }
  auto big = std::make_unique<BigPart>();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(big.get()) % kLine, 0u);
}

}  // namespace
