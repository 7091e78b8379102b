/*
 * Opens the selected books in order until one fails to open, and lets each Source read, stamp and
 * close them by book number. Both sides share the open_ flags: Close clears a book's flag, so the
 * destructor closes only the files that no Source has closed.
 */
#include "tools/find/opened_books.h"

namespace find {

OpenedBooks::OpenedBooks(const text::Library& library, const text::BookSelection& selection) {
  for (int book = 1; book <= text::kBooks && firstUnopened_ == 0; ++book) {
    if (!selection.Selected(book)) continue;
    const int opened =
        platform::OpenFile(files_[book - 1], library.FileOf(book), platform::OpenMode::kRead);
    open_[book - 1] = opened == platform::kOk;
    std::uint32_t size = 0;
    if (opened == platform::kOk && platform::FileSize(files_[book - 1], size) == platform::kOk) {
      bytes_ += size;
    }
    if (opened != platform::kOk) {
      firstUnopened_ = book;
      openError_ = opened;
    }
  }
}

OpenedBooks::~OpenedBooks() {
  for (int book = 1; book <= text::kBooks; ++book) {
    if (open_[book - 1]) platform::CloseFile(files_[book - 1]);
  }
}

// Opens no file. A book that was never opened here, or was closed already, gives kFileNotFound, so
// each book is read through once.
int OpenedBooks::Source::Open(int book) {
  book_ = book;
  return books_.open_[book - 1] ? platform::kOk : platform::kFileNotFound;
}

int OpenedBooks::Source::Read(char* into, std::size_t room, std::size_t& got) {
  return platform::ReadBytes(File(), into, room, got);
}

void OpenedBooks::Source::Close() {
  platform::CloseFile(File());
  books_.open_[book_ - 1] = false;
}

int OpenedBooks::Source::StampOpenBook(platform::FileStamp& stamp) {
  return platform::StampOf(File(), stamp);
}

int OpenedBooks::Source::ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) {
  return platform::ReadBytesAt(File(), at, into, room, got);
}

}  // namespace find
