// What the search's fuzz targets take from their input alike: a criterion, and up to three book
// files written into the private directory.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "search/plain_search.h"
#include "text/book_table.h"
#include "text/library.h"

namespace fuzz {

// One of `criteria` by the next byte, or past them the input's own up to a line end (at most 60
// bytes), without its outer blanks; empty when nothing is left.
inline std::string TakeCriterion(Input& input, std::span<const char* const> criteria) {
  const std::uint8_t choice = input.Byte();
  std::string criterion =
      choice < criteria.size() ? criteria[choice] : std::string(input.Until('\n').substr(0, 60));
  while (!criterion.empty() && criterion.back() == ' ') criterion.pop_back();
  while (!criterion.empty() && criterion.front() == ' ') criterion.erase(0, 1);
  return criterion;
}

// Books 1 to 3 of the private directory, selected, and their lines as the plain search reads
// them.
struct Books {
  text::Library library;
  text::BookSelection selection;
  std::vector<std::vector<std::string>> lines;
};

// The rest of the input cut into the three books at the places its next two bytes name.
inline Books TakeBooks(Input& input) {
  const std::uint8_t cut1 = input.Byte();
  const std::uint8_t cut2 = input.Byte();
  const std::string_view bytes = input.Rest();
  const std::size_t first = bytes.size() * cut1 / 256;
  const std::size_t second = first + (bytes.size() - first) * cut2 / 256;
  const std::string_view parts[] = {bytes.substr(0, first), bytes.substr(first, second - first),
                                    bytes.substr(second)};
  Books books{text::Library((PrivateDirectory() / "").string()), {}, {}};
  for (int b = 1; b <= 3; ++b) {
    const std::string path = books.library.FileOf(b);
    WriteFile(path, parts[b - 1]);
    books.selection.flag[b - 1] = 1;
    books.lines.push_back(search::plain::ReadLines(path));
  }
  return books;
}

}  // namespace fuzz
