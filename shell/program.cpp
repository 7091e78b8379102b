#include "shell/program.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "results/browse_results.h"
#include "search/extended_criterion.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "search_screens/run_extended_search.h"
#include "search_screens/run_search.h"
#include "settings/extended_file.h"
#include "shell/config.h"
#include "shell/select_books.h"
#include "shell/translation_choice.h"
#include "text/library.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace shell {
namespace {

// Program-wide state, created empty when the program loads.
struct ProgramState {
  ConfigRecord Config{};
  text::BookSelection CurrentSelection{};
  search::FoundList FoundHead = memory::kNil;
  // The verse count of the last run that got past its memory test: 0 when none was given.
  std::uint8_t VerseCount = 0;
  // The found list was read from a saved list: no criterion found it.
  bool ListLoaded = false;
  // The criterion offered by the next run.
  String255 RememberedCriterion;
  int SavedCursorRow = 1;
  // The extended criterion offered by the next extended search, kept in its own file, and the
  // last one given, parsed: when it found the list, its places are what the results highlight.
  search_screens::ExtendedChoice Extended;
  std::unique_ptr<search::extended::Criterion> ExtendedCriterion =
      std::make_unique<search::extended::Criterion>();
  bool FoundByExtended = false;
};

// The end of the program when a window finds no memory for its saved background, and when
// memory runs out anywhere: the screen blanked, "Out of memory." on the console, exit code 1.
[[noreturn]] void EndOutOfMemory() {
  tui::ClearScreen();
  platform::WriteConsoleLine("Out of memory.");
  platform::Exit(1);
}

// The end of a run: the verse count kept, and the end of the program when memory ran out or a
// book of it could not be opened.
void EndRun(ProgramState& state, const text::Library& library,
            const search_screens::RunResult& run) {
  if (run.outOfMemory) EndOutOfMemory();
  if (!run.refused) state.VerseCount = run.verseCount;
  if (run.search.outcome == search::SearchOutcome::kBookNotOpened) {
    const std::string file = library.FileOf(run.search.unopenedBook).str();
    platform::WriteConsoleLine(search::kSubsystemFailedLine);
    platform::WriteErrorLine("veradyne: cannot open the book file " + file + ": " +
                             platform::OpenFailureReason(file, run.search.openError));
    platform::Exit(1);
  }
}

void Search(ProgramState& state, const text::Library& library) {
  EndRun(state, library,
         search_screens::RunSearch(library, state.CurrentSelection, state.FoundHead,
                                   state.RememberedCriterion));
  state.FoundByExtended = false;
}

// The file of the last extended criterion, beside the settings file; empty when there is none.
std::string ExtendedFile() {
  const std::optional<std::string> settingsName = ConfigFileName();
  return settingsName ? settings::ExtendedFileName(settings::ExtendedBesideName(*settingsName))
                      : std::string();
}

void LoadExtended(ProgramState& state) {
  const std::string file = ExtendedFile();
  if (file.empty()) return;
  const settings::ExtendedMemory memory = settings::ReadExtendedFile(file);
  state.Extended.criterion = memory.criterion;
  state.Extended.exactCase = memory.exactCase;
}

// A search with an extended criterion; one given is written to its file at once, silently.
void SearchExtended(ProgramState& state, const text::Library& library) {
  bool given = false;
  EndRun(state, library,
         search_screens::RunExtendedSearch(library, state.CurrentSelection, state.FoundHead,
                                           state.Extended, *state.ExtendedCriterion, given));
  state.FoundByExtended = given;
  if (!given) return;
  if (const std::string file = ExtendedFile(); !file.empty()) {
    settings::WriteExtendedFile(file, {state.Extended.criterion, state.Extended.exactCase});
  }
}

// Set aside while memory is plentiful, for the way out when it is gone.
constexpr std::size_t kReserveBytes = 256 * 1024;
void* gReserve = nullptr;

void OnMemoryExhausted() {
  std::free(gReserve);
  gReserve = nullptr;
  std::set_new_handler(nullptr);
  EndOutOfMemory();
}

// The settings the next run starts with: the selection, the data path and the criterion.
void KeepSettings(ProgramState& state) {
  state.Config.Selection = state.CurrentSelection;
  KeepCriterion(state.Config, state.RememberedCriterion);
  SaveConfig(state.Config);
}

}  // namespace

void EndOnMemoryExhaustion() {
  if (gReserve == nullptr) gReserve = std::malloc(kReserveBytes);
  std::set_new_handler(OnMemoryExhausted);
}

int VeradyneMain() {
  ProgramState state;
  tui::ScreenStartup();
  tui::ResetStrings();

  // The settings are read before the banners, as the first line names the translation they
  // search; the argument "i" reads none.
  const bool revisionOnly = platform::FirstArgument() == "i";
  if (!revisionOnly) state.Config = LoadConfig();
  const std::string titleLine = revisionOnly ? kTitleLine : TitleLineFor(state.Config.DataPath);
  platform::WriteConsoleLine(titleLine);
  platform::WriteConsoleLine(kVersionLine);
  if (!platform::ExecutableIsIntact()) {
    platform::WriteConsoleLine(kModifiedLine);
    platform::Exit(1);
  }
  if (revisionOnly) {
    platform::WriteConsoleLine(search::RevisionText);
    return 0;
  }
  int column = 1;
  platform::GetHardwareCursor(column, state.SavedCursorRow);
  NoteTitleLine(std::max(1, state.SavedCursorRow - 2), titleLine);
  state.RememberedCriterion.Assign(state.Config.LastCriterion);
  state.CurrentSelection = state.Config.Selection;
  LoadExtended(state);
  // Told to end from outside, or left at the too-small screen, the program keeps its settings
  // as Esc from the book list does.
  platform::SetInterruptedEndStep([&state] { KeepSettings(state); });

  SelectOutcome outcome;
  do {
    outcome = SelectBooks(state.CurrentSelection, state.FoundHead, state.Config.DataPath);
    if (outcome == SelectOutcome::OutOfMemory) EndOutOfMemory();
    // The books of the data path as the dialog left it, for the search and the results.
    const text::Library library(state.Config.DataPath.view());
    if (outcome == SelectOutcome::Start || outcome == SelectOutcome::Extended) {
      search::FreeFoundList(state.FoundHead);
      state.ListLoaded = false;
      if (outcome == SelectOutcome::Start) {
        Search(state, library);
      } else {
        SearchExtended(state, library);
      }
    }
    if (outcome == SelectOutcome::Loaded) {
      // A saved list holds one verse a line.
      state.ListLoaded = true;
      state.VerseCount = 1;
      outcome = SelectOutcome::Found;
    }
    if (outcome != SelectOutcome::Abort && state.VerseCount != 0) {
      const std::vector<results::ListedText> translations = ListedTexts();
      results::FoundText found{state.FoundHead, &library, state.VerseCount,
                               state.ListLoaded ? nullptr : &state.RememberedCriterion,
                               translations};
      if (state.FoundByExtended && !state.ListLoaded) {
        found.extended = state.ExtendedCriterion.get();
      }
      if (!results::BrowseResults(found, state.Config.ViewerCommand)) EndOutOfMemory();
    }
  } while (outcome != SelectOutcome::Abort);

  search::FreeFoundList(state.FoundHead);
  platform::SetHardwareCursor(1, state.SavedCursorRow);
  platform::SetInterruptedEndStep({});
  KeepSettings(state);
  return 0;
}

}  // namespace shell
