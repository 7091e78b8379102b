// The results browser's text window on the imported King James text (VERADYNE_KJV_DIR, else
// the build's kjv folder): time from the T key to the window drawn and waiting for the next
// key, for a verse early in a book, one late in the longest book, and a nine-verse match.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "memory/blocks.h"
#include "platform/arena.h"
#include "platform/headless.h"
#include "results/browse_results.h"
#include "search/found_list.h"
#include "text/library.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace {

std::filesystem::path KjvDir() {
  if (const char* dir = std::getenv("VERADYNE_KJV_DIR")) return dir;
  return VERADYNE_KJV_DEFAULT;
}

using Clock = std::chrono::steady_clock;

void BM_TextWindowDrawn(benchmark::State& state, const char* reference, std::uint8_t verses) {
  const text::Library library((KjvDir() / "").string());
  if (!std::filesystem::exists(library.FileOf(1))) {
    state.SkipWithError("no imported King James text: run veradyne-import or set VERADYNE_KJV_DIR");
    return;
  }
  const search::FoundBy criterion = search::FoundBy::Plain("love | wept | praise");
  platform::HeadlessBackend screen;
  for (auto _ : state) {
    // The browser waits for T, then for the key after it: the window is drawn in between.
    Clock::time_point pressed;
    Clock::time_point drawn;
    int waits = 0;
    screen.onWait = [&](platform::HeadlessBackend&) {
      ++waits;
      if (waits == 1) pressed = Clock::now();
      if (waits == 2) drawn = Clock::now();
    };
    screen.Type("T<Esc><Esc>");
    platform::RunHeadless(screen, [&] {
      platform::ResetArenas();
      tui::ResetKit();
      tui::ScreenStartup();
      memory::MemoryBlock block = memory::kNil;
      memory::AllocBlock(block, sizeof(search::FoundNode));
      search::NodeAt(block)->Reference.Assign(reference);
      search::NodeAt(block)->Next = memory::kNil;
      String255 viewer;
      results::BrowseResults({block, &library, verses, &criterion}, viewer);
      search::FreeFoundList(block);
      return 0;
    });
    state.SetIterationTime(std::chrono::duration<double>(drawn - pressed).count());
  }
}

BENCHMARK_CAPTURE(BM_TextWindowDrawn, JOH_11_35, "JOH 11:35", 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextWindowDrawn, PSA_150_6_last_of_the_longest_book, "PSA 150:6", 1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextWindowDrawn, PSA_119_1_nine_verses, "PSA 119:1", 9)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
