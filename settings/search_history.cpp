/*
 * Keeps past searches, oldest first, one a line of six tab-separated fields. FormatPastSearch and
 * ParsePastSearch are the two directions of that format and must change together; the books go out
 * through BooksText and come back through SelectNamedBooks. RecordSearch is the whole round: it
 * reads the file, adds the search at the end and writes everything again, with WriteHistory
 * dropping the oldest beyond the cap. Because the file is replaced, a line that could not be read
 * is not carried over, and its message goes to the caller.
 */
#include "settings/search_history.h"

#include <algorithm>
#include <charconv>

#include "settings/line_file.h"
#include "text/reference.h"

namespace settings {
namespace {

constexpr std::string_view kPlain = "plain";
constexpr std::string_view kExtended = "extended";
constexpr std::string_view kExtendedCase = "extended-case";
constexpr int kFields = 6;

// The type of value sets the range: a number too large for it is refused, as are an empty text and
// digits followed by anything else.
template <typename Number>
bool TakeNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

// The book flags are an array, so they are compared element by element.
bool PastSearch::operator==(const PastSearch& other) const {
  return extended == other.extended && exactCase == other.exactCase && verses == other.verses &&
         found == other.found &&
         std::equal(std::begin(books.flag), std::end(books.flag), std::begin(other.books.flag)) &&
         dataPath == other.dataPath && criterion == other.criterion;
}

std::string HistoryFileName(const std::string& settingsName) {
  return OwnFileName(BesideSettings(settingsName, ".history"));
}

std::string BooksText(const text::BookSelection& books) {
  const text::BookTable& catalogue = text::BookCatalogue();
  std::string text;
  // Books count from 1 and flags from 0, so flag[last] belongs to the book after last. With books
  // 1 to 5 and 19 chosen, last moves from 1 to 5 and stops as flag[5] is 0, giving "GEN-DEU,PSA".
  for (int book = 1; book <= text::kBooks;) {
    if (books.flag[book - 1] == 0) {
      ++book;
      continue;
    }
    int last = book;
    while (last < text::kBooks && books.flag[last] != 0) ++last;
    if (!text.empty()) text += ',';
    text += catalogue[book].Code.str();
    if (last > book) text += "-" + catalogue[last].Code.str();
    book = last + 1;
  }
  // A word for no books keeps the field from being empty; ParsePastSearch knows it and does not
  // look it up as a book.
  return text.empty() ? "none" : text;
}

std::string FormatPastSearch(const PastSearch& search) {
  // exactCase is written only for an extended search; on a plain one it is lost when the line is
  // read back.
  const std::string_view language = !search.extended   ? kPlain
                                    : search.exactCase ? kExtendedCase
                                                       : kExtended;
  std::string line(language);
  // The criterion goes last because it may hold tabs: the parser splits at the first five and
  // leaves the rest alone.
  line += '\t' + std::to_string(search.verses) + '\t' + std::to_string(search.found) + '\t' +
          BooksText(search.books) + '\t' + search.dataPath + '\t' + search.criterion;
  return line;
}

std::optional<PastSearch> ParsePastSearch(std::string_view line, std::string& problem) {
  std::string_view fields[kFields];
  std::string_view rest = line;
  for (int i = 0; i < kFields - 1; ++i) {
    const std::size_t tab = rest.find('\t');
    if (tab == std::string_view::npos) {
      problem = "not the " + std::to_string(kFields) + " fields of a search";
      return std::nullopt;
    }
    fields[i] = rest.substr(0, tab);
    rest = rest.substr(tab + 1);
  }
  fields[kFields - 1] = rest;  // the criterion, whatever it holds
  PastSearch search;
  if (fields[0] == kExtended || fields[0] == kExtendedCase) {
    search.extended = true;
    // Set only beside extended, so a parsed search is never plain with exact case.
    search.exactCase = fields[0] == kExtendedCase;
  } else if (fields[0] != kPlain) {
    problem = "'" + std::string(fields[0]) + "' is none of plain, extended and extended-case";
    return std::nullopt;
  }
  unsigned verses = 0;
  if (!TakeNumber(fields[1], verses) || verses < 1 || verses > 9) {
    problem = "the verse count '" + std::string(fields[1]) + "' is not 1 to 9";
    return std::nullopt;
  }
  search.verses = static_cast<std::uint8_t>(verses);
  if (!TakeNumber(fields[2], search.found)) {
    problem = "the count '" + std::string(fields[2]) + "' is no number";
    return std::nullopt;
  }
  std::string why;
  // For "none" the selection stays as PastSearch starts it.
  if (fields[3] != "none" && !text::SelectNamedBooks(fields[3], search.books, why)) {
    problem = why;
    return std::nullopt;
  }
  // Both must be present; when both are empty the message names the data path.
  if (fields[4].empty() || fields[5].empty()) {
    problem = fields[4].empty() ? "no data path" : "no criterion";
    return std::nullopt;
  }
  search.dataPath = fields[4];
  search.criterion = fields[5];
  return search;
}

History ReadHistory(const std::string& fileName) {
  History history;
  ReadLines read = ReadLineFile(fileName, [&history](std::string_view line) {
    std::string problem;
    if (std::optional<PastSearch> search = ParsePastSearch(line, problem)) {
      history.searches.push_back(std::move(*search));
    }
    return problem;
  });
  history.problems = std::move(read.problems);
  return history;
}

int WriteHistory(const std::string& fileName, const std::vector<PastSearch>& searches) {
  std::vector<std::string> lines;
  // Skips the oldest: two searches over the cap make first 2. The test before the subtraction
  // matters, as a shorter history would wrap round to a huge unsigned number.
  const std::size_t first = searches.size() > kHistoryCap ? searches.size() - kHistoryCap : 0;
  for (std::size_t i = first; i < searches.size(); ++i) {
    lines.push_back(FormatPastSearch(searches[i]));
  }
  return ReplaceLineFile(fileName, lines);
}

int RecordSearch(const std::string& fileName, const PastSearch& search,
                 std::vector<std::string>& problems) {
  // The problems are those of the reading; what the writing met is in the returned code. A search
  // equal to an earlier one is added again, not merged.
  History history = ReadHistory(fileName);
  problems = std::move(history.problems);
  history.searches.push_back(search);
  return WriteHistory(fileName, history.searches);
}

}  // namespace settings
