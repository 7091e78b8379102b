// Operating-system memory blocks for all data that grows with a search, and the free-memory
// measure that guards every search step.
#pragma once

#include <cstdint>

namespace memory {

// A block is named by a 32-bit handle into conventional memory; 0 is nil.
using MemoryBlock = std::uint32_t;
inline constexpr MemoryBlock kNil = 0;

// Asks for (size + 15) div 16 paragraphs; nil on failure and for a count outside 1 to 65,535.
void AllocBlock(MemoryBlock& block, std::int32_t size);
// Hands the block back; block becomes nil when accepted, keeps its value when refused.
void FreeBlock(MemoryBlock& block);
// Bytes of the largest block AllocBlock could get now.
std::int32_t LargestFreeBlock();
// Address of a block's first byte; nullptr for nil.
void* BlockAddress(MemoryBlock block);

template <typename T>
T* BlockAs(MemoryBlock block) {
  return static_cast<T*>(BlockAddress(block));
}

}  // namespace memory
