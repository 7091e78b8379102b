/*
 * Checks the decoder against a table of well-formed and faulty byte strings, then checks that what
 * the encoder writes decodes to the code point it was given. The second test leans on the decoder,
 * whose results the first one pins down.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Utf8, ReadsOneSequenceAndSaysWhatIsWrongWithIt) {
  // Several rows sit at the edge of a range: F4 8F BF BF is the last code point, F4 90 80 80 the
  // first value past it. In the row that begins with E2 and x, the x ends the hex escape, so that
  // string has three bytes.
  const struct {
    std::string bytes;
    Utf8Status status;
    std::size_t length;
    char32_t codePoint;
  } cases[] = {
      {"A", Utf8Status::kComplete, 1, U'A'},
      {"\xC3\xA9x", Utf8Status::kComplete, 2, U'\u00E9'},
      {"\xE2\x94\x80", Utf8Status::kComplete, 3, U'\u2500'},
      {"\xF0\x9F\x98\x80", Utf8Status::kComplete, 4, U'\U0001F600'},
      {"\xF4\x8F\xBF\xBF", Utf8Status::kComplete, 4, U'\U0010FFFF'},
      {"\x80", Utf8Status::kInvalidLead, 1, 0},
      {"\xC0\x80", Utf8Status::kInvalidLead, 1, 0},
      {"\xC1\xBF", Utf8Status::kInvalidLead, 1, 0},
      {"\xF5\x80\x80\x80", Utf8Status::kInvalidLead, 1, 0},
      {"\xE2x\x80", Utf8Status::kBadContinuation, 1, 0},
      {"\xF0\x9F\x98x", Utf8Status::kBadContinuation, 3, 0},
      {"\xE2\x94", Utf8Status::kTruncated, 2, 0},
      {"\xF0", Utf8Status::kTruncated, 1, 0},
      {"\xE0\x80\x80", Utf8Status::kOverlong, 3, 0},
      {"\xF0\x80\x80\x80", Utf8Status::kOverlong, 4, 0},
      {"\xED\xA0\x80", Utf8Status::kOutOfRange, 3, 0},
      {"\xF4\x90\x80\x80", Utf8Status::kOutOfRange, 4, 0},
  };
  for (const auto& c : cases) {
    const Utf8Sequence s = ReadUtf8Sequence(c.bytes);
    EXPECT_EQ(s.status, c.status) << testing::PrintToString(c.bytes);
    EXPECT_EQ(s.length, c.length) << testing::PrintToString(c.bytes);
    // The code point has a meaning only for a complete sequence, so faulty rows leave it
    // unchecked.
    if (c.status == Utf8Status::kComplete) {
      EXPECT_EQ(s.codePoint, c.codePoint) << testing::PrintToString(c.bytes);
    }
  }
}

TEST(Utf8, EncodesWhatItDecodes) {
  // U+07FF and U+0800 straddle the step from two bytes to three, U+FFFD and U+10000 the step from
  // three to four.
  for (const char32_t c : {U'A', U'\u00E9', U'\u07FF', U'\u0800', U'\u2500', U'\uFFFD',
                           U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, c);
    const Utf8Sequence s = ReadUtf8Sequence(bytes);
    EXPECT_EQ(s.status, Utf8Status::kComplete) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(s.length, bytes.size()) << static_cast<std::uint32_t>(c);
    EXPECT_EQ(s.codePoint, c);
  }
}

}  // namespace
}  // namespace platform
