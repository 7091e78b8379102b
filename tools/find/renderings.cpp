/*
 * Counts the words that a Strong's number is attached to over a library's books. Each book is read
 * whole and cut into lines, the tag walker calls back with a tag and the line's shown text, and
 * the word ending at a matching tag is counted in one map shared by the books. The map is then
 * ordered by count and printed. A book that cannot be read adds nothing to the counts and raises
 * no error.
 */
#include "tools/find/renderings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/files.h"
#include "platform/locale_text.h"
#include "search/extended_criterion.h"
#include "text/book_table.h"
#include "text/lexicon.h"
#include "text/strongs_tags.h"
#include "tools/find/find.h"

namespace find {
namespace {

// The book file's bytes; empty when it cannot be read.
std::string BookText(const std::string& name) {
  platform::File file;
  std::string text;
  if (platform::OpenFile(file, name, platform::OpenMode::kRead) != platform::kOk) return text;
  std::uint32_t size = 0;
  std::size_t got = 0;
  if (platform::FileSize(file, size) == platform::kOk) {
    text.resize(size);
    if (platform::ReadBytes(file, text.data(), size, got) != platform::kOk) got = 0;
    // Cuts the buffer to the bytes that arrived, so a short read leaves no zero padding and a
    // failed one gives an empty text.
    text.resize(got);
  }
  platform::CloseFile(file);
  return text;
}

// The word that ends at `end` of the text shown: its run of non-blanks, without the marks
// around its letters, in small letters.
std::string WordBefore(std::string_view shown, std::size_t end) {
  // For "the Word," with end 9, start goes back to 4, end drops to 8 before the comma, and the
  // result is "word". A run without letters shrinks to an empty word, which the caller skips.
  std::size_t start = end;
  while (start > 0 && shown[start - 1] != ' ') --start;
  while (start < end && !search::extended::IsLetter(shown[start])) ++start;
  while (end > start && !search::extended::IsLetter(shown[end - 1])) --end;
  std::string word(shown.substr(start, end - start));
  for (char& c : word) c = platform::LowerChar(c);
  return word;
}

}  // namespace

int WriteRenderings(const std::string& number, const text::Library& library, OutputStream& out,
                    OutputStream& error) {
  const std::optional<std::string> wanted = text::NormalStrongsNumber(number);
  if (!wanted) {
    error.Append("veradyne-find: '" + number + "' is no Strong's number (G25, H430)\n");
    return kError;
  }
  std::map<std::string, int> counts;
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string text = BookText(library.FileOf(book));
    for (std::size_t from = 0; from < text.size();) {
      // A last line without a line end stops at the text's size. In a CR LF pair the LF begins an
      // empty line, which does no harm.
      const std::size_t end = std::min(text.find_first_of("\r\n", from), text.size());
      text::WalkStrongsTags(std::string_view(text).substr(from, end - from), false,
                            [&](const text::StrongsTag& tag, std::string_view shown) {
                              if (tag.number() != *wanted) return;
                              const std::string word = WordBefore(shown, tag.wordEnd);
                              if (!word.empty()) ++counts[word];
                            });
      from = end + 1;
    }
  }
  std::vector<std::pair<std::string, int>> sorted(counts.begin(), counts.end());
  // The map hands the words over in byte order, and the stable sort keeps that order among equal
  // counts.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [word, count] : sorted) {
    out.Append(platform::Cp437ToLocale(word, platform::LocaleCharset()) + "\t" +
               std::to_string(count) + "\n");
  }
  return sorted.empty() ? kNothingFound : kFound;
}

}  // namespace find
