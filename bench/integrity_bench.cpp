// The start-up self-check: the checksum of this program's loaded code and read-only data, and
// of the searcher's file as the stamp tool and the file check read it (mapped).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/integrity.h"

namespace {

void BM_LoadedImage(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::ExecutableIsIntact());
}
BENCHMARK(BM_LoadedImage)->Unit(benchmark::kMicrosecond);

void BM_SearcherFile(benchmark::State& state) {
  const std::string searcher = VERADYNE_SEARCHER;
  if (!platform::FileIsIntact(searcher)) state.SkipWithError(("not intact: " + searcher).c_str());
  for (auto _ : state) benchmark::DoNotOptimize(platform::FileIsIntact(searcher));
}
BENCHMARK(BM_SearcherFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
