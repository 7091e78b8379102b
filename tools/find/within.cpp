/*
 * Keeps a verse list split by book, so that a lookup scans one book's spans and a book without any
 * can be dropped from a search.
 */
#include "tools/find/within.h"

#include <algorithm>

#include "text/side_data.h"

namespace find {

VerseList::VerseList(const std::vector<text::VerseSpan>& spans) : byBook_(text::kBooks) {
  for (const text::VerseSpan& span : spans) {
    // A span with another book number is left out, as it would index outside byBook_.
    if (span.book >= 1 && span.book <= text::kBooks) {
      byBook_[static_cast<std::size_t>(span.book - 1)].push_back(span);
    }
  }
}

bool VerseList::Holds(int book, std::string_view reference) const {
  text::VerseKey key;
  // The book comes from the argument alone; the reference gives only chapter and verse.
  if (book < 1 || book > text::kBooks || !text::KeyOfReference(reference, key)) return false;
  const std::vector<text::VerseSpan>& spans = byBook_[static_cast<std::size_t>(book - 1)];
  return std::any_of(spans.begin(), spans.end(), [&key](const text::VerseSpan& span) {
    return span.Holds(static_cast<std::uint32_t>(key.chapter),
                      static_cast<std::uint32_t>(key.verse));
  });
}

void VerseList::LimitBooks(text::BookSelection& selection) const {
  for (int book = 1; book <= text::kBooks; ++book) {
    if (byBook_[static_cast<std::size_t>(book - 1)].empty()) {
      // Flags are only cleared here, so a book already left out stays out.
      selection.flag[book - 1] = 0;
    }
  }
}

}  // namespace find
