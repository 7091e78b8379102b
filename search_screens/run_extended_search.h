// A search with an extended criterion and its screens: the verse count as for any search, then
// the extended criterion window, then the selected books searched with the progress window.
#pragma once

#include "search/extended_criterion.h"
#include "search/found_list.h"
#include "search_screens/extended_dialog.h"
#include "search_screens/run_search.h"
#include "text/library.h"

namespace search_screens {

// Searches the selected books of the library into found. remembered is the criterion offered,
// replaced by one given; `criterion` gets it parsed (the results highlight its places), and
// `given` tells whether one was given. Its field terms look in the library's side data and in
// the values given (the reader's notes). RunResult as for RunSearch; an extended criterion is
// never invalid here, since the window answers a malformed one itself.
RunResult RunExtendedSearch(const text::Library& library, const text::BookSelection& selection,
                            search::FoundList& found, ExtendedChoice& remembered,
                            search::extended::Criterion& criterion, bool& given,
                            const search::extended::FieldValues& values,
                            const search::WithinSink::Listed* within = nullptr);
// Searches with a verse count (1 to 9) and a parsed criterion given, as a past search is run
// again: nothing is asked, the progress window is shown.
RunResult RunGivenExtendedSearch(const text::Library& library, const text::BookSelection& selection,
                                 search::FoundList& found, std::uint8_t verses,
                                 const search::extended::Criterion& criterion,
                                 const search::extended::FieldValues& values,
                                 const search::WithinSink::Listed* within = nullptr);

}  // namespace search_screens
