#include "memory/blocks.h"

#include <algorithm>

#include "platform/arena.h"

namespace memory {
namespace {

constexpr std::int32_t kParagraphBytes = 16;
// The system's paragraph count is 16 bits wide.
constexpr std::uint32_t kMostParagraphs = 0xFFFF;

}  // namespace

void AllocBlock(MemoryBlock& block, std::int32_t size) {
  const std::int64_t paragraphs = (std::int64_t{size} + 15) / kParagraphBytes;
  // The system's count is 16 bits: cutting a larger request to its low bits would hand out a
  // block smaller than asked for, so such a request, like a request for nothing, gets nil.
  if (paragraphs < 1 || paragraphs > kMostParagraphs) {
    block = kNil;
    return;
  }
  block = platform::ConventionalMemory().Allocate(static_cast<std::uint32_t>(paragraphs));
}

void FreeBlock(MemoryBlock& block) {
  if (platform::ConventionalMemory().Release(block)) block = kNil;
}

std::int32_t LargestFreeBlock() {
  const std::uint32_t paragraphs =
      std::min(platform::ConventionalMemory().LargestFreeUnits(), kMostParagraphs);
  return static_cast<std::int32_t>(paragraphs) * kParagraphBytes;
}

void* BlockAddress(MemoryBlock block) {
  return platform::ConventionalMemory().Address(block);
}

}  // namespace memory
