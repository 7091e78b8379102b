/*
 * Makes the pieces of a stored book file. An OSIS id gives a 1-based book number, that number
 * gives a reference with the catalogue's code, and the reference opens the first of a verse's
 * wrapped lines.
 */
#include "tools/import/book_file.h"

#include "platform/ascii.h"
#include "text/book_table.h"

namespace importer {
namespace {

// OSIS book ids of the catalogue rows, in catalogue order.
constexpr std::string_view kOsisIds[text::kBooks] = {
    "Gen",   "Exod", "Lev",  "Num",  "Deut", "Josh", "Judg",  "Ruth",   "1Sam",   "2Sam",  "1Kgs",
    "2Kgs",  "1Chr", "2Chr", "Ezra", "Neh",  "Esth", "Job",   "Ps",     "Prov",   "Eccl",  "Song",
    "Isa",   "Jer",  "Lam",  "Ezek", "Dan",  "Hos",  "Joel",  "Amos",   "Obad",   "Jonah", "Mic",
    "Nah",   "Hab",  "Zeph", "Hag",  "Zech", "Mal",  "Matt",  "Mark",   "Luke",   "John",  "Acts",
    "Rom",   "1Cor", "2Cor", "Gal",  "Eph",  "Phil", "Col",   "1Thess", "2Thess", "1Tim",  "2Tim",
    "Titus", "Phlm", "Heb",  "Jas",  "1Pet", "2Pet", "1John", "2John",  "3John",  "Jude",  "Rev"};

}  // namespace

int BookNumberOfOsisId(std::string_view osisId) {
  for (int i = 0; i < text::kBooks; ++i) {
    if (platform::SameIgnoringCase(kOsisIds[i], osisId)) return i + 1;
  }
  return 0;
}

// The book is not range-checked here, so the 0 of an unknown id must be dealt with before the
// call.
std::string VerseReference(int book, int chapter, int verse) {
  return text::BookCatalogue()[book].Code.str() + " " + std::to_string(chapter) + ":" +
         std::to_string(verse);
}

std::vector<std::string> VerseLines(std::string_view reference, std::string_view text) {
  std::vector<std::string> lines;
  std::string line(1, text::VerseMark);
  line.append(reference).append("  ");
  // The reference already ends in two spaces, so the first word takes no gap.
  bool lineHasWord = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, end - at);
    at = end + 1;
    // A run of spaces gives empty words; skipping them leaves a single gap.
    if (word.empty()) continue;
    const std::size_t gap = lineHasWord ? 1 : 0;
    if (line.size() + gap + word.size() <= kLineWidth) {
      line.append(gap, ' ').append(word);
      lineHasWord = true;
      continue;
    }
    if (word.size() <= kLineWidth) {
      // This can leave the reference on a line alone: 70 letters do not fit after the 10
      // characters that "GEN 1:1" opens with.
      lines.push_back(line);
      line.assign(word);
      lineHasWord = true;
      continue;
    }
    // A word longer than a line is cut: it fills what is left of this line and the next ones.
    if (line.size() + gap < kLineWidth) {
      // After the mark, "GEN 1:1", two spaces and "x", 11 characters in all, the room is 79 - 11 -
      // 1 = 67.
      const std::size_t room = kLineWidth - line.size() - gap;
      line.append(gap, ' ').append(word.substr(0, room));
      word.remove_prefix(room);
    }
    lines.push_back(line);
    // A rest of exactly 79 characters stays in word, so the line carried on is never empty.
    while (word.size() > kLineWidth) {
      lines.emplace_back(word.substr(0, kLineWidth));
      word.remove_prefix(kLineWidth);
    }
    line.assign(word);
    lineHasWord = true;
  }
  // A text without words still gives one line, the reference's.
  lines.push_back(line);
  return lines;
}

}  // namespace importer
