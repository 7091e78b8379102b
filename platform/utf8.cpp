/*
 * Turns UTF-8 bytes into code points and back, one sequence per call, with no state kept between
 * calls. Decoding takes the length and the first payload bits from the lead byte, shifts in six
 * bits from each continuation byte and judges the finished value last. Encoding picks the shortest
 * form by the size of the value.
 */
#include "platform/utf8.h"

namespace platform {

Utf8Sequence ReadUtf8Sequence(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {Utf8Status::kComplete, 1, lead};
  std::size_t length = 0;
  char32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return {Utf8Status::kInvalidLead, 1, 0};
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Here i counts the bytes already accepted, so a text of just E2 94 reports length 2.
    if (i >= text.size()) return {Utf8Status::kTruncated, i, 0};
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {Utf8Status::kBadContinuation, i, 0};
    c = c << 6 | (next & 0x3F);
  }
  // E0 80 80 decodes to 0, which fits in one byte. Two-byte forms need no check, since lead C2
  // already gives at least 0x80.
  if ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000)) {
    return {Utf8Status::kOverlong, length, 0};
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {Utf8Status::kOutOfRange, length, 0};
  return {Utf8Status::kComplete, length, c};
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace platform
