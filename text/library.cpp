#include "text/library.h"

namespace text {

Library::Library(std::string_view dataPath) {
  dataPath_.Assign(dataPath);
  for (int book = 1; book <= kBooks; ++book) {
    String255 name(dataPath_.view());
    name.Append(BookCatalogue()[book].Code.view());
    name.Append(".TXT");
    files_[book - 1].Assign(name.view());
  }
}

int Library::BookNamedBy(std::string_view reference) const {
  const std::string_view code = reference.substr(0, 3);
  // Book 66 is not compared: whatever names none of the others is the last book.
  for (int book = 1; book < kBooks; ++book) {
    if (BookCatalogue()[book].Code.view() == code) return book;
  }
  return kBooks;
}

}  // namespace text
