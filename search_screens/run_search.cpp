/*
 * Runs a plain search: one entry asks for a verse count and a criterion, and the other searches
 * with both given. Matches go through the progress window, then through the filter when a list is
 * given, into the found list. A run ended at a question returns without `searched` set.
 */
#include "search_screens/run_search.h"

#include "memory/blocks.h"
#include "search/found_list_sink.h"
#include "search_screens/progress_window.h"
#include "search_screens/search_dialogs.h"

namespace search_screens {

RunResult RunSearch(const text::Library& library, const text::BookSelection& selection,
                    search::FoundList& found, String255& remembered,
                    const search::WithinSink::Listed* within) {
  RunResult result;
  if (memory::LargestFreeBlock() < search::kRunMemory) {
    result.refused = true;
    return result;
  }
  found = memory::kNil;
  // Kept apart from `remembered`, so an empty answer can end the run while the old criterion stays
  // on offer.
  String255 criterion;
  const bool asked = AskVerseCount(result.verseCount) &&
                     (result.verseCount == 0 || AskCriterion(remembered, criterion));
  if (!asked) {
    result.outOfMemory = true;
    return result;
  }
  if (result.verseCount == 0 || criterion.empty()) return result;
  return RunGivenSearch(library, selection, found, result.verseCount, criterion, within);
}

RunResult RunGivenSearch(const text::Library& library, const text::BookSelection& selection,
                         search::FoundList& found, std::uint8_t verses, const String255& criterion,
                         const search::WithinSink::Listed* within) {
  RunResult result;
  found = memory::kNil;
  // The list head is emptied before this check, so even a refused run returns an empty list.
  if (memory::LargestFreeBlock() < search::kRunMemory) {
    result.refused = true;
    return result;
  }
  result.verseCount = verses;
  result.searched = true;
  search::FoundListSink records(found);
  search::WithinSink listed(records, within != nullptr ? *within : search::WithinSink::Listed());
  ProgressWindow progress(within != nullptr ? static_cast<search::SearchSink&>(listed) : records);
  // A word typed without accents finds its accented forms (a text without them has none).
  result.search = search::SearchCriterion(library, selection, criterion, verses,
                                          ProgressWindow::kPlan, progress, true);
  // The condition below also shows the dialog for an invalid criterion, and the run counts as out
  // of memory only if that dialog fails.
  const search::SearchOutcome outcome = result.search.outcome;
  // The found list never says stop: a stop is the progress window's want of memory.
  if (outcome == search::SearchOutcome::kStopped ||
      (outcome == search::SearchOutcome::kInvalidCriterion && !ShowInvalidCriterion())) {
    result.outOfMemory = true;
  }
  return result;
}

}  // namespace search_screens
