// Text between the user's locale and code page 437: what the command-line tools take in
// (arguments) and what they print (text from the book files).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The character sets a locale can have here; any other is taken as ASCII.
enum class Charset : std::uint8_t { kUtf8, kLatin1, kAscii };

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG), as
// nl_langinfo(CODESET) tells it; asked once.
Charset LocaleCharset();
// The character set of a codeset name ("UTF-8", "ISO-8859-1", "ANSI_X3.4-1968").
Charset CharsetNamed(std::string_view codeset);

// The text, in `charset`, as code page 437 bytes (the same table as typed text: a capital
// code page 437 lacks is its small letter). False, with `problem` naming it, at the first
// character code page 437 lacks or a byte that is not of the character set.
bool LocaleToCp437(std::string_view text, Charset charset, std::string& out, std::string& problem);

// Code page 437 bytes in `charset`. Tab, line feed and carriage return stay as they are, every
// other code its glyph. In ASCII a letter is written as the importer's --ascii writes it
// ("æ" as "ae"), another character in a near form, or "?" when it has none; in Latin-1 so is a
// glyph beyond it.
std::string Cp437ToLocale(std::string_view text, Charset charset);

// UTF-8 text in `charset`, a character beyond it written as Cp437ToLocale writes one; a byte
// that is not UTF-8 as "?".
std::string Utf8ToLocale(std::string_view utf8, Charset charset);
// Whether every character of the UTF-8 text is one of `charset`'s.
bool CharsetHolds(std::string_view utf8, Charset charset);

}  // namespace platform
