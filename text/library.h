// Where one translation's book files are: book k's file is the data path, the book's code and
// ".TXT". A value: two libraries can stand side by side, each with its own path.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "text/book_table.h"

namespace text {

// The one rule of a book file's name: the data path as it stands (no separator added, no letter
// case changed), the book's code (1 to 66) and ".TXT"; whole, however long the path.
std::string BookFileName(std::string_view dataPath, int book);

// The longest data path whose book names the book table holds whole: 79 characters less a code
// and ".TXT". The searcher's path field and D take no longer one.
inline constexpr std::size_t kLongestTableDataPath = 79 - 7;

class Library {
 public:
  // The current directory: every file is the bare code and ".TXT".
  Library() : Library(std::string_view()) {}
  // The path is taken as it stands, at any length.
  explicit Library(std::string_view dataPath);

  std::string_view DataPath() const { return dataPath_; }
  // The full name of book k's file (1 to 66), BookFileName's.
  const std::string& FileOf(int book) const { return files_[static_cast<std::size_t>(book - 1)]; }
  // The name as the book selection and the viewer command line hold it: at most 79
  // characters, so a data path longer than kLongestTableDataPath cuts every name short.
  ShortString<79> TableFileOf(int book) const { return ShortString<79>(FileOf(book)); }
  // The book (1 to 66) whose code the reference begins with: the first of books 1 to 65 whose
  // code equals the reference's first three characters exactly, else book 66.
  int BookNamedBy(std::string_view reference) const;
  // Whether the two are one translation: data paths that name the same folder (SameFolder).
  bool SameBooksAs(const Library& other) const;

 private:
  std::string dataPath_;
  std::array<std::string, kBooks> files_;
};

// The one rule of whether two data paths name the same folder: each made absolute (against the
// current directory) and normal, with its last separator, as the files layer finds it; "./kjv"
// and "/home/ann/kjv/" are one folder when the first is read in /home/ann. Two keys that differ
// still name one folder when both lead to it (in other capitals, or through a link).
std::string FolderKey(std::string_view dataPath);
bool SameFolder(std::string_view a, std::string_view b);

}  // namespace text
