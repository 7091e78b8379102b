#include "search/search_run.h"

#include <string>
#include <string_view>

#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "search/evaluator.h"
#include "search/verse_window.h"
#include "search/window_matcher.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace search {
namespace {

struct EngineState {
  std::uint8_t verseCount = 0;
  String255 lastCriterion;
  WindowMatcher matcher;
};

EngineState& State() {
  static EngineState state;
  return state;
}

// The progress line is brought up to date every 32 lines read.
constexpr std::uint32_t kProgressEvery = 32;

void WriteProgress(std::uint32_t linesRead, std::uint32_t matchCount) {
  std::string text =
      "Searching Line " + std::to_string(linesRead) + ", " + std::to_string(matchCount);
  text += matchCount == 1 ? " Verse Matches" : " Verses Match ";
  tui::GotoCell(3, 6);
  tui::WriteText(text);
  platform::RefreshSometimes();
}

}  // namespace

std::uint8_t& VerseCount() {
  return State().verseCount;
}
String255& LastCriterion() {
  return State().lastCriterion;
}

void ResetSearchEngine() {
  State().verseCount = 0;
  State().lastCriterion = String255();
}

[[noreturn]] void ReportSubsystemFailure(std::uint16_t code) {
  platform::WriteConsoleLine("Veradyne Software Subsystem failed.  Error " + std::to_string(code) +
                             ".");
  platform::Exit(1);
}

void SearchBook(std::uint8_t n, TokenList& tokens, const ShortString<30>& title,
                const ShortString<79>& fileName, FoundList& found, FoundList& tail,
                bool showProgress) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  // Without its window the book cannot be read; it is passed over.
  if (window == nullptr) return;
  ClearWindow(*window);
  std::uint32_t linesRead = 0;
  std::uint32_t matchCount = 0;

  tui::Window progress;
  if (showProgress) {
    tui::OpenWindow(20, 6, 60, 13, 14, 2, 1, 1, 2, 3, progress);
    String255 heading("Searching ");
    heading.Append(title.view());
    tui::SetWindowTitle(heading.view(), tui::JustifyCentre, 15, 7, progress);
    tui::ActivateWindow(progress);
    tui::SetColors(14, 2);
    tui::GotoCell(3, 4);
    tui::WriteText("Please wait ...");
  }

  platform::File file;
  if (platform::OpenFile(file, fileName.view(), platform::OpenMode::kRead) != platform::kOk) {
    ReportSubsystemFailure(1);
  }

  // The book is read whole, so that the window's lines can stay where they were read.
  std::string_view text;
  platform::BufferRestOfFile(file, text);
  WindowMatcher& matcher = State().matcher;
  PrepareMatcher(matcher, tokens, text);
  std::string_view line;
  while (!platform::AtEndOfText(file)) {
    if (!TakeBookLine(file, matcher, linesRead, line)) break;
    HoldLine(matcher, line, n);
    if (showProgress && linesRead % kProgressEvery == 0) WriteProgress(linesRead, matchCount);
    // Free memory changes only when a match is recorded, so one measure serves every word
    // of the step; it is taken only when the words found make the criterion hold.
    if (WindowMatches(matcher) && memory::LargestFreeBlock() > kEvaluationMemory) {
      CopyWindow(matcher, *window);
      AppendFound(*window, found, &tail);
      EmptyHeldLines(matcher);
      ++matchCount;
    }
  }

  platform::CloseFile(file);
  if (showProgress) {
    tui::DeactivateWindow(progress);
    tui::CloseWindow(progress);
  }
  memory::FreeBlock(block);
}

SearchOutcome SearchCriterion(const BookTable& table, const String255& criterion, std::uint8_t n,
                              FoundList& found, bool showProgress) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(TokenList));
  TokenList* tokens = memory::BlockAs<TokenList>(block);
  if (tokens == nullptr) return SearchOutcome::kSearched;
  TokenizeCriterion(criterion, *tokens);
  if (EvaluateCriterion(*tokens) == 'E') {
    memory::FreeBlock(block);
    return SearchOutcome::kInvalidCriterion;
  }
  FoundList tail = memory::kNil;
  for (int i = 1; i <= kBooks && !table[i].Title.empty(); ++i) {
    // Too little memory for a book: it is passed over without notice.
    if (memory::LargestFreeBlock() > kBookMemory) {
      SearchBook(n, *tokens, table[i].Title, table[i].FileName, found, tail, showProgress);
    }
  }
  memory::FreeBlock(block);
  return SearchOutcome::kSearched;
}

}  // namespace search
