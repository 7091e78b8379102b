#include "search/search_run.h"

#include <string>
#include <string_view>

#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "search/book_reader.h"
#include "search/evaluator.h"
#include "search/verse_window.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace search {
namespace {

struct EngineState {
  std::uint8_t verseCount = 0;
  String255 lastCriterion;
  BookReader reader;
};

EngineState& State() {
  static EngineState state;
  return state;
}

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
  BookReaderSettings() = ReaderSettings();
  State().lastCriterion = String255();
}

[[noreturn]] void ReportSubsystemFailure(std::uint16_t code) {
  platform::WriteConsoleLine("Veradyne Software Subsystem failed.  Error " + std::to_string(code) +
                             ".");
  platform::Exit(1);
}

namespace {

// The book's progress line and its found list.
class BookRecords : public BookReport {
 public:
  BookRecords(FoundList& found, FoundList& tail) : found_(found), tail_(tail) {}
  void Progress(std::uint32_t linesRead, std::uint32_t matchCount) override {
    WriteProgress(linesRead, matchCount);
  }
  bool Record(const VerseWindow& window) override {
    // Free memory changes only when a match is recorded, so one measure serves every word
    // of the step; it is taken only when the words found make the criterion hold.
    if (memory::LargestFreeBlock() <= kEvaluationMemory) return false;
    AppendFound(window, found_, &tail_);
    return true;
  }

 private:
  FoundList& found_;
  FoundList& tail_;
};

}  // namespace

void SearchBook(std::uint8_t n, TokenList& tokens, const ShortString<30>& title,
                const ShortString<79>& fileName, FoundList& found, FoundList& tail,
                bool showProgress) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(VerseWindow));
  VerseWindow* window = memory::BlockAs<VerseWindow>(block);
  // Without its window the book cannot be read; it is passed over.
  if (window == nullptr) return;
  ClearWindow(*window);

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
  BookReader& reader = State().reader;
  PrepareReader(reader, tokens, n);
  BookRecords records(found, tail);
  ReadBook(reader, file, *window, records, showProgress);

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
