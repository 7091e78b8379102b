// The whole program run in-process on the headless backend over the imported King James text
// (VERADYNE_KJV_DIR, else the build's kjv folder): time from the program's start to the book
// list drawn, and from Enter on the criterion to the results drawn, for each query of the
// suite. The self-check is left out (this benchmark is not a stamped program); integrity_bench
// times it. The program reads the books on one thread.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "search/book_reader.h"
#include "shell/config.h"
#include "shell/program.h"

namespace {

std::filesystem::path KjvDir() {
  if (const char* dir = std::getenv("VERADYNE_KJV_DIR")) return dir;
  return VERADYNE_KJV_DEFAULT;
}

using Clock = std::chrono::steady_clock;

// A private directory standing in for the program's own, its settings pointing at the text.
class ProgramDir {
 public:
  ProgramDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veradyne-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    shell::ConfigRecord record{};
    record.DataPath.Assign(std::filesystem::absolute(KjvDir()).string() + "/");
    std::ofstream(dir_ / "veradyne.CFG", std::ios::binary)
        .write(reinterpret_cast<const char*>(&record), sizeof record);
  }
  ~ProgramDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

// What one run saw: the book list drawn after the start, the results drawn after Enter, and the
// references the results' title counts (to be checked against another tool's answer).
struct Timings {
  double startupSeconds = 0;
  double resultsSeconds = 0;
  long references = 0;
};

// The headless screen on the terminal's clock: the display is brought up to date as often as
// there, and every look at the clock costs what it costs there.
class ClockedScreen final : public platform::HeadlessBackend {
 public:
  std::uint64_t NowMilliseconds() override { return platform::CoarseMilliseconds(); }
};

// Every book, `verses` verses, `criterion`; Esc leaves the results and the book list. The Enter
// after the criterion is the third key from the end.
Timings RunSession(const ProgramDir& dir, const std::string& criterion, int verses) {
  ClockedScreen screen;
  screen.Type("A<Enter>" + std::to_string(verses) + "<Enter>" + criterion + "<Enter><Esc><Esc>");
  Clock::time_point started;
  Clock::time_point listDrawn;
  Clock::time_point entered;
  Clock::time_point resultsDrawn;
  bool first = true;
  long references = 0;
  screen.onWait = [&](platform::HeadlessBackend& s) {
    const Clock::time_point now = Clock::now();
    if (first) listDrawn = now;
    first = false;
    if (s.keysLeft() == 3) entered = now;
    if (s.keysLeft() == 2) {
      resultsDrawn = now;
      // The title "N Found" on row 4 (none found shows a dialog: 0).
      const std::string row = s.Row(4);
      std::size_t digits = row.find(" Found");
      while (digits != std::string::npos && digits > 0 && std::isdigit(row[digits - 1]) != 0) {
        --digits;
      }
      if (digits != std::string::npos) references = std::strtol(row.c_str() + digits, nullptr, 10);
    }
  };
  std::vector<std::string> words{"veradyne"};
  std::vector<char*> argv{words[0].data(), nullptr};
  started = Clock::now();
  platform::ResetArenas();
  platform::SetIntegrityCheckForTesting(false);
  platform::RunHeadless(screen, [&] {
    platform::SetArguments(1, argv.data());
    platform::SetExecutablePath((dir.path() / "veradyne").string());
    return shell::VeradyneMain();
  });
  return {std::chrono::duration<double>(listDrawn - started).count(),
          std::chrono::duration<double>(resultsDrawn - entered).count(), references};
}

bool HaveText(benchmark::State& state) {
  if (std::filesystem::exists(KjvDir() / "GEN.TXT")) return true;
  state.SkipWithError(
      "no imported King James text: run scripts/prepare-kjv.sh or set "
      "VERADYNE_KJV_DIR");
  return false;
}

void BM_StartToBookList(benchmark::State& state) {
  if (!HaveText(state)) return;
  const ProgramDir dir;
  for (auto _ : state) state.SetIterationTime(RunSession(dir, "love", 1).startupSeconds);
}
BENCHMARK(BM_StartToBookList)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_EnterToResults(benchmark::State& state, const char* criterion, int verses) {
  if (!HaveText(state)) return;
  const ProgramDir dir;
  long references = 0;
  for (auto _ : state) {
    const Timings timings = RunSession(dir, criterion, verses);
    state.SetIterationTime(timings.resultsSeconds);
    references = timings.references;
  }
  state.counters["references"] = static_cast<double>(references);
}

#define VERADYNE_RESULTS_BENCH(label, criterion, verses)         \
  BENCHMARK_CAPTURE(BM_EnterToResults, label, criterion, verses) \
      ->UseManualTime()                                          \
      ->Unit(benchmark::kMicrosecond)                            \
      ->Repetitions(9)                                           \
      ->ReportAggregatesOnly(true)

VERADYNE_RESULTS_BENCH(love, "love", 1);
VERADYNE_RESULTS_BENCH(Melchisedec, "Melchisedec", 1);
VERADYNE_RESULTS_BENCH(the, "the", 1);
VERADYNE_RESULTS_BENCH(love_and_brother, "love & brother", 1);
VERADYNE_RESULTS_BENCH(love_brother_or_sister_N1, "love & (brother | sister)", 1);
VERADYNE_RESULTS_BENCH(love_brother_or_sister_N3, "love & (brother | sister)", 3);
VERADYNE_RESULTS_BENCH(love_brother_or_sister_N9, "love & (brother | sister)", 9);
VERADYNE_RESULTS_BENCH(faith_or_hope_and_charity_N1, "(faith | hope) & charity", 1);
VERADYNE_RESULTS_BENCH(faith_or_hope_and_charity_N9, "(faith | hope) & charity", 9);
VERADYNE_RESULTS_BENCH(ten_words, "faith|hope|charity|grace|mercy|peace|truth|light|life|joy", 1);
VERADYNE_RESULTS_BENCH(jesus_and_wept, "jesus & wept", 1);
VERADYNE_RESULTS_BENCH(zebra, "zebra", 1);

}  // namespace

BENCHMARK_MAIN();
