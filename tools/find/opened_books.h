// The selected books of the translation about to be searched, every one opened before its search
// begins: a book that cannot be read is known before anything of the translation is printed,
// each file is opened once, and each is closed as soon as it is read, so that only one
// translation's books are ever open. Each book is read by one thread, through a source of its
// own that takes the book's file from here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"
#include "search/line_source.h"
#include "text/book_table.h"
#include "text/library.h"

namespace find {

class OpenedBooks {
 public:
  OpenedBooks(const text::Library& library, const text::BookSelection& selection);
  ~OpenedBooks();
  OpenedBooks(const OpenedBooks&) = delete;
  OpenedBooks& operator=(const OpenedBooks&) = delete;

  // The first selected book whose file did not open, or 0; its DOS error code.
  int FirstUnopened() const { return firstUnopened_; }
  int OpenError() const { return openError_; }
  // The bytes of the books opened.
  std::uint64_t Bytes() const { return bytes_; }

  // One thread's reading of the books.
  class Source final : public search::BookBytes {
   public:
    explicit Source(OpenedBooks& books) : books_(books) {}
    int Open(int book) override;
    int Read(char* into, std::size_t room, std::size_t& got) override;
    void Close() override;
    int StampOpenBook(platform::FileStamp& stamp) override;
    int ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) override;

   private:
    platform::File& File() { return books_.files_[book_ - 1]; }
    OpenedBooks& books_;
    int book_ = 0;
  };

 private:
  platform::File files_[text::kBooks];
  bool open_[text::kBooks] = {};
  int firstUnopened_ = 0;
  int openError_ = platform::kOk;
  std::uint64_t bytes_ = 0;
};

}  // namespace find
