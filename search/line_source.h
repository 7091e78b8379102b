// Where the lines of a book come from for a search: its file, read in pieces; or, where an index
// says which lines hold the words, only stretches of it around those lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/files.h"
#include "search/word_scan.h"
#include "text/library.h"

namespace search {

// Whether a window holding these words of the scan (bit w: word w), and no others, may match.
using WordsMayHold = std::function<bool(std::uint32_t words)>;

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

  // For a reader that looks only at the lines whose first 80 characters hold a findable word of
  // the scan, and at the window of each (the lines back to its `verses`th verse start, at most
  // 40), which can match only where mayHold says its words may: a source that knows where those
  // lines stand may read the open book in stretches around them from now on, each beginning at
  // a verse start and ending after a line end. No window that can match lies outside them.
  virtual void NarrowTo(const WordScan& /*scan*/, int /*verses*/, const WordsMayHold& /*mayHold*/) {
  }
  // After a read that gave fewer bytes than asked for without an error: true when the book goes
  // on in a further stretch, read from the next call of Read.
  virtual bool NextStretch() { return false; }

  // What an index needs of the files behind a source: the open book's stamp, and its bytes
  // from a place, whatever was read before.
  virtual int StampOpenBook(platform::FileStamp& /*stamp*/) { return platform::kAccessDenied; }
  virtual int ReadAt(std::uint64_t /*at*/, char* /*into*/, std::size_t /*room*/, std::size_t& got) {
    got = 0;
    return platform::kAccessDenied;
  }

 protected:
  LineSource() = default;
  LineSource(const LineSource&) = default;
  LineSource& operator=(const LineSource&) = default;
};

// The book files of a library.
class BookFiles final : public LineSource {
 public:
  explicit BookFiles(const text::Library& library) : library_(library) {}
  std::unique_ptr<LineSource> Another() override;
  int Open(int book) override;
  int Read(char* into, std::size_t room, std::size_t& got) override;
  void Close() override;
  int StampOpenBook(platform::FileStamp& stamp) override;
  int ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) override;

 private:
  const text::Library& library_;
  platform::File file_;
};

}  // namespace search
