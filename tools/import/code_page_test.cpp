/*
 * Runs a table of UTF-8 strings through ToCodePage437 and compares the bytes and both counts with
 * what each row expects.
 */
#include "tools/import/code_page.h"

#include <gtest/gtest.h>

namespace importer {
namespace {

struct ConversionCase {
  const char* utf8;
  bool ascii;
  const char* bytes;
  long transliterated;
  long asciiLetters;
};

TEST(ToCodePage437, WritesWhatTheCodePageLacksInANearForm) {
  const ConversionCase cases[] = {
      {"In the beginning God", false, "In the beginning God", 0, 0},
      {"king\u2019s", false, "king's", 1, 0},
      {"\u201CYea\u201D\u2014so\u2026 \u2018x\u2019", false, "\"Yea\"-so... 'x'", 6, 0},
      {"C\u00E6sar in Jud\u00E6a", false,
       "C\x91sar in Jud\x91"
       "a",
       0, 0},
      {"C\u00E6sar in Jud\u00E6a", true, "Caesar in Judaea", 0, 2},
      {"caf\u00E9 \u00C6", true, "cafe AE", 0, 2},
      {"\u00BD \u00A3", true, "\xAB \x9C", 0, 0},
      {"\u0100hab \u0153", false, "Ahab oe", 2, 0},
      {"e\u0301", false, "e", 1, 0},
      {"\u05D0\u05B1", false, "??", 2, 0},
      {"\u25BC mark", false, "? mark", 1, 0},
      {"\x1F\x07tab\t", false, "??tab?", 3, 0},
  };
  for (const auto& c : cases) {
    // The conversion adds to the counts it is handed, so each row starts from zero.
    Conversion conversion;
    EXPECT_EQ(ToCodePage437(c.utf8, c.ascii, conversion), c.bytes)
        << "text: " << c.utf8 << " ascii: " << c.ascii;
    EXPECT_EQ(conversion.transliterated, c.transliterated) << "text: " << c.utf8;
    EXPECT_EQ(conversion.asciiLetters, c.asciiLetters) << "text: " << c.utf8;
  }
}

}  // namespace
}  // namespace importer
