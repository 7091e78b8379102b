#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

namespace platform {
namespace {

// The whole code page, sixteen codes a row; code 0 shows as a blank, code 255 is the no-break
// space.
const std::u32string kPage[16] = {
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼", U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼",  U" !\"#$%&'()*+,-./", U"0123456789:;<=>?",
    U"@ABCDEFGHIJKLMNO", U"PQRSTUVWXYZ[\\]^_", U"`abcdefghijklmno",  U"pqrstuvwxyz{|}~⌂",
    U"ÇüéâäàåçêëèïîìÄÅ", U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",  U"áíóúñÑªº¿⌐¬½¼¡«»",  U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧", U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",  U"αßΓπΣσµτΦΘΩδ∞φε∩",  U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

TEST(Cp437, EveryCodeShowsItsGlyphAndTheGlyphLeadsBack) {
  for (int code = 0; code < 256; ++code) {
    ASSERT_EQ(kPage[code / 16].size(), 16u) << "row " << code / 16;
    const char32_t glyph = kPage[code / 16][static_cast<std::size_t>(code % 16)];
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), glyph) << "code " << code;
    if (code != 0) {
      EXPECT_EQ(UnicodeToCp437(glyph), code) << "code " << code;
    }
  }
}

TEST(Cp437, CharactersWithoutAGlyphHaveNoCode) {
  const struct {
    char32_t ch;
    int code;
  } kCases[] = {
      {U'\0', -1},     {U'\x01', -1}, {U'\t', -1},         {U'\n', -1},
      {U'\r', -1},     {U'\x1B', -1}, {U'\x1F', -1},       {U'\x7F', -1},
      {U' ', 32},      {U'é', 130},   {U'\u25BC', 31},     {U'\u2580', 223},
      {U'\u20AC', -1}, {U'Ł', -1},    {U'\U0001F600', -1}, {0x110000, -1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(UnicodeToCp437(c.ch), c.code) << "U+" << std::hex << static_cast<unsigned>(c.ch);
  }
}

// A glyph two cells wide, or none, would push the rest of its row out of place.
TEST(Cp437, EveryGlyphTakesOneCell) {
  const std::string old = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(glyph), 1) << "code " << code;
  }
  std::setlocale(LC_CTYPE, old.c_str());
}

}  // namespace
}  // namespace platform
