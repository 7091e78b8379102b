// Output of veradyne-find on its way out in pieces of bounded size, so its memory stays the
// same however much is printed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/standard_streams.h"

namespace find {

// Hands everything appended to a writer: after a record, once kChunk bytes or more wait, and
// at the end. The first failed write stops the stream; what is appended after it is dropped.
class OutputStream {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;
  // Writes all of the bytes; empty when done, else why not.
  using Writer = std::function<std::string(std::string_view bytes)>;

  explicit OutputStream(Writer writer);

  // Where the records are appended; whole records are never split between writes.
  std::string& text() { return text_; }
  void Append(std::string_view bytes) { text_.append(bytes); }
  // A record is complete: written now if the buffer is full.
  void EndRecord() {
    if (text_.size() >= kChunk) Flush();
  }
  // Writes what waits; false once a write has failed.
  bool Flush();
  bool failed() const { return !failure_.empty(); }
  // Why the write failed, in the system's words.
  const std::string& failure() const { return failure_; }
  // The reader of a pipe went away: it has read what it wanted, which is no error.
  bool readerGone() const { return failure_ == platform::kReaderGone; }

 private:
  Writer writer_;
  std::string text_;
  std::string failure_;
};

}  // namespace find
