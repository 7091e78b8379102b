// Reading and writing UTF-8, one code point at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace importer {

// The code point at text[at], moving `at` past it. A byte that does not begin a well-formed
// sequence stands for itself as a Latin-1 character, so older single-byte sources still read.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

void AppendUtf8(std::string& out, char32_t c);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace importer
