// UTF-8 one sequence at a time: the decoder the key reader and the importer share, and the
// encoder of the terminal's output and the importer's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class Utf8Status : std::uint8_t {
  kComplete,         // a well-formed sequence of `length` bytes
  kInvalidLead,      // the first byte begins no sequence (length 1)
  kBadContinuation,  // byte `length` is not a continuation byte; the bytes before it are
  kTruncated,        // the text ends inside the sequence (length: the bytes there are)
  kOverlong,         // a longer sequence than the code point needs (length: the whole)
  kOutOfRange,       // a surrogate or beyond U+10FFFF (length: the whole)
};

struct Utf8Sequence {
  Utf8Status status;
  std::size_t length;
  char32_t codePoint;  // for kComplete
};

// The sequence that begins text. Pre: !text.empty().
Utf8Sequence ReadUtf8Sequence(std::string_view text);

// Appends the UTF-8 form of c (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t c);

}  // namespace platform
