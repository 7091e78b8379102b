#include "shell/program.h"

#include <cstdlib>
#include <new>

#include "platform/integrity.h"
#include "platform/platform.h"
#include "results/browse_results.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "search_screens/run_search.h"
#include "shell/catalogue.h"
#include "shell/config.h"
#include "shell/select_books.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace shell {
namespace {

// Program-wide state, created empty when the program loads.
struct ProgramState {
  search::BookSelection CurrentSelection{};
  search::BookTable WorkTable{};
  search::FoundList FoundHead = memory::kNil;
  int SavedCursorRow = 1;
};

void FreshWorkTable(search::BookTable& table) {
  table = search::BookCatalogue();
  BuildFileNames(table);
}

// Set aside while memory is plentiful, for the way out when it is gone.
constexpr std::size_t kReserveBytes = 256 * 1024;
void* gReserve = nullptr;

void OnMemoryExhausted() {
  std::free(gReserve);
  gReserve = nullptr;
  std::set_new_handler(nullptr);
  tui::EndOutOfMemory();
}

}  // namespace

void EndOnMemoryExhaustion() {
  if (gReserve == nullptr) gReserve = std::malloc(kReserveBytes);
  std::set_new_handler(OnMemoryExhausted);
}

int VeradyneMain() {
  ProgramState state;
  tui::ScreenStartup();
  tui::WindowStartup();
  tui::ResetStrings();
  search::ResetSearchEngine();

  platform::WriteConsoleLine(kTitleLine);
  platform::WriteConsoleLine(kVersionLine);
  if (!platform::ExecutableIsIntact()) {
    platform::WriteConsoleLine(kModifiedLine);
    platform::Exit(1);
  }
  if (platform::FirstArgument() == "i") {
    platform::WriteConsoleLine(search::RevisionText);
    return 0;
  }
  int column = 1;
  platform::GetHardwareCursor(column, state.SavedCursorRow);
  LoadConfig();
  state.CurrentSelection = Config().Selection;

  SelectOutcome outcome;
  do {
    FreshWorkTable(state.WorkTable);
    outcome = SelectBooks(state.WorkTable, state.CurrentSelection, state.FoundHead);
    if (outcome == SelectOutcome::Start) {
      search::FreeFoundList(state.FoundHead);
      CompactTable(state.WorkTable, state.CurrentSelection);
      search_screens::RunSearch(state.WorkTable, state.FoundHead);
    }
    if ((outcome == SelectOutcome::Start || outcome == SelectOutcome::Found) &&
        search::VerseCount() != 0) {
      FreshWorkTable(state.WorkTable);
      results::BrowseResults(state.FoundHead, state.WorkTable, Config().ViewerCommand);
    }
  } while (outcome != SelectOutcome::Abort);

  search::FreeFoundList(state.FoundHead);
  platform::SetHardwareCursor(1, state.SavedCursorRow);
  Config().Selection = state.CurrentSelection;
  SaveConfig();
  return 0;
}

}  // namespace shell
