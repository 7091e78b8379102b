// The selected books' files, every one opened before the search begins: a book that cannot be
// read is known before anything is printed, and each file is opened once. Each book is read by
// one thread: the sources Another gives share the files, each with its own book.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files.h"
#include "search/line_source.h"
#include "text/book_table.h"
#include "text/library.h"

namespace find {

class OpenedBooks final : public search::LineSource {
 public:
  OpenedBooks(const text::Library& library, const text::BookSelection& selection);
  ~OpenedBooks();
  OpenedBooks(const OpenedBooks&) = delete;
  OpenedBooks& operator=(const OpenedBooks&) = delete;

  // The first selected book whose file did not open, or 0; its DOS error code.
  int FirstUnopened() const { return firstUnopened_; }
  int OpenError() const { return openError_; }

  std::unique_ptr<search::LineSource> Another() override;
  int Open(int book) override;
  int Read(char* into, std::size_t room, std::size_t& got) override;
  void Close() override;
  int StampOpenBook(platform::FileStamp& stamp) override;
  int ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) override;

 private:
  platform::File files_[text::kBooks];
  bool open_[text::kBooks] = {};
  class Reading;
  int current_ = 0;
  int firstUnopened_ = 0;
  int openError_ = platform::kOk;
};

}  // namespace find
