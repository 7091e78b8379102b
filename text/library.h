// Where one translation's book files are: book k's file is the data path, the book's code and
// ".TXT". A value: two libraries can stand side by side, each with its own path.
#pragma once

#include <string_view>

#include "base/short_string.h"
#include "text/book_table.h"

namespace text {

class Library {
 public:
  // The current directory: every file is the bare code and ".TXT".
  Library() : Library(std::string_view()) {}
  // The path is taken as it stands: no separator added, no letter case changed.
  explicit Library(std::string_view dataPath);

  std::string_view DataPath() const { return dataPath_.view(); }
  // The full name of book k's file (1 to 66), at most 79 characters: a data path of more than
  // 72 characters cuts every name short.
  const ShortString<79>& FileOf(int book) const { return files_[book - 1]; }
  // The book (1 to 66) whose code the reference begins with: the first of books 1 to 65 whose
  // code equals the reference's first three characters exactly, else book 66.
  int BookNamedBy(std::string_view reference) const;

 private:
  String255 dataPath_;
  ShortString<79> files_[kBooks];
};

}  // namespace text
