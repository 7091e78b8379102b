// Speed of the screen driver and the windows over the text page.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/arena.h"
#include "platform/platform.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace {

void Start() {
  platform::ResetMachine();
  platform::RuntimeHeap().Reset(platform::kRuntimeHeapBytes);
  tui::ResetKit();
  tui::ScreenStartup();
}

// One full line of text, as the list screens write it.
void BM_WriteTextLine(benchmark::State& state) {
  Start();
  const std::string line(80, 'x');
  for (auto _ : state) {
    tui::GotoCell(1, 5);
    tui::WriteText(line);
  }
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_WriteTextLine);

void BM_FillWholeScreen(benchmark::State& state) {
  Start();
  for (auto _ : state) tui::FillRect(1, 1, 80, 25, ' ');
  state.SetItemsProcessed(state.iterations() * platform::kCells);
}
BENCHMARK(BM_FillWholeScreen);

// The largest dialog: open with frame and half-block shadow, title, close.
void BM_OpenTitleCloseWindow(benchmark::State& state) {
  Start();
  for (auto _ : state) {
    tui::Window w;
    if (!tui::OpenWindow({2, 2, 77, 23}, {tui::Role::List, tui::Role::SearchShadow}, w)) {
      state.SkipWithError("no room for the window");
      break;
    }
    tui::SetWindowTitle("Select Books", tui::Role::Title, w);
    tui::CloseWindow(w);
  }
}
BENCHMARK(BM_OpenTitleCloseWindow);

}  // namespace

BENCHMARK_MAIN();
