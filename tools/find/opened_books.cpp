#include "tools/find/opened_books.h"

namespace find {

OpenedBooks::OpenedBooks(const text::Library& library, const text::BookSelection& selection) {
  for (int book = 1; book <= text::kBooks && firstUnopened_ == 0; ++book) {
    if (!selection.Selected(book)) continue;
    const int opened =
        platform::OpenFile(files_[book - 1], library.FileOf(book), platform::OpenMode::kRead);
    open_[book - 1] = opened == platform::kOk;
    if (!open_[book - 1]) {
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

// One thread's reading of the books: the files stay the owner's.
class OpenedBooks::Reading final : public search::LineSource {
 public:
  explicit Reading(OpenedBooks& owner) : owner_(owner) {}
  int Open(int book) override {
    current_ = book;
    return owner_.open_[book - 1] ? platform::kOk : platform::kFileNotFound;
  }
  int Read(char* into, std::size_t room, std::size_t& got) override {
    return platform::ReadBytes(owner_.files_[current_ - 1], into, room, got);
  }
  void Close() override {
    platform::CloseFile(owner_.files_[current_ - 1]);
    owner_.open_[current_ - 1] = false;
  }
  int StampOpenBook(platform::FileStamp& stamp) override {
    return platform::StampOf(owner_.files_[current_ - 1], stamp);
  }
  int ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) override {
    return platform::ReadBytesAt(owner_.files_[current_ - 1], at, into, room, got);
  }

 private:
  OpenedBooks& owner_;
  int current_ = 0;
};

std::unique_ptr<search::LineSource> OpenedBooks::Another() {
  return std::make_unique<Reading>(*this);
}

int OpenedBooks::Open(int book) {
  current_ = book;
  return open_[book - 1] ? platform::kOk : platform::kFileNotFound;
}

int OpenedBooks::Read(char* into, std::size_t room, std::size_t& got) {
  return platform::ReadBytes(files_[current_ - 1], into, room, got);
}

int OpenedBooks::StampOpenBook(platform::FileStamp& stamp) {
  return platform::StampOf(files_[current_ - 1], stamp);
}

int OpenedBooks::ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) {
  return platform::ReadBytesAt(files_[current_ - 1], at, into, room, got);
}

void OpenedBooks::Close() {
  platform::CloseFile(files_[current_ - 1]);
  open_[current_ - 1] = false;
}

}  // namespace find
