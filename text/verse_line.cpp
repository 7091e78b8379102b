#include "text/verse_line.h"

namespace text {

std::string_view VerseReference(std::string_view line) {
  // The pair stands a few characters in, so a plain look beats a library search here.
  std::size_t pair = 0;
  while (pair + 1 < line.size() && (line[pair] != ' ' || line[pair + 1] != ' ')) ++pair;
  // A line without the pair, or with it right after the mark, gives an empty reference.
  return pair + 1 >= line.size() ? std::string_view() : line.substr(1, pair - 1);
}

}  // namespace text
