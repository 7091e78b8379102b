// Whole-Bible searches on the imported King James text (VERADYNE_KJV_DIR, else the build's
// kjv folder): time per search, lines and bytes per second, references found.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/arena.h"
#include "platform/headless.h"
#include "search/found_list_sink.h"
#include "search/search_run.h"
#include "search_screens/progress_window.h"
#include "text/book_table.h"
#include "text/library.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

std::filesystem::path KjvDir() {
  if (const char* dir = std::getenv("VERADYNE_KJV_DIR")) return dir;
  return VERADYNE_KJV_DEFAULT;
}

struct Bible {
  text::Library library;
  double lines = 0;  // lines in all 66 files
  double bytes = 0;
  bool present = false;
};

// Measures the text once, on the first call, and keeps the answer for the later benchmarks. Search
// calls it ahead of its timed loop, so this reading is not part of a result.
const Bible& TheBible() {
  static const Bible bible = [] {
    Bible b;
    b.library = text::Library((KjvDir() / "").string());
    b.present = true;
    for (int i = 1; i <= text::kBooks; ++i) {
      const std::filesystem::path path = b.library.FileOf(i);
      // One missing file turns present false for good; file_size, which throws for a missing path,
      // is then not called.
      b.present = b.present && std::filesystem::exists(path);
      if (b.present) b.bytes += static_cast<double>(std::filesystem::file_size(path));
      std::ifstream in(path, std::ios::binary);
      std::string line;
      while (std::getline(in, line)) ++b.lines;
    }
    return b;
  }();
  return bible;
}

// The searcher's found list, shown through the progress window when there is one.
void Search(benchmark::State& state, const char* criterion, bool progressWindow,
            bool accentsFolded = false) {
  const Bible& bible = TheBible();
  if (!bible.present) {
    state.SkipWithError("no imported King James text: run veradyne-import or set VERADYNE_KJV_DIR");
    return;
  }
  const auto n = static_cast<std::uint8_t>(state.range(0));
  text::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  std::int32_t found = 0;
  for (auto _ : state) {
    // Each pass starts with the whole of conventional memory, whatever the pass before took. The
    // reset is timed with the search, as are the counting and freeing below.
    platform::ConventionalMemory().Reset(platform::kConventionalBytes);
    search::FoundList head = memory::kNil;
    search::FoundListSink records(head);
    search_screens::ProgressWindow progress(records);
    // The cast gives both branches the type SearchSink&, so the choice refers to one of the two
    // objects and copies neither. The references are counted from head either way.
    search::SearchSink& sink =
        progressWindow ? static_cast<search::SearchSink&>(progress) : records;
    search::SearchCriterion(bible.library, all, String255(criterion), n,
                            search_screens::ProgressWindow::kPlan, sink, accentsFolded);
    // Counted before the list is freed; the number of the last pass is the one reported.
    found = search::CountFound(head);
    search::FreeFoundList(head);
  }
  // The value is the size of one pass; the flag multiplies it by the iterations and divides by the
  // time. With 30,000 lines, 10 passes in 0.5 seconds give 600,000 lines/s.
  state.counters["lines/s"] =
      benchmark::Counter(bible.lines, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes/s"] = benchmark::Counter(
      bible.bytes, benchmark::Counter::kIsIterationInvariantRate, benchmark::Counter::kIs1024);
  state.counters["found"] = found;
}

void BM_Search(benchmark::State& state, const char* criterion) {
  Search(state, criterion, false);
}

// The same search with a word typed without accents finding its accented forms, beside
// BM_Search's, whose accents are exact.
void BM_SearchFolded(benchmark::State& state, const char* criterion) {
  Search(state, criterion, false, true);
}

// A headless display on the real clock, so that the progress window reaches it as often as it
// would reach a terminal.
class ClockedScreen : public platform::HeadlessBackend {
 public:
  // The steady clock starts at an arbitrary point but never runs backwards, so only the difference
  // between two calls has a meaning.
  std::uint64_t NowMilliseconds() override {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  }
};

void BM_SearchWithProgressWindow(benchmark::State& state, const char* criterion) {
  ClockedScreen screen;
  // The kit and the screen are set up before the search, whose progress window needs them. This
  // happens outside the timed loop, so it adds nothing to the time per search.
  platform::RunHeadless(screen, [&] {
    tui::ResetKit();
    tui::ScreenStartup();
    Search(state, criterion, true);
    return 0;
  });
}

// Registers one query at three verse counts, which Search reads as state.range(0): love gives
// BM_Search/love/1, /5 and /9. The name becomes part of a C++ identifier, hence the underscores in
// place of operators.
#define VERADYNE_SEARCH(name, criterion)        \
  BENCHMARK_CAPTURE(BM_Search, name, criterion) \
      ->Arg(1)                                  \
      ->Arg(5)                                  \
      ->Arg(9)                                  \
      ->Unit(benchmark::kMillisecond)

VERADYNE_SEARCH(love, "love");
VERADYNE_SEARCH(Melchisedec, "Melchisedec");
VERADYNE_SEARCH(the, "the");
VERADYNE_SEARCH(love_brother, "love & brother");
VERADYNE_SEARCH(love_brother_sister, "love & (brother | sister)");
VERADYNE_SEARCH(faith_hope_charity, "(faith | hope) & charity");
VERADYNE_SEARCH(ten_words,
                "faith | hope | charity | grace | mercy | peace | truth | light | life | joy");
VERADYNE_SEARCH(jesus_wept, "jesus & wept");
VERADYNE_SEARCH(zebra, "zebra");
VERADYNE_SEARCH(caesar, "caesar");
// Run at one verse only, so each is to be set against the BM_Search of the same name with Arg 1;
// the gap is what folding accents costs.
BENCHMARK_CAPTURE(BM_SearchFolded, love, "love")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchFolded, Melchisedec, "Melchisedec")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchFolded, the, "the")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchFolded, ten_words,
                  "faith | hope | charity | grace | mercy | peace | truth | light | life | joy")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
// This word holds "ae", the two letters that æ stands for once accents are folded.
BENCHMARK_CAPTURE(BM_SearchFolded, caesar, "caesar")->Arg(1)->Unit(benchmark::kMillisecond);
// Set against BM_Search/love/1, this shows what the progress window adds to a search.
BENCHMARK_CAPTURE(BM_SearchWithProgressWindow, love, "love")->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
