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
  // (size + 15) div 16 in 32-bit signed arithmetic, wrapping as the machine does.
  const auto rounded = static_cast<std::int32_t>(static_cast<std::uint32_t>(size) + 15u);
  const auto paragraphs = static_cast<std::uint16_t>(rounded / kParagraphBytes);
  block = platform::ConventionalMemory().Allocate(paragraphs);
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
