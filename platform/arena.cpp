#include "platform/arena.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VERADYNE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VERADYNE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VERADYNE_POISON(address, size) ((void)(address), (void)(size))
#define VERADYNE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace platform {

template <typename T>
void ZeroedArray<T>::Assign(std::size_t count) {
  items_.reset();
  size_ = 0;
  if (count == 0) return;
  items_.reset(static_cast<T*>(std::calloc(count, sizeof(T))));
  if (items_ == nullptr) throw std::bad_alloc();
  size_ = count;
}

template class ZeroedArray<std::uint8_t>;
template class ZeroedArray<std::uint32_t>;

// A handle is the block's first unit plus one, so that 0 stays nil. Free runs are poisoned
// under AddressSanitizer, so that a write through a released block is caught where it happens.

Arena::Arena(std::uint32_t bytes, std::uint32_t unit) : unit_(unit) {
  Reset(bytes);
}

void Arena::Reset(std::uint32_t bytes) {
  VERADYNE_UNPOISON(bytes_.data(), bytes_.size());
  units_ = bytes / unit_;
  bytes_.Assign(std::size_t{units_} * unit_);
  used_.Assign(units_);
  free_.clear();
  runsOfSize_.Assign(std::size_t{units_} + 1);
  sizesHeld_.assign(std::size_t{units_} / 64 + 1, 0);
  largest_ = 0;
  if (units_ > 0) {
    free_.emplace(units_, 0);
    CountRun(units_);
    VERADYNE_POISON(bytes_.data(), bytes_.size());
  }
}

void Arena::CountRun(std::uint32_t count) {
  if (runsOfSize_[count]++ == 0) sizesHeld_[count / 64] |= std::uint64_t{1} << (count % 64);
  largest_ = std::max(largest_, count);
}

void Arena::UncountRun(std::uint32_t count) {
  if (--runsOfSize_[count] != 0) return;
  std::size_t word = count / 64;
  sizesHeld_[word] &= ~(std::uint64_t{1} << (count % 64));
  if (count != largest_) return;
  // Every count above this one is already clear, so the highest bit left is the largest.
  while (word > 0 && sizesHeld_[word] == 0) --word;
  const std::uint64_t bits = sizesHeld_[word];
  largest_ = bits == 0 ? 0
                       : static_cast<std::uint32_t>(
                             word * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits)));
}

namespace {
std::function<bool()> gBlockWatch;  // set by WatchBlocks
}  // namespace

std::uint32_t Arena::Allocate(std::uint32_t units) {
  if (units == 0 || largest_ < units) return 0;
  if (gBlockWatch && !gBlockWatch()) return 0;
  auto run = free_.begin();
  while (run->first - run->second < units) ++run;
  const std::uint32_t first = run->second;
  const std::uint32_t count = run->first - first;
  // What is left of the run stays free (and poisoned) where it is. The rest is counted before
  // the whole goes, so that a new largest is looked for no further down than the rest.
  if (count > units) {
    run->second = first + units;
    CountRun(count - units);
  } else {
    free_.erase(run);
  }
  UncountRun(count);
  used_[first] = units;
  VERADYNE_UNPOISON(bytes_.data() + std::size_t{first} * unit_, std::size_t{units} * unit_);
  return first + 1;
}

bool Arena::Release(std::uint32_t handle) {
  if (handle == 0) return false;
  if (handle > units_ || used_[handle - 1] == 0) return false;
  const std::uint32_t first = handle - 1;
  const std::uint32_t count = used_[first];
  const std::uint32_t end = first + count;
  used_[first] = 0;

  // Joined with its free neighbours: the run before ends where the block starts, the run after
  // starts where it ends.
  VERADYNE_POISON(bytes_.data() + std::size_t{first} * unit_, std::size_t{count} * unit_);
  auto after = free_.lower_bound(first);
  const bool joinsBefore = after != free_.end() && after->first == first;
  const auto before = after;
  if (joinsBefore) ++after;
  const bool joinsNext = after != free_.end() && after->second == end;
  if (joinsBefore && joinsNext) {
    CountRun(after->first - before->second);
    UncountRun(first - before->second);
    UncountRun(after->first - end);
    after->second = before->second;
    free_.erase(before);
  } else if (joinsBefore) {
    CountRun(end - before->second);
    UncountRun(first - before->second);
    auto node = free_.extract(before);
    node.key() = end;
    free_.insert(after, std::move(node));
  } else if (joinsNext) {
    CountRun(after->first - first);
    UncountRun(after->first - end);
    after->second = first;
  } else {
    free_.emplace_hint(after, end, first);
    CountRun(count);
  }
  return true;
}

std::uint32_t Arena::LargestFreeUnits() const {
  return largest_;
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

void WatchBlocks(std::function<bool()> watch) {
  gBlockWatch = std::move(watch);
}

void UnwatchBlocks() {
  gBlockWatch = nullptr;
}

}  // namespace platform
