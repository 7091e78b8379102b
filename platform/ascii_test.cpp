#include "platform/ascii.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Ascii, OnlyLettersAToZChangeCase) {
  struct Case {
    char c, upper, lower;
  };
  const Case cases[] = {
      {'a', 'A', 'a'},
      {'z', 'Z', 'z'},
      {'A', 'A', 'a'},
      {'Z', 'Z', 'z'},
      {'@', '@', '@'},
      {'[', '[', '['},
      {'`', '`', '`'},
      {'{', '{', '{'},
      {'1', '1', '1'},
      // Code page 437's accented letters (here e acute and E acute) keep their case.
      {'\x82', '\x82', '\x82'},
      {'\x90', '\x90', '\x90'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperChar(c.c), c.upper) << int(c.c);
    EXPECT_EQ(LowerChar(c.c), c.lower) << int(c.c);
  }
  EXPECT_TRUE(SameIgnoringCase("Osis", "oSIS"));
  EXPECT_FALSE(SameIgnoringCase("\x82", "\x90"));
  EXPECT_FALSE(SameIgnoringCase("ab", "abc"));
}

}  // namespace
}  // namespace platform
