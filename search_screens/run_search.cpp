#include "search_screens/run_search.h"

#include "memory/blocks.h"
#include "search/search_run.h"
#include "search_screens/search_dialogs.h"

namespace search_screens {

void RunSearch(search::BookTable& table, search::FoundList& found) {
  if (memory::LargestFreeBlock() < search::kRunMemory) return;
  found = memory::kNil;
  std::uint8_t count = 0;
  AskVerseCount(count);
  search::VerseCount() = count;
  String255 criterion;
  if (count != 0) AskCriterion(criterion);
  if (count == 0 || criterion.empty()) return;
  if (search::SearchCriterion(table, criterion, count, found, true) ==
      search::SearchOutcome::kInvalidCriterion) {
    ShowInvalidCriterion();
  }
}

}  // namespace search_screens
