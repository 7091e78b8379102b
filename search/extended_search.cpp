/*
 * Runs an extended criterion through the shared book search. SearchBooks walks the selection and
 * passes each BookReader to the callback, where PrepareExtendedReader sets it up with the
 * criterion, the verse count, the plan and the field values. The overload over a library wraps it
 * in BookFiles and forwards, so both forms search alike.
 */
#include "search/extended_search.h"

#include "search/book_reader.h"

namespace search {

SearchResult SearchExtended(LineSource& source, const text::BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n,
                            const SearchPlan& plan, SearchSink& sink,
                            const extended::FieldValues* fieldValues) {
  return SearchBooks(source, selection, sink,
                     [&criterion, n, &plan, fieldValues](BookReader& reader) {
                       PrepareExtendedReader(reader, criterion, n, plan, fieldValues);
                     });
}

SearchResult SearchExtended(const text::Library& library, const text::BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n,
                            const SearchPlan& plan, SearchSink& sink,
                            const extended::FieldValues* fieldValues) {
  BookFiles files(library);
  return SearchExtended(files, selection, criterion, n, plan, sink, fieldValues);
}

}  // namespace search
