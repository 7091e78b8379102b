/*
 * Checks trimming, upper-casing and the 32-bit minimum and maximum, each test standing alone
 * without shared state.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace base {
namespace {

TEST(TrimSpacesTest, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a b  ", "a b"}, {"     ", ""}, {"", ""},           {"\tab ", "\tab"},
      {"ab", "ab"},       {" a", "a"},   {"a\x20\x20", "a"}, {"a\n", "a\n"},
  };
  for (const auto& [source, expected] : cases) {
    String255 text(source);
    // Source and destination are one string, so the trim must cope with overwriting the characters
    // it reads.
    TrimSpaces(text, text);
    EXPECT_EQ(text.str(), expected) << '"' << source << '"';
  }
}

TEST(UpperCopyTest, FoldsOnlyAToZ) {
  // In ASCII, { and the backquote are the neighbours of a to z, so a fold one character too wide
  // would change them.
  const ShortString<30> source(std::string_view("Gen 1:1 az{`@\x82\xA4", 14));
  ShortString<30> out;
  UpperCopy(source, out);
  EXPECT_EQ(out.str(), std::string("GEN 1:1 AZ{`@\x82\xA4", 14));
}

TEST(MinMaxLongTest, UseAll32Bits) {
  EXPECT_EQ(MinLong(-5, 3), -5);
  EXPECT_EQ(MaxLong(-5, 3), 3);
  // The low 16 bits of 65536 are zero; a comparison cut to 16 bits would pick 1.
  EXPECT_EQ(MaxLong(65536, 1), 65536);
  EXPECT_EQ(MinLong(65536, 1), 1);
}

}  // namespace
}  // namespace base
