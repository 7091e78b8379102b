/*
 * Checks the conversion between the locale's text and code page 437 in both directions, along with
 * the choice of a charset from a codeset name. Text on its way to code page 437 is refused with a
 * message when a character has no place there, whereas printed text is shown with near forms or
 * question marks. Tables of cases pin the exact bytes and messages, and a closing loop sends
 * single codes out to UTF-8 and back.
 */
#include "platform/locale_text.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(LocaleText, CharsetsByTheirCodesetNames) {
  // A name that is not recognised, like KOI8-R or the empty one, falls back to ASCII.
  const std::pair<const char*, Charset> cases[] = {
      {"UTF-8", Charset::kUtf8},        {"utf8", Charset::kUtf8},
      {"ISO-8859-1", Charset::kLatin1}, {"ANSI_X3.4-1968", Charset::kAscii},
      {"KOI8-R", Charset::kAscii},      {"", Charset::kAscii},
  };
  for (const auto& [name, charset] : cases) EXPECT_EQ(CharsetNamed(name), charset) << name;
}

TEST(LocaleText, ArgumentsBecomeCodePage437) {
  struct Case {
    std::string text;
    Charset charset;
    std::string cp437;  // empty: refused
    // Empty when the conversion succeeds; the loop below derives the expected return value from
    // it.
    std::string problem;
  };
  // A literal is split where a hex escape meets a letter that is also a hex digit: "\x86A" would
  // be read as one escape.
  const Case cases[] = {
      {"C\xC3\xA6sar & tribute", Charset::kUtf8, "C\x91sar & tribute", ""},
      {"JUD\xC3\x86"
       "A",
       Charset::kUtf8,
       "JUD\x92"
       "A",
       ""},
      {"caf\xC3\xA9 \xE2\x95\x90", Charset::kUtf8, "caf\x82 \xCD", ""},
      {"a\tb", Charset::kUtf8, "a\tb", ""},
      {"C\xE6sar", Charset::kLatin1, "C\x91sar", ""},
      {"\xE1\xBA\x9E", Charset::kUtf8, "",
       "the character \"\xE1\xBA\x9E\" (U+1E9E) is not in code page 437"},
      {"love \xE2\x82\xAC", Charset::kUtf8, "",
       "the character \"\xE2\x82\xAC\" (U+20AC) is not in code page 437"},
      {"a\nb", Charset::kUtf8, "", "the character (U+000A) is not in code page 437"},
      {"b\xE2\x97\x99"
       "b",
       Charset::kUtf8, "",
       "the character \"\xE2\x97\x99\" (U+25D9) stands for a line end in code page 437"},
      {"C\xC3\xA6sar", Charset::kAscii, "",
       "byte 0xC3 is not ASCII, the character set of this locale (set LANG to a UTF-8 locale)"},
      {"\xA4", Charset::kLatin1, "", "the character (U+00A4) is not in code page 437"},
      {"ab\xFF", Charset::kUtf8, "", "byte 0xFF is not UTF-8, the character set of this locale"},
  };
  for (const Case& c : cases) {
    // The old content shows that a successful conversion replaces the output instead of appending
    // to it.
    std::string out = "left over";
    std::string problem;
    const bool converted = LocaleToCp437(c.text, c.charset, out, problem);
    EXPECT_EQ(converted, c.problem.empty()) << c.text;
    if (converted) {
      EXPECT_EQ(out, c.cp437) << c.text;
    }
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

TEST(LocaleText, PrintedTextInTheLocale) {
  struct Case {
    std::string cp437;
    Charset charset;
    std::string shown;
  };
  // Codes below 0x20 other than tab and line ends have glyphs too: 0x1F is a down triangle in
  // UTF-8 but "?" in ASCII.
  const Case cases[] = {
      {"C\x91sar\tJud\x91"
       "a\r\n",
       Charset::kUtf8,
       "C\xC3\xA6sar\tJud\xC3\xA6"
       "a\r\n"},
      {"\x1F\x01\x7F", Charset::kUtf8, "\xE2\x96\xBC\xE2\x98\xBA\xE2\x8C\x82"},
      {"C\x91sar \x92 caf\x82 \xE1", Charset::kAscii, "Caesar AE cafe ss"},
      {"\x9B\xCD\x1F", Charset::kAscii, "???"},
      {"C\x91sar \xCD", Charset::kLatin1, "C\xE6sar ?"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437ToLocale(c.cp437, c.charset), c.shown) << c.cp437;
}

TEST(LocaleText, EveryCodeButTheLineEndsRoundTripsThroughUtf8) {
  for (int code = 1; code < 256; ++code) {
    // These two print as line ends, and a line feed is refused on the way back.
    if (code == '\n' || code == '\r') continue;
    const std::string byte(1, static_cast<char>(code));
    std::string back;
    std::string problem;
    ASSERT_TRUE(LocaleToCp437(Cp437ToLocale(byte, Charset::kUtf8), Charset::kUtf8, back, problem))
        << code << ": " << problem;
    EXPECT_EQ(back, byte) << code;
  }
}

}  // namespace
}  // namespace platform
