// The last searches of the searcher, kept in veradyne.history beside the settings file (found
// by the same rule), never in the settings record: one search a line, the oldest first, at most
// kHistoryCap of them, the file replaced whole at each search. A line holds, a tab between:
// the language ("plain", "extended", or "extended-case" when the case of letters counted), the
// verse count, the number of references found, the books ("GEN-DEU,MAT"), the data path and
// the criterion, in code page 437 as the settings hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/book_table.h"

namespace settings {

inline constexpr std::size_t kHistoryCap = 200;

struct PastSearch {
  bool extended = false;
  bool exactCase = false;  // extended only
  std::uint8_t verses = 1;
  std::uint32_t found = 0;
  text::BookSelection books{};
  std::string dataPath;
  std::string criterion;
  bool operator==(const PastSearch& other) const;
};

// veradyne.history for the settings file `settingsName`, as this user reads and writes it.
std::string HistoryFileName(const std::string& settingsName);

// The books as a list that -b takes: runs of the catalogue as ranges ("GEN-DEU,RTH,MAT-JOH"),
// "none" for no book.
std::string BooksText(const text::BookSelection& books);

// A search as its line, and back; nothing for a line that is no search, with what is wrong in
// problem.
std::string FormatPastSearch(const PastSearch& search);
std::optional<PastSearch> ParsePastSearch(std::string_view line, std::string& problem);

struct History {
  std::vector<PastSearch> searches;   // the oldest first
  std::vector<std::string> problems;  // a message for each damaged line
};
History ReadHistory(const std::string& fileName);
// Replaces the file with the searches, the newest kHistoryCap of them; the DOS error code of
// the first step that failed, or 0.
int WriteHistory(const std::string& fileName, const std::vector<PastSearch>& searches);
// Adds a search after those of the file, as WriteHistory keeps them; the damaged lines read
// are left out, and said in problems.
int RecordSearch(const std::string& fileName, const PastSearch& search,
                 std::vector<std::string>& problems);

}  // namespace settings
