// The 66 books of the Bible in canonical order, each with its three-letter code and title.
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace search {

inline constexpr int kBooks = 66;

struct BookEntry {
  ShortString<79> FileName;  // the code in the catalogue; the full path once built
  ShortString<30> Title;
};

// Rows 1 to 66 are row[0] to row[65].
struct BookTable {
  BookEntry row[kBooks];
  BookEntry& operator[](int number) { return row[number - 1]; }  // 1-based
  const BookEntry& operator[](int number) const { return row[number - 1]; }
};

// One flag byte per book: 0 not selected, any other value selected.
struct BookSelection {
  std::uint8_t flag[kBooks] = {};
};

// The constant catalogue: codes in FileName, titles as shown.
const BookTable& BookCatalogue();

}  // namespace search
