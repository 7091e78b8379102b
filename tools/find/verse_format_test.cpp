/*
 * Checks the verse template from parsing to the printed line: good templates are parsed, given a
 * translation name and applied to one fixed verse, while bad ones must fail with an exact message.
 */
#include "tools/find/verse_format.h"

#include <gtest/gtest.h>

namespace find {
namespace {

TEST(VerseFormat, EachFieldAndEscapeOfTheTemplate) {
  const struct {
    const char* text;
    const char* line;
  } kCases[] = {
      {"%r\\t%t", "JOH 11:35\tJesus wept.\n"},
      {"%t (%b %c:%v %T)", "Jesus wept. (JOH 11:35 KJV)\n"},
      {"%T: %r\\n%t", "KJV: JOH 11:35\nJesus wept.\n"},
      {"100%% \\\\ %c", "100% \\ 11\n"},
      {"", "\n"},
  };
  for (const auto& c : kCases) {
    std::string problem;
    std::optional<VerseFormat> format = VerseFormat::Parse(c.text, problem);
    ASSERT_TRUE(format.has_value()) << c.text << ": " << problem;
    // The name goes in as lower case, so the KJV expected above shows that the format makes the
    // capitals.
    format->SetTranslation("kjv");
    std::string out;
    format->Append(out, "JOH 11:35", "Jesus wept.");
    // Even the empty template gives a line end, as the last case shows.
    EXPECT_EQ(out, c.line) << c.text;
  }
}

TEST(VerseFormat, AnUnknownFieldOrEscapeOrATrailingSignIsRefused) {
  const struct {
    const char* text;
    const char* problem;
  } kCases[] = {
      {"%x", "%x is none of %r, %b, %c, %v, %t, %T and %%"},
      {"\\q", "\\q is none of \\t, \\n and \\\\"},
      {"%t %", "the template ends in %"},
      {"%t \\", "the template ends in \\"},
  };
  for (const auto& c : kCases) {
    std::string problem;
    EXPECT_FALSE(VerseFormat::Parse(c.text, problem).has_value()) << c.text;
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace find
