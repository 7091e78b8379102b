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
  String255 criterion;
  const bool asked = AskVerseCount(result.verseCount) &&
                     (result.verseCount == 0 || AskCriterion(remembered, criterion));
  if (!asked) {
    result.outOfMemory = true;
    return result;
  }
  if (result.verseCount == 0 || criterion.empty()) return result;
  ProgressWindow progress;
  result.search = search::SearchCriterion(table, criterion, result.verseCount, found, &progress);
  const search::SearchOutcome outcome = result.search.outcome;
  if (outcome == search::SearchOutcome::kProgressFailed ||
      (outcome == search::SearchOutcome::kInvalidCriterion && !ShowInvalidCriterion())) {
    result.outOfMemory = true;
  }
  return result;
}

}  // namespace search_screens
