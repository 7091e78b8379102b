/*
 * Answers two questions about a match by running the search's own machinery again. CompletingVerse
 * rereads a book with a private reader and window until a sink meets the wanted reference.
 * ForEachFoundPlace joins the given lines into one window text, lets the matcher find places in
 * it, and maps each place back to columns of the lines it covers.
 */
#include "search/found_places.h"

#include <algorithm>
#include <memory>

#include "search/book_reader.h"
#include "search/line_source.h"
#include "search/search_run.h"
#include "search/search_sink.h"
#include "search/verse_window.h"
#include "text/verse_line.h"

namespace search {

namespace {

// Takes the book's matches up to the one that records the reference, and keeps its completing
// verse.
class CompletingSink final : public SearchSink {
 public:
  // Only a view is kept, so the reference's characters must outlive the sink.
  explicit CompletingSink(std::string_view reference) : reference_(reference) {}
  MatchTaken WindowMatched(const Match& match, const MatchLines& /*lines*/) override {
    // Other matches are reported as taken, so the search carries on past them as it would when
    // filling a list.
    if (match.reference.view() != reference_) return MatchTaken::kTaken;
    completing = match.completing;
    return MatchTaken::kStop;
  }
  ShortString<11> completing;

 private:
  std::string_view reference_;
};

}  // namespace

ShortString<11> CompletingVerse(const text::Library& library, int book,
                                const extended::Criterion& criterion, std::uint8_t n,
                                std::string_view reference, const extended::FieldValues* values) {
  BookFiles files(library);
  const std::unique_ptr<BookReader> reader = NewBookReader();
  const auto window = std::make_unique<VerseWindow>();
  CompletingSink sink(reference);
  SearchBook(
      book, files, *reader,
      [&](BookReader& prepared) {
        PrepareExtendedReader(prepared, criterion, n, SearchPlan(), values);
      },
      *window, sink);
  // Still empty if no match recorded the reference.
  return sink.completing;
}

void ForEachFoundPlace(
    const extended::Criterion& criterion, std::span<const ReadLine> lines,
    const std::function<void(std::size_t line, std::size_t from, std::size_t to)>& mark,
    const extended::FieldValues* values) {
  const std::size_t count = std::min<std::size_t>(lines.size(), kWindowLines);
  // Zero switches off the field work below, whether values are absent or the criterion names no
  // field.
  const std::uint32_t wanted = values == nullptr ? 0 : criterion.fields;
  extended::FieldWindow fields;
  extended::StartFieldWindow(fields, wanted);
  // Per line: where its searched text begins in the line and in the window's text.
  std::size_t inLine[kWindowLines] = {};
  std::size_t inText[kWindowLines] = {};
  std::size_t length[kWindowLines] = {};
  const auto text = std::make_unique<extended::WindowText>();
  extended::StartWindowText(*text);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view line = lines[i].text.substr(0, text::kStoredLength);
    const std::string_view searched = extended::SearchedText(criterion, line, lines[i].verseStart);
    // An empty view need not point into the line, so its offset is set to 0 instead of being
    // subtracted.
    inLine[i] = searched.empty() ? 0 : static_cast<std::size_t>(searched.data() - line.data());
    // The offset is the text's length before this line is appended, so it must be taken, and
    // handed to AddFieldLine, ahead of AppendWindowLine.
    inText[i] = text->length;
    length[i] = searched.size();
    if (wanted != 0) {
      extended::AddFieldLine(fields, *values, wanted, line, lines[i].verseStart, text->length,
                             criterion.exactCase);
    }
    extended::AppendWindowLine(*text, criterion, line, lines[i].verseStart);
  }
  for (int t = 0; t < criterion.termCount; ++t) {
    const extended::Field field = criterion.terms[t].field;
    // Negated terms have nothing to show, and a texts field has no columns in these lines.
    if (extended::Negated(criterion, t) ||
        (field != extended::Field::kNone &&
         extended::InfoOf(field).shape == extended::FieldShape::kTexts)) {
      continue;
    }
    extended::ForEachPlace(
        criterion, t, text->view(),
        [&](extended::Span place) {
          for (std::size_t i = 0; i < count; ++i) {
            const std::size_t from = std::max(place.from, inText[i]);
            const std::size_t to = std::min(place.to, inText[i] + length[i]);
            if (from < to) mark(i, inLine[i] + from - inText[i], inLine[i] + to - inText[i]);
          }
          return true;
        },
        wanted != 0 ? &fields : nullptr);
  }
}

}  // namespace search
