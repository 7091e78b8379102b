// Where the lines of a book come from for a search: its file, read in pieces; or, where an index
// says which lines hold the words, only stretches of it around those lines. Three parts: what
// reads a book's bytes (LineSource), what can be narrowed to stretches (StretchReading), and what
// an index needs of the files behind it (BookBytes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/files.h"
#include "search/word_scan.h"
#include "text/library.h"

namespace search {

class StretchReading;

// A book's bytes, one book open at a time.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Opens book k (1 to 66): kOk, or the DOS error code of the failure.
  virtual int Open(int book) = 0;
  // Up to `room` further bytes of the open book into `into`; got says how many. Fewer than
  // room: the book ended (or, with a DOS error code as the answer, could not be read on).
  virtual int Read(char* into, std::size_t room, std::size_t& got) = 0;
  virtual void Close() = 0;
  // The narrowing this source offers a reader; nil when it reads every book whole.
  virtual StretchReading* Stretches() { return nullptr; }

 protected:
  LineSource() = default;
  LineSource(const LineSource&) = default;
  LineSource& operator=(const LineSource&) = default;
};

// Whether a window holding these words of the scan (bit w: word w), and no others, may match.
using WordsMayHold = std::function<bool(std::uint32_t words)>;

// A source that knows where the lines holding words stand, and may read only around them.
class StretchReading {
 public:
  // For a reader that looks only at the lines whose first 80 characters hold a findable word of
  // the scan, and at the window of each (the lines back to its `verses`th verse start, at most
  // 40), which can match only where mayHold says its words may: the open book may be read in
  // stretches around them from now on, each beginning at a verse start and ending after a line
  // end. No window that can match lies outside them. A reader that judges a window only when
  // its newest verse is complete (`wholeVerses`: it looks at every line) has each stretch go on
  // to just before the verse start that completes the last window holding such a line.
  virtual void NarrowTo(const WordScan& scan, int verses, bool wholeVerses,
                        const WordsMayHold& mayHold) = 0;
  // After a read that gave fewer bytes than asked for without an error: true when the book goes
  // on in a further stretch, read from the next call of Read.
  virtual bool NextStretch() = 0;

 protected:
  ~StretchReading() = default;
};

// What an index needs of the files behind a source: the open book's stamp, and its bytes from a
// place, whatever was read before.
class BookBytes : public LineSource {
 public:
  virtual int StampOpenBook(platform::FileStamp& stamp) = 0;
  virtual int ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) = 0;
};

// The book files of a library, each opened when its turn comes and closed after.
class BookFiles final : public BookBytes {
 public:
  explicit BookFiles(const text::Library& library) : library_(library) {}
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
