// Fixed arenas of memory: first fit, bookkeeping outside the blocks, neighbouring free blocks
// merged. Blocks are named by 32-bit handles so that records stored inside blocks keep their
// sizes; handle 0 is nil.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// An array of zeros as the system hands out fresh memory: a page is first touched when it is
// written, so an arena costs a process only the pages its blocks use.
template <typename T>
class ZeroedArray {
 public:
  // `count` zeros in place of what was held; throws std::bad_alloc when refused.
  void Assign(std::size_t count);
  T* data() { return items_.get(); }
  const T* data() const { return items_.get(); }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t at) { return items_.get()[at]; }
  const T& operator[](std::size_t at) const { return items_.get()[at]; }

 private:
  struct Free {
    void operator()(T* items) const { std::free(items); }
  };
  std::unique_ptr<T, Free> items_;
  std::size_t size_ = 0;
};

class Arena {
 public:
  // An arena of `bytes` (rounded down to whole units) handed out in units of `unit` bytes.
  Arena(std::uint32_t bytes, std::uint32_t unit);
  // Empties the arena and gives it a new size; tests make it small to reach the guards.
  void Reset(std::uint32_t bytes);
  // A block of `units` units, or 0 when no free run is large enough.
  std::uint32_t Allocate(std::uint32_t units);
  // Releases a block; false (and nothing changed) when `handle` is not an allocated block.
  bool Release(std::uint32_t handle);
  // Units of the largest free run.
  std::uint32_t LargestFreeUnits() const;
  std::uint32_t unit() const { return unit_; }
  // Address of the first byte of a block; nullptr for 0 and for anything not an allocated block.
  void* Address(std::uint32_t handle);
  // The handle of the block that starts at `address`, or 0.
  std::uint32_t HandleOf(const void* address) const;

 private:
  std::uint32_t unit_;
  std::uint32_t units_ = 0;
  ZeroedArray<std::uint8_t> bytes_;
  ZeroedArray<std::uint32_t> used_;  // by first unit: unit count of a block, or 0
  // Free runs, end (one past the last unit) -> first unit: a block taken from the front of a
  // run, the common case, changes only the mapped value and no tree node.
  std::map<std::uint32_t, std::uint32_t> free_;
  ZeroedArray<std::uint32_t> runsOfSize_;  // by unit count: how many free runs have it
  std::vector<std::uint64_t> sizesHeld_;   // one bit per unit count whose runsOfSize_ is not 0
  std::uint32_t largest_ = 0;              // the highest unit count held, 0 with no free run

  void CountRun(std::uint32_t count);
  // Pre: a run of `count` units was counted. The largest is found again only when its last
  // run goes, by a downward scan of sizesHeld_.
  void UncountRun(std::uint32_t count);
};

// The 640 KiB of conventional memory, in 16-byte paragraphs.
Arena& ConventionalMemory();
// The run-time's own 16,384-byte heap for saved window backgrounds, in 8-byte units.
Arena& RuntimeHeap();
// Both arenas back to their full sizes, every block released.
void ResetArenas();
// From now on, every block asked of any arena is shown to `watch` first; one it answers false
// for is not given, as when no free run is large enough. For tests.
void WatchBlocks(std::function<bool()> watch);
void UnwatchBlocks();

inline constexpr std::uint32_t kConventionalBytes = 655360;
inline constexpr std::uint32_t kRuntimeHeapBytes = 16384;

}  // namespace platform
