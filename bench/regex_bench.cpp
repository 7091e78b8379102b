// A regular expression that a backtracking matcher takes exponential time over, /(a|a)*b/, as a
// term of the extended criterion over verse texts of growing length that hold no b: the time
// per evaluation and per byte. Matching is linear: the time per byte stays level as the text
// grows (the fitted complexity is printed as well).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "search/extended_criterion.h"

namespace {

void RegexOverALongVerse(benchmark::State& state) {
  const auto length = static_cast<std::size_t>(state.range(0));
  auto criterion = std::make_unique<search::extended::Criterion>();
  if (search::extended::ParseCriterion("/(a|a)*b/", false, *criterion).failed()) {
    state.SkipWithError("the criterion does not parse");
    return;
  }
  // The window text as the search makes it: line ends around a verse's text, upper-cased.
  const std::string text = "\n" + std::string(length, 'A') + "\n";
  bool holds = false;
  for (auto _ : state) {
    holds = search::extended::Holds(*criterion, text);
    benchmark::DoNotOptimize(holds);
  }
  if (holds) state.SkipWithError("a text without b matched");
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
// From a short verse to a full window of 40 lines of 80 characters, and past it.
BENCHMARK(RegexOverALongVerse)->RangeMultiplier(2)->Range(32, 32768)->Complexity();

}  // namespace

BENCHMARK_MAIN();
