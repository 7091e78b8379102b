#include "platform/arena.h"

#include <iterator>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VERADYNE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VERADYNE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VERADYNE_POISON(address, size) ((void)(address), (void)(size))
#define VERADYNE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace platform {

// A handle is the block's first unit plus one, so that 0 stays nil. Free runs are poisoned
// under AddressSanitizer, so that a write through a released block is caught where it happens.

Arena::Arena(std::uint32_t bytes, std::uint32_t unit) : unit_(unit) {
  Reset(bytes);
}

void Arena::Reset(std::uint32_t bytes) {
  VERADYNE_UNPOISON(bytes_.data(), bytes_.size());
  units_ = bytes / unit_;
  bytes_.assign(std::size_t{units_} * unit_, 0);
  used_.assign(units_, 0);
  free_.clear();
  freeSizes_.clear();
  if (units_ > 0) AddFree(0, units_);
}

void Arena::AddFree(std::uint32_t first, std::uint32_t count) {
  free_.emplace(first, count);
  freeSizes_.insert(count);
  VERADYNE_POISON(bytes_.data() + std::size_t{first} * unit_, std::size_t{count} * unit_);
}

void Arena::RemoveFree(std::map<std::uint32_t, std::uint32_t>::iterator run) {
  freeSizes_.erase(freeSizes_.find(run->second));
  free_.erase(run);
}

void Arena::ReplaceFree(std::map<std::uint32_t, std::uint32_t>::iterator run, std::uint32_t first,
                        std::uint32_t count) {
  auto size = freeSizes_.extract(freeSizes_.find(run->second));
  size.value() = count;
  freeSizes_.insert(std::move(size));
  auto node = free_.extract(run);
  node.key() = first;
  node.mapped() = count;
  free_.insert(std::move(node));
}

std::uint32_t Arena::Allocate(std::uint32_t units) {
  if (units == 0 || LargestFreeUnits() < units) return 0;
  auto run = free_.begin();
  while (run->second < units) ++run;
  const std::uint32_t first = run->first;
  const std::uint32_t left = run->second - units;
  // What is left of the run stays free (and poisoned) where it is.
  if (left > 0) {
    ReplaceFree(run, first + units, left);
  } else {
    RemoveFree(run);
  }
  used_[first] = units;
  VERADYNE_UNPOISON(bytes_.data() + std::size_t{first} * unit_, std::size_t{units} * unit_);
  return first + 1;
}

bool Arena::Release(std::uint32_t handle) {
  if (handle == 0) return false;
  if (handle > units_ || used_[handle - 1] == 0) return false;
  std::uint32_t first = handle - 1;
  std::uint32_t count = used_[first];
  used_[first] = 0;

  // Joined with its free neighbours, whose tree nodes are reused.
  VERADYNE_POISON(bytes_.data() + std::size_t{first} * unit_, std::size_t{count} * unit_);
  const auto next = free_.lower_bound(first);
  const bool joinsNext = next != free_.end() && next->first == first + count;
  const bool joinsBefore =
      next != free_.begin() && std::prev(next)->first + std::prev(next)->second == first;
  if (joinsBefore) {
    const auto before = std::prev(next);
    std::uint32_t total = before->second + count;
    if (joinsNext) {
      total += next->second;
      RemoveFree(next);
    }
    ReplaceFree(before, before->first, total);
  } else if (joinsNext) {
    ReplaceFree(next, first, count + next->second);
  } else {
    AddFree(first, count);
  }
  return true;
}

std::uint32_t Arena::LargestFreeUnits() const {
  return freeSizes_.empty() ? 0 : *freeSizes_.rbegin();
}

void* Arena::Address(std::uint32_t handle) {
  if (handle == 0 || handle > units_ || used_[handle - 1] == 0) return nullptr;
  return bytes_.data() + std::size_t{handle - 1} * unit_;
}

std::uint32_t Arena::HandleOf(const void* address) const {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  const auto base = reinterpret_cast<std::uintptr_t>(bytes_.data());
  if (at < base || at - base >= bytes_.size()) return 0;
  const std::size_t offset = at - base;
  if (offset % unit_ != 0) return 0;
  const auto first = static_cast<std::uint32_t>(offset / unit_);
  return used_[first] != 0 ? first + 1 : 0;
}

namespace {

constexpr std::uint32_t kParagraph = 16;
constexpr std::uint32_t kHeapUnit = 8;

struct ArenaState {
  Arena conventional{kConventionalBytes, kParagraph};
  Arena runtimeHeap{kRuntimeHeapBytes, kHeapUnit};
};

ArenaState& Arenas() {
  static ArenaState state;
  return state;
}

}  // namespace

Arena& ConventionalMemory() {
  return Arenas().conventional;
}

Arena& RuntimeHeap() {
  return Arenas().runtimeHeap;
}

void ResetArenas() {
  ConventionalMemory().Reset(kConventionalBytes);
  RuntimeHeap().Reset(kRuntimeHeapBytes);
}

}  // namespace platform
