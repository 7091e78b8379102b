#include "search_screens/run_search.h"

#include "memory/blocks.h"
#include "search_screens/progress_window.h"
#include "search_screens/search_dialogs.h"

namespace search_screens {

RunResult RunSearch(const search::BookTable& table, search::FoundList& found,
                    String255& remembered) {
  RunResult result;
  if (memory::LargestFreeBlock() < search::kRunMemory) {
    result.refused = true;
    return result;
  }
  found = memory::kNil;
  AskVerseCount(result.verseCount);
  String255 criterion;
  if (result.verseCount != 0) AskCriterion(remembered, criterion);
  if (result.verseCount == 0 || criterion.empty()) return result;
  ProgressWindow progress;
  result.search = search::SearchCriterion(table, criterion, result.verseCount, found, &progress);
  if (result.search.outcome == search::SearchOutcome::kInvalidCriterion) ShowInvalidCriterion();
  return result;
}

}  // namespace search_screens
