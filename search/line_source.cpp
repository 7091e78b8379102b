/*
 * Hands each call on to the platform's file functions and returns their code unchanged; the calls
 * share one file, so Open comes before reading or stamping, and Close before the next book.
 */
#include "search/line_source.h"

namespace search {

int BookFiles::Open(int book) {
  return platform::OpenFile(file_, library_.FileOf(book), platform::OpenMode::kRead);
}

int BookFiles::Read(char* into, std::size_t room, std::size_t& got) {
  return platform::ReadBytes(file_, into, room, got);
}

void BookFiles::Close() {
  platform::CloseFile(file_);
}

int BookFiles::StampOpenBook(platform::FileStamp& stamp) {
  return platform::StampOf(file_, stamp);
}

int BookFiles::ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) {
  return platform::ReadBytesAt(file_, at, into, room, got);
}

}  // namespace search
