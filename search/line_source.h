// Where the lines of a book come from for a search: today its file, read in pieces; an index
// may stand here later and answer a book behind the same calls.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/files.h"
#include "search/library.h"

namespace search {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // A source of the same books for another thread, or nil when this one is read on one only.
  virtual std::unique_ptr<LineSource> Another() { return nullptr; }
  // Opens book k (1 to 66): kOk, or the DOS error code of the failure.
  virtual int Open(int book) = 0;
  // Up to `room` further bytes of the open book into `into`; got says how many. Fewer than
  // room: the book ended (or, with a DOS error code as the answer, could not be read on).
  virtual int Read(char* into, std::size_t room, std::size_t& got) = 0;
  virtual void Close() = 0;

 protected:
  LineSource() = default;
  LineSource(const LineSource&) = default;
  LineSource& operator=(const LineSource&) = default;
};

// The book files of a library.
class BookFiles final : public LineSource {
 public:
  explicit BookFiles(const Library& library) : library_(library) {}
  std::unique_ptr<LineSource> Another() override;
  int Open(int book) override;
  int Read(char* into, std::size_t room, std::size_t& got) override;
  void Close() override;

 private:
  const Library& library_;
  platform::File file_;
};

}  // namespace search
