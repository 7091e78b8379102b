// The 66 books of the Bible in canonical order, each with its three-letter code and title, and
// the selection of books to search. Where a book's file is, is the library's answer.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"

namespace text {

inline constexpr int kBooks = 66;

struct BookEntry {
  ShortString<3> Code;  // "GEN", "SA1": the file's name before ".TXT"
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
  bool Selected(int book) const { return flag[book - 1] != 0; }  // 1-based
};

// The constant catalogue.
const BookTable& BookCatalogue();
// The book (1 to 66) whose code is exactly code; 0 for none.
int BookWithCode(std::string_view code);

}  // namespace text
