/*
 * Runs an extended search from its questions to its found list. The asking entry checks memory,
 * gets the verse count and the parsed criterion, and passes them to the entry that takes both as
 * given. That one chains the sinks, found list first and progress window outermost, gathers the
 * values for field terms and searches.
 */
#include "search_screens/run_extended_search.h"

#include <memory>
#include <string>

#include "memory/blocks.h"
#include "search/extended_search.h"
#include "search/found_list_sink.h"
#include "search/text_words.h"
#include "search/topic_field.h"
#include "search_screens/progress_window.h"
#include "search_screens/search_dialogs.h"

namespace search_screens {
namespace {

// The values given and what the library's side data holds of the criterion's fields; a side
// data file that is missing or damaged gives nothing, as in T.
std::unique_ptr<const search::extended::FieldValues> WithSideData(
    const text::Library& library, const search::extended::Criterion& criterion,
    const search::extended::FieldValues& given) {
  // The fields are a set of bits; with none set no file is opened and the search gets null.
  if (criterion.fields == 0) return nullptr;
  auto values = std::make_unique<search::extended::FieldValues>(given);
  std::string problem;
  const std::unique_ptr<text::SideData> data =
      text::SideData::Open(text::SideDataFile(library.DataPath()), problem);
  // Whatever a failed read has added is dropped by going back to the values given.
  if (data != nullptr &&
      !search::extended::AddSideData(*data, criterion.fields, *values, problem)) {
    *values = given;
  }
  // Topics beside the translation that cannot be read give none, as damaged side data does.
  if ((criterion.fields & 1u << static_cast<unsigned>(search::extended::Field::kTopic)) != 0) {
    // Tried on a second copy, so a failure here keeps what the side data gave.
    search::extended::FieldValues withTopics = *values;
    if (search::extended::AddTopicsOf(library.DataPath(), withTopics, problem)) {
      *values = std::move(withTopics);
    }
  }
  return values;
}

}  // namespace

RunResult RunExtendedSearch(const text::Library& library, const text::BookSelection& selection,
                            search::FoundList& found, ExtendedChoice& remembered,
                            search::extended::Criterion& criterion, bool& given,
                            const search::extended::FieldValues& values,
                            const search::WithinSink::Listed* within) {
  RunResult result;
  given = false;
  // Checked before `found` is emptied, so a refused run leaves the caller's list head as it was.
  if (memory::LargestFreeBlock() < search::kRunMemory) {
    result.refused = true;
    return result;
  }
  found = memory::kNil;
  const search::extended::FormsOf forms = search::FormsIn(library);
  // A verse count of 0 skips the second question and still counts as asked; false stands for a
  // dialog that had no memory.
  const bool asked =
      AskVerseCount(result.verseCount) &&
      (result.verseCount == 0 || AskExtendedCriterion(remembered, criterion, given, &forms));
  if (!asked) {
    result.outOfMemory = true;
    return result;
  }
  if (result.verseCount == 0 || !given) return result;
  return RunGivenExtendedSearch(library, selection, found, result.verseCount, criterion, values,
                                within);
}

RunResult RunGivenExtendedSearch(const text::Library& library, const text::BookSelection& selection,
                                 search::FoundList& found, std::uint8_t verses,
                                 const search::extended::Criterion& criterion,
                                 const search::extended::FieldValues& values,
                                 const search::WithinSink::Listed* within) {
  RunResult result;
  found = memory::kNil;
  if (memory::LargestFreeBlock() < search::kRunMemory) {
    result.refused = true;
    return result;
  }
  result.verseCount = verses;
  result.searched = true;
  search::FoundListSink records(found);
  search::WithinSink listed(records, within != nullptr ? *within : search::WithinSink::Listed());
  // The cast gives both branches the type SearchSink&, so the window refers to the chosen sink
  // itself; without `within` the filter stays out of the chain.
  ProgressWindow progress(within != nullptr ? static_cast<search::SearchSink&>(listed) : records);
  // Held here until the search returns, since the search gets only a bare pointer.
  const std::unique_ptr<const search::extended::FieldValues> fields =
      WithSideData(library, criterion, values);
  result.search = search::SearchExtended(library, selection, criterion, verses,
                                         ProgressWindow::kPlan, progress, fields.get());
  // The found list never says stop: a stop is the progress window's want of memory.
  if (result.search.outcome == search::SearchOutcome::kStopped) result.outOfMemory = true;
  return result;
}

}  // namespace search_screens
