/*
 * Runs an extended search through the common SearchBooks, adding only the step that prepares each
 * BookReader for the criterion.
 */
#include "search/extended_search.h"

#include "search/book_reader.h"

namespace search {

SearchResult SearchExtended(LineSource& source, const BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n,
                            SearchSink& sink) {
  // The criterion is captured by reference and must stay alive until the search returns; n is
  // copied.
  return SearchBooks(source, selection, sink, [&criterion, n](BookReader& reader) {
    PrepareExtendedReader(reader, criterion, n);
  });
}

SearchResult SearchExtended(const Library& library, const BookSelection& selection,
                            const extended::Criterion& criterion, std::uint8_t n,
                            SearchSink& sink) {
  BookFiles files(library);
  return SearchExtended(files, selection, criterion, n, sink);
}

}  // namespace search
