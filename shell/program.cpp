#include "shell/program.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "results/browse_results.h"
#include "search/extended_criterion.h"
#include "search/found_by.h"
#include "search/found_list.h"
#include "search/search_run.h"
#include "search/text_words.h"
#include "search_screens/run_extended_search.h"
#include "search_screens/run_search.h"
#include "settings/extended_file.h"
#include "settings/line_file.h"
#include "settings/markup_file.h"
#include "settings/search_history.h"
#include "shell/config.h"
#include "shell/history_window.h"
#include "shell/named_lists_window.h"
#include "shell/notes_file.h"
#include "shell/select_books.h"
#include "shell/translation_choice.h"
#include "text/commentaries.h"
#include "text/library.h"
#include "text/translations.h"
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
  // What found the list: the criterion of a search, or none for a list read from a file.
  search::FoundBy FoundBy;
  // Of the saved list read, the lines the found list could not hold.
  std::int32_t UnreadLines = 0;
  // The criterion offered by the next run.
  String255 RememberedCriterion;
  int SavedCursorRow = 1;
  // The extended criterion offered by the next extended search, kept in its own file, and the
  // last one given, parsed for its search.
  search_screens::ExtendedChoice Extended;
  std::unique_ptr<search::extended::Criterion> ExtendedCriterion =
      std::make_unique<search::extended::Criterion>();
  // Whether T shows the words of Christ and the translators' words in their colours, kept in
  // its own file beside the settings.
  bool MarkupShown = true;
  // The listed translations, read once when the program starts, and as W shows them.
  text::TranslationList Translations;
  std::vector<results::ListedText> ListedTexts;
  // Where the commentaries are that go with the list, for K and X in T and W; empty: none.
  std::string CommentariesFolder;
};

// A list set aside for a search inside it (I or X in the results), with what found it, for
// Backspace to show again.
struct WiderList {
  search::FoundList head = memory::kNil;
  std::uint8_t verseCount = 0;
  std::int32_t unreadLines = 0;
  search::FoundBy foundBy;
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
    const std::string& file = library.FileOf(run.search.unopenedBook);
    platform::WriteConsoleLine(search::kSubsystemFailedLine);
    platform::WriteErrorLine("veradyne: cannot open the book file " + file + ": " +
                             platform::OpenFailureReason(file, run.search.openError));
    platform::Exit(1);
  }
}

// A search that ran, kept in the history file at once, so that a program killed later keeps
// it; the damaged lines the file held are said on standard error at the end.
void Remember(const ProgramState& state, const text::Library& library,
              const search_screens::RunResult& run) {
  if (!run.searched || run.search.outcome != search::SearchOutcome::kSearched) return;
  const std::string file = HistoryFile();
  if (file.empty()) return;
  settings::PastSearch past;
  past.extended = state.FoundBy.language() == search::FoundBy::Language::kExtended;
  past.exactCase = state.FoundBy.exactCase();
  past.verses = run.verseCount;
  past.found = static_cast<std::uint32_t>(search::CountFound(state.FoundHead));
  past.books = state.CurrentSelection;
  past.dataPath = std::string(library.DataPath());
  past.criterion = state.FoundBy.criterion();
  std::vector<std::string> problems;
  settings::RecordSearch(file, past, problems);
  for (const std::string& problem : problems) platform::WriteErrorLine("veradyne: " + problem);
}

// What found a list by an extended criterion: its ~ terms have the forms the library holds.
search::FoundBy ExtendedFoundBy(std::string_view criterion, bool exactCase, bool accentsFolded,
                                const text::Library& library) {
  const search::extended::FormsOf forms = search::FormsIn(library);
  return search::FoundBy::Extended(criterion, exactCase, accentsFolded, &forms);
}

void Search(ProgramState& state, const text::Library& library) {
  const search_screens::RunResult run = search_screens::RunSearch(
      library, state.CurrentSelection, state.FoundHead, state.RememberedCriterion);
  EndRun(state, library, run);
  state.FoundBy = search::FoundBy::Plain(state.RememberedCriterion.view(), true);
  Remember(state, library, run);
}

// The file of the last extended criterion, beside the settings file; empty when there is none.
std::string ExtendedFile() {
  const std::optional<std::string> settingsName = ConfigFileName();
  return settingsName ? settings::ExtendedFileName(settings::ExtendedBesideName(*settingsName))
                      : std::string();
}

// The file of the text windows' markup switch, beside the settings file; empty when there is
// none.
std::string MarkupFile() {
  const std::optional<std::string> settingsName = ConfigFileName();
  return settingsName ? settings::OwnFileName(settings::MarkupBesideName(*settingsName))
                      : std::string();
}

void LoadExtended(ProgramState& state) {
  const std::string file = ExtendedFile();
  if (file.empty()) return;
  const settings::ExtendedMemory memory = settings::ReadExtendedFile(file);
  state.Extended.criterion = memory.criterion;
  state.Extended.exactCase = memory.exactCase;
}

// What mynote: terms look in: the reader's notes as they are now.
search::extended::FieldValues NotesAsField(const NotesFile& notes) {
  search::extended::FieldValues values;
  for (const settings::VerseNote& note : notes.Notes()) {
    values.AddTextOn(search::extended::Field::kMyNote, note.reference, note.text);
  }
  return values;
}

// A search with an extended criterion; one given is written to its file at once, silently.
void SearchExtended(ProgramState& state, const text::Library& library, const NotesFile& notes) {
  bool given = false;
  const search_screens::RunResult run = search_screens::RunExtendedSearch(
      library, state.CurrentSelection, state.FoundHead, state.Extended, *state.ExtendedCriterion,
      given, NotesAsField(notes));
  EndRun(state, library, run);
  state.FoundBy = given ? ExtendedFoundBy(state.Extended.criterion.view(), state.Extended.exactCase,
                                          !state.Extended.exactAccents, library)
                        : search::FoundBy();
  if (!given) return;
  if (const std::string file = ExtendedFile(); !file.empty()) {
    settings::WriteExtendedFile(file, {state.Extended.criterion, state.Extended.exactCase});
  }
  Remember(state, library, run);
}

// A past search run again as it was: its criterion becomes the one the next search offers.
void SearchAgain(ProgramState& state, const text::Library& library,
                 const settings::PastSearch& past, const NotesFile& notes) {
  search_screens::RunResult run;
  if (past.extended) {
    state.Extended.criterion.Assign(past.criterion);
    state.Extended.exactCase = past.exactCase;
    // A criterion that no longer parses finds nothing; the history holds only those that did.
    // Accents are folded, as the window folds them unless F3 says otherwise.
    const search::extended::FormsOf forms = search::FormsIn(library);
    if (search::extended::ParseCriterion(past.criterion, past.exactCase, *state.ExtendedCriterion,
                                         true, &forms)
            .failed()) {
      return;
    }
    run = search_screens::RunGivenExtendedSearch(library, state.CurrentSelection, state.FoundHead,
                                                 past.verses, *state.ExtendedCriterion,
                                                 NotesAsField(notes));
  } else {
    state.RememberedCriterion.Assign(past.criterion);
    run = search_screens::RunGivenSearch(library, state.CurrentSelection, state.FoundHead,
                                         past.verses, state.RememberedCriterion);
  }
  EndRun(state, library, run);
  state.FoundBy = past.extended ? ExtendedFoundBy(past.criterion, past.exactCase, true, library)
                                : search::FoundBy::Plain(past.criterion, true);
  Remember(state, library, run);
}

// A kept list put in place of the found list: browsed with its verse count, its criterion's
// words or places marked, the criterion offered by the next search of its language.
void TakeNamedList(ProgramState& state, const settings::PastSearch& list,
                   const text::Library& library) {
  state.VerseCount = list.verses;
  state.FoundBy = search::FoundBy();
  if (list.criterion.empty()) return;
  if (!list.extended) {
    state.RememberedCriterion.Assign(list.criterion);
    state.FoundBy = search::FoundBy::Plain(list.criterion, true);
    return;
  }
  state.Extended.criterion.Assign(list.criterion);
  state.Extended.exactCase = list.exactCase;
  state.FoundBy = ExtendedFoundBy(list.criterion, list.exactCase, true, library);
}

// The shown list set aside, and a search inside it into a new one; a search that was not run
// (no verse count or no criterion) shows the wider list again. Such a search is not kept in
// the history: run again, it would search every verse.
void SearchInside(ProgramState& state, const text::Library& library, bool extended,
                  std::vector<WiderList>& wider, const NotesFile& notes) {
  WiderList& set = wider.emplace_back();
  set.head = state.FoundHead;
  set.verseCount = state.VerseCount;
  set.unreadLines = state.UnreadLines;
  set.foundBy = state.FoundBy;
  std::unordered_set<std::string> listed;
  text::BookSelection books{};
  for (search::FoundList node = set.head; node != memory::kNil; node = search::NodeAt(node)->Next) {
    const std::string reference = search::NodeAt(node)->Reference.str();
    listed.insert(reference);
    if (const int book = text::BookWithCode(reference.substr(0, 3)); book != 0) {
      books.flag[book - 1] = 1;
    }
  }
  const search::WithinSink::Listed within = [&listed](int, std::string_view reference) {
    return listed.count(std::string(reference)) != 0;
  };
  state.FoundHead = memory::kNil;
  search_screens::RunResult run;
  bool given = true;
  if (extended) {
    run = search_screens::RunExtendedSearch(library, books, state.FoundHead, state.Extended,
                                            *state.ExtendedCriterion, given, NotesAsField(notes),
                                            &within);
  } else {
    run = search_screens::RunSearch(library, books, state.FoundHead, state.RememberedCriterion,
                                    &within);
  }
  EndRun(state, library, run);
  if (!run.searched) {
    search::FreeFoundList(state.FoundHead);
    state.FoundHead = set.head;
    state.VerseCount = set.verseCount;
    wider.pop_back();
    return;
  }
  state.UnreadLines = 0;
  state.FoundBy = extended
                      ? ExtendedFoundBy(state.Extended.criterion.view(), state.Extended.exactCase,
                                        !state.Extended.exactAccents, library)
                      : search::FoundBy::Plain(state.RememberedCriterion.view(), true);
}

// Backspace: the search inside a list undone, the list shown again as it was found.
void BackToWider(ProgramState& state, std::vector<WiderList>& wider) {
  WiderList& set = wider.back();
  search::FreeFoundList(state.FoundHead);
  state.FoundHead = set.head;
  state.VerseCount = set.verseCount;
  state.UnreadLines = set.unreadLines;
  state.FoundBy = set.foundBy;
  wider.pop_back();
}

// Leaving the results: the lists set aside are let go, the one shown stays for Backspace on
// the book selection.
void ForgetWider(std::vector<WiderList>& wider) {
  for (WiderList& set : wider) search::FreeFoundList(set.head);
  wider.clear();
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
  if (!revisionOnly) {
    state.Config = LoadConfig();
    state.Translations = ReadListedTranslations();
    state.ListedTexts = ListedTexts(state.Translations);
    if (const auto config = ConfigFileName()) {
      state.CommentariesFolder = text::CommentariesFolder(text::TranslationsBesideName(*config));
    }
  }
  const std::string titleLine =
      revisionOnly ? kTitleLine : TitleLineFor(state.Config.DataPath, state.Translations);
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
  if (const std::string file = MarkupFile(); !file.empty()) {
    state.MarkupShown = settings::ReadMarkupShown(file);
  }
  // Told to end from outside, or left at the too-small screen, the program keeps its settings
  // as Esc from the book list does.
  platform::SetInterruptedEndStep([&state] { KeepSettings(state); });

  NotesFile notes;
  SelectOutcome outcome;
  do {
    settings::PastSearch again;
    outcome = SelectBooks(state.CurrentSelection, state.FoundHead, state.UnreadLines,
                          state.Config.DataPath, state.Translations, again);
    if (outcome == SelectOutcome::OutOfMemory) EndOutOfMemory();
    // The books of the data path as the dialog left it, for the search and the results.
    const text::Library library(state.Config.DataPath.view());
    if (outcome == SelectOutcome::Start || outcome == SelectOutcome::Extended ||
        outcome == SelectOutcome::Again) {
      search::FreeFoundList(state.FoundHead);
      state.UnreadLines = 0;
      if (outcome == SelectOutcome::Start) {
        Search(state, library);
      } else if (outcome == SelectOutcome::Extended) {
        SearchExtended(state, library, notes);
      } else {
        SearchAgain(state, library, again, notes);
      }
    }
    if (outcome == SelectOutcome::Named) {
      TakeNamedList(state, again, library);
      outcome = SelectOutcome::Found;
    }
    if (outcome == SelectOutcome::Loaded) {
      // A saved list holds one verse a line, and no criterion found it.
      state.FoundBy = search::FoundBy();
      state.VerseCount = 1;
      outcome = SelectOutcome::Found;
    }
    std::vector<WiderList> wider;
    while (outcome != SelectOutcome::Abort && state.VerseCount != 0) {
      results::FoundText found{state.FoundHead, &library, state.VerseCount, &state.FoundBy,
                               state.ListedTexts};
      found.unreadLines = state.FoundBy.found() ? 0 : state.UnreadLines;
      const bool markupShown = state.MarkupShown;
      found.markupShown = &state.MarkupShown;
      found.notes = &notes;
      found.commentaries = state.CommentariesFolder;
      NamedListKeeper keeper(state.VerseCount, state.FoundBy);
      found.keeper = &keeper;
      found.insideWider = !wider.empty();
      const results::BrowseEnd end = results::BrowseResults(found, state.Config.ViewerCommand);
      if (end == results::BrowseEnd::kOutOfMemory) EndOutOfMemory();
      // A switch of M is written at once, silently.
      if (const std::string file = MarkupFile();
          state.MarkupShown != markupShown && !file.empty()) {
        settings::WriteMarkupShown(file, state.MarkupShown);
      }
      if (end == results::BrowseEnd::kEndProgram) outcome = SelectOutcome::Abort;
      if (end == results::BrowseEnd::kSearchInside ||
          end == results::BrowseEnd::kSearchInsideExtended) {
        SearchInside(state, library, end == results::BrowseEnd::kSearchInsideExtended, wider,
                     notes);
        continue;
      }
      // Backspace, and None Found inside a list, show the wider list again.
      if (!wider.empty() &&
          (end == results::BrowseEnd::kWider ||
           (end == results::BrowseEnd::kBack && state.FoundHead == memory::kNil))) {
        BackToWider(state, wider);
        continue;
      }
      break;
    }
    ForgetWider(wider);
  } while (outcome != SelectOutcome::Abort);

  search::FreeFoundList(state.FoundHead);
  platform::SetHardwareCursor(1, state.SavedCursorRow);
  platform::SetInterruptedEndStep({});
  KeepSettings(state);
  return 0;
}

}  // namespace shell
