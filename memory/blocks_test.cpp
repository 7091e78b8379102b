/*
 * Checks block requests and releases through the shared conventional-memory arena, which the
 * fixture resets before and after each test, so a size set by one test never reaches the next. Use
 * is measured as the drop in the largest free block, which equals the paragraphs taken only while
 * the arena is a single free run.
 */
#include "memory/blocks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/arena.h"

namespace memory {
namespace {

class BlocksTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetArenas(); }
  void TearDown() override { platform::ResetArenas(); }
  // Paragraphs taken since the arena had `before` bytes free in one run.
  static std::int32_t Taken(std::int32_t before) { return (before - LargestFreeBlock()) / 16; }
};

TEST_F(BlocksTest, SizesRoundUpToParagraphs) {
  struct Case {
    std::int32_t size;
    std::int32_t paragraphs;
  };
  // 3242 + 15 = 3257, and 3257 div 16 = 203; the last size takes the whole arena.
  const Case cases[] = {{1, 1}, {16, 1}, {17, 2}, {3242, 203}, {655360, 40960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::int32_t before = LargestFreeBlock();
    MemoryBlock block = kNil;
    AllocBlock(block, c.size);
    ASSERT_NE(block, kNil);
    EXPECT_EQ(Taken(before), c.paragraphs);
    FreeBlock(block);
    EXPECT_EQ(block, kNil);
    EXPECT_EQ(LargestFreeBlock(), before);
  }
}

TEST_F(BlocksTest, SizesWithoutParagraphsGiveNil) {
  // Nothing asked for; more than there is; more than a 16-bit count holds (cut to its low bits,
  // 65,537 paragraphs would be one, and -1,048,560 bytes two).
  for (const std::int32_t size :
       {0, -15, -100, 655361, 65536 * 16, 65537 * 16, -1048560, 0x7FFFFFF0}) {
    SCOPED_TRACE(size);
    // Starts as something other than nil, so the check shows that a failed request overwrites the
    // variable.
    MemoryBlock block = 12345;
    AllocBlock(block, size);
    EXPECT_EQ(block, kNil);
    EXPECT_EQ(LargestFreeBlock(), 655360);
  }
}

TEST_F(BlocksTest, LargestFreeBlockIsTheGuardOfAllocBlock) {
  platform::ConventionalMemory().Reset(1000 * 16);
  EXPECT_EQ(LargestFreeBlock(), 16000);
  MemoryBlock block = kNil;
  // 16,001 bytes round up to 1001 paragraphs, one more than the arena holds.
  AllocBlock(block, 16001);
  EXPECT_EQ(block, kNil);
  AllocBlock(block, 16000);
  EXPECT_NE(block, kNil);
  EXPECT_EQ(LargestFreeBlock(), 0);
  MemoryBlock none = kNil;
  AllocBlock(none, 1);
  EXPECT_EQ(none, kNil);
  FreeBlock(block);
  EXPECT_EQ(LargestFreeBlock(), 16000);
}

TEST_F(BlocksTest, RefusedReleaseKeepsThePointer) {
  MemoryBlock a = kNil;
  AllocBlock(a, 32);
  // The 32 bytes fill two paragraphs; a + 1 names the second, where no block is recorded as
  // starting.
  MemoryBlock inside = a + 1;  // inside a block, not its start
  FreeBlock(inside);
  EXPECT_EQ(inside, a + 1);
  const MemoryBlock handle = a;
  FreeBlock(a);
  EXPECT_EQ(a, kNil);
  // FreeBlock clears only the variable it is given, so a copy still holds the old handle and its
  // release is refused.
  MemoryBlock released = handle;
  FreeBlock(released);
  EXPECT_EQ(released, handle);
  MemoryBlock nil = kNil;
  FreeBlock(nil);
  EXPECT_EQ(nil, kNil);
}

TEST_F(BlocksTest, BlocksHoldDataOnParagraphBoundaries) {
  MemoryBlock a = kNil;
  MemoryBlock b = kNil;
  AllocBlock(a, 16);
  AllocBlock(b, 3242);
  ASSERT_NE(a, kNil);
  ASSERT_NE(b, kNil);
  auto* pa = BlockAs<std::uint8_t>(a);
  auto* pb = BlockAs<std::uint8_t>(b);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pa) % 16, 0u);
  EXPECT_EQ(pb - pa, 16);
  std::memset(pa, 0xAA, 16);
  std::memset(pb, 0x55, 3242);
  EXPECT_EQ(pa[15], 0xAA);
  EXPECT_EQ(pb[0], 0x55);
  EXPECT_EQ(BlockAddress(kNil), nullptr);
  FreeBlock(a);
  EXPECT_EQ(BlockAddress(a), nullptr);
  FreeBlock(b);
}

}  // namespace
}  // namespace memory
