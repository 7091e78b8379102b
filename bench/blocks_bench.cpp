// What a long search costs in blocks: one 16-byte node per found reference, each taken after a
// free-memory guard, then every node walked and released.
#include <benchmark/benchmark.h>

#include <vector>

#include "memory/blocks.h"
#include "platform/arena.h"

namespace {

// Fills conventional memory with found-list nodes, measuring before each as the search does.
void BM_GuardedNodesUntilFull(benchmark::State& state) {
  std::vector<memory::MemoryBlock> nodes;
  nodes.reserve(40960);
  for (auto _ : state) {
    platform::ResetArenas();
    nodes.clear();
    while (memory::LargestFreeBlock() > 2048) {
      memory::MemoryBlock node = memory::kNil;
      memory::AllocBlock(node, 16);
      nodes.push_back(node);
    }
    benchmark::DoNotOptimize(nodes.data());
  }
  state.counters["nodes"] = static_cast<double>(nodes.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(nodes.size()));
}
BENCHMARK(BM_GuardedNodesUntilFull);

// Walks every node's address and releases the list from its head, as the found list is freed.
void BM_WalkAndFreeFullList(benchmark::State& state) {
  std::vector<memory::MemoryBlock> nodes;
  nodes.reserve(40960);
  for (auto _ : state) {
    state.PauseTiming();
    platform::ResetArenas();
    nodes.clear();
    while (memory::LargestFreeBlock() > 2048) {
      memory::MemoryBlock node = memory::kNil;
      memory::AllocBlock(node, 16);
      nodes.push_back(node);
    }
    state.ResumeTiming();
    for (memory::MemoryBlock& node : nodes) {
      benchmark::DoNotOptimize(memory::BlockAddress(node));
      memory::FreeBlock(node);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(nodes.size()));
}
BENCHMARK(BM_WalkAndFreeFullList);

// A verse window taken and released per book while a found list holds the memory behind it.
void BM_VerseWindowPerBookBehindNodes(benchmark::State& state) {
  platform::ResetArenas();
  std::vector<memory::MemoryBlock> nodes(20000);
  for (memory::MemoryBlock& node : nodes) memory::AllocBlock(node, 16);
  for (auto _ : state) {
    memory::MemoryBlock window = memory::kNil;
    memory::AllocBlock(window, 3242);
    benchmark::DoNotOptimize(memory::LargestFreeBlock());
    memory::FreeBlock(window);
  }
  platform::ResetArenas();
}
BENCHMARK(BM_VerseWindowPerBookBehindNodes);

}  // namespace

BENCHMARK_MAIN();
