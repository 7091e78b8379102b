#include "tools/find/output_stream.h"

#include <utility>

namespace find {

OutputStream::OutputStream(Writer writer) : writer_(std::move(writer)) {
  // A full chunk and a record past it; a longer record grows it once.
  text_.reserve(2 * kChunk);
}

bool OutputStream::Flush() {
  if (failed()) {
    text_.clear();
    return false;
  }
  if (!text_.empty()) failure_ = writer_(text_);
  text_.clear();
  return !failed();
}

}  // namespace find
