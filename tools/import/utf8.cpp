/*
 * Converts whole strings between UTF-8 and code points by looping over the platform's
 * single-character routines.
 */
#include "tools/import/utf8.h"

#include "platform/utf8.h"

namespace importer {

char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const platform::Utf8Sequence sequence = platform::ReadUtf8Sequence(text.substr(at));
  if (sequence.status == platform::Utf8Status::kComplete) {
    at += sequence.length;
    return sequence.codePoint;
  }
  // The caller keeps `at` below the size. One byte is consumed, so decoding moves on: a lone 0xE9
  // becomes U+00E9.
  return static_cast<unsigned char>(text[at++]);
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) out += NextCodePoint(text, at);
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) platform::AppendUtf8(out, c);
  return out;
}

}  // namespace importer
