/*
 * Turns one source verse into book-file lines plus side data whose offsets point into the text
 * those lines give when read back. The text is converted to code page 437, broken into lines, then
 * rejoined, and every span and note place is carried through the same steps. Wrapping can add or
 * drop blanks, so offsets are mapped by walking both texts together. A note is anchored to the
 * words it names when they stand in the verse, else to the word before it.
 */
#include "tools/import/written_verse.h"

#include <algorithm>
#include <limits>

#include "tools/import/book_file.h"

namespace importer {
namespace {

// Starts and lengths are stored in 16 bits, so nothing that ends past 65535 can be kept.
constexpr std::size_t kLargestPlace = std::numeric_limits<std::uint16_t>::max();

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Bytes from 128 up count as letters, so an accented letter does not split a word.
bool IsWordByte(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || b >= 128;
}

// Each place of `text` as a place of `readBack`, which is `text` with blanks put in where a
// word longer than a line was cut, and blanks left out at line ends.
std::vector<std::size_t> PlacesInReadBack(std::string_view text, std::string_view readBack) {
  std::vector<std::size_t> to(text.size() + 1);
  std::size_t j = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Written again for the same i while j passes an inserted blank, and the last value stands:
    // with "abcd" read back as "ab cd", the place of c goes from 2 to 3.
    to[i] = std::min(j, readBack.size());
    if (j < readBack.size() && text[i] == readBack[j]) {
      ++i;
      ++j;
    } else if (j < readBack.size() && readBack[j] == ' ') {
      ++j;
    } else {
      ++i;
    }
  }
  to[text.size()] = readBack.size();
  return to;
}

// Where the words `words` stand whole in `text`, or npos.
std::size_t WholeWordsAt(std::string_view text, std::string_view words) {
  if (words.empty()) return std::string_view::npos;
  // Goes on one byte after a failed match: "art" in "heart art" is refused at 2, inside a word,
  // and found at 6.
  for (std::size_t at = text.find(words); at != std::string_view::npos;
       at = text.find(words, at + 1)) {
    const std::size_t end = at + words.size();
    if ((at == 0 || !IsWordByte(text[at - 1])) && (end == text.size() || !IsWordByte(text[end]))) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The words a note says it is on, in the manner of the margin notes: "firmament: Heb.
// expansion", "chief...: or, overseer" (the words before the colon, cut at an ellipsis).
std::string_view LeadingCatchWords(std::string_view note) {
  const std::size_t colon = note.find(": ");
  // The blank after the colon is required, so a reference such as 3:16 does not end the catch
  // words.
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string_view words = note.substr(0, colon);
  if (const std::size_t dots = words.find("..."); dots != std::string_view::npos) {
    words = words.substr(0, dots);
  }
  return Trimmed(words);
}

// The word that ends at or before `place`, passing back over blanks and punctuation.
void WordBefore(std::string_view text, std::size_t place, std::size_t& start, std::size_t& length) {
  std::size_t end = std::min(place, text.size());
  while (end > 0 && !IsWordByte(text[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && (IsWordByte(text[begin - 1]) || text[begin - 1] == '\'')) --begin;
  start = begin;
  length = end - begin;
}

}  // namespace

std::string ReadBack(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (i == 0) {
      // The first line's text begins after its first pair of blanks; without a pair it adds
      // nothing.
      const std::size_t pair = line.find("  ");
      line = pair == std::string_view::npos ? std::string_view() : line.substr(pair + 2);
    }
    const std::string_view piece = Trimmed(line);
    if (piece.empty()) continue;
    if (!text.empty()) text += ' ';
    text += piece;
  }
  return text;
}

WrittenVerse WriteVerse(std::string_view reference, const SourceVerse& verse, bool ascii,
                        Conversion& conversion, Conversion& sideConversion) {
  WrittenVerse written;
  const VerseMarkup& markup = verse.markup;
  std::vector<std::size_t> places;
  for (const VerseMarkup::Span& span : markup.spans) {
    places.push_back(span.start);
    places.push_back(span.end);
  }
  for (const VerseMarkup::Note& note : markup.notes) places.push_back(note.place);
  written.text = ToCodePage437(verse.text, ascii, conversion, &places);
  // A verse without words returns here with its side data empty, notes and headings included.
  if (written.text.empty()) return written;
  written.lines = VerseLines(reference, written.text);
  const std::string readBack = ReadBack(written.lines);
  const std::vector<std::size_t> to = PlacesInReadBack(written.text, readBack);
  for (std::size_t& place : places) place = to[std::min(place, written.text.size())];

  text::VerseSide& side = written.side;
  // Walks places in the order they were filled, two per span and then one per note, so it must
  // advance even for a span that is dropped.
  std::size_t i = 0;
  for (const VerseMarkup::Span& span : markup.spans) {
    std::size_t start = places[i], end = places[i + 1];
    i += 2;
    while (start < end && readBack[start] == ' ') ++start;
    while (end > start && readBack[end - 1] == ' ') --end;
    if (start == end || end > kLargestPlace) continue;
    side.spans.push_back(
        {span.kind, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start)});
  }
  std::stable_sort(
      side.spans.begin(), side.spans.end(),
      [](const text::TextSpan& a, const text::TextSpan& b) { return a.start < b.start; });
  for (const VerseMarkup::Note& note : markup.notes) {
    text::VerseNote kept{note.kind, ToCodePage437(note.text, ascii, sideConversion), 0, 0};
    const std::string said = ToCodePage437(note.catchWord, ascii, sideConversion);
    const std::string_view words = said.empty() ? LeadingCatchWords(kept.text) : Trimmed(said);
    std::size_t start = WholeWordsAt(readBack, words), length = words.size();
    // Only the length tells whether an anchor was found; at 0 the note is still kept, with anchor
    // 0, 0.
    if (start == std::string_view::npos) WordBefore(readBack, places[i], start, length);
    ++i;
    if (length > 0 && start + length <= kLargestPlace) {
      kept.anchorStart = static_cast<std::uint16_t>(start);
      kept.anchorLength = static_cast<std::uint16_t>(length);
    }
    side.notes.push_back(std::move(kept));
  }
  for (const std::string& heading : markup.headings) {
    side.headings.push_back(ToCodePage437(heading, ascii, sideConversion));
  }
  return written;
}

}  // namespace importer
