// UTF-8 text of the sources as code points, over the platform's decoder and encoder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace importer {

// The code point at text[at], moving `at` past it. A byte that does not begin a well-formed
// sequence stands for itself as a Latin-1 character, so older single-byte sources still read.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace importer
