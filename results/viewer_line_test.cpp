#include "results/viewer_line.h"

#include <gtest/gtest.h>

#include "test_support/books.h"

namespace results {
namespace {

TEST(FindBookRow, ComparesTheCodeWithRowsOneTo65) {
  const struct {
    const char* reference;
    int row;
  } cases[] = {
      {"GEN 1:1", 1},  {"EXO 20:13", 2}, {"SA1 3:4", 9}, {"JUD 1:25", 65}, {"REV 22:21", 66},
      {"gen 1:1", 66}, {"XYZ 1:1", 66},  {"GE", 66},     {"", 66},
  };
  for (const auto& c : cases) EXPECT_EQ(FindBookRow(c.reference), c.row) << c.reference;
}

TEST(BuildViewerLine, SlashCViewerBlankFileName) {
  const search::BookTable table = test_support::MakeWorkTable("C:\\QORVEX\\KJV\\");
  String255 line;
  BuildViewerLine(String255("LESS -R"), table, "GEN 1:1", line);
  EXPECT_EQ(line.str(), "/CLESS -R C:\\QORVEX\\KJV\\GEN.TXT");
  BuildViewerLine(String255("LESS"), table, "ZZZ 1:1", line);
  EXPECT_EQ(line.str(), "/CLESS C:\\QORVEX\\KJV\\REV.TXT");
}

TEST(BuildViewerLine, TextWithoutAPlaceholderStaysAsItIs) {
  const search::BookTable table = test_support::MakeWorkTable("C:\\QORVEX\\KJV\\");
  const struct {
    const char* viewer;
    const char* line;
  } cases[] = {
      {"LESS %", "/CLESS % C:\\QORVEX\\KJV\\GEN.TXT"},
      {"LESS %X %_1 %_", "/CLESS %X %_1 %_ C:\\QORVEX\\KJV\\GEN.TXT"},
      {"LESS %%F %_I", "/CLESS %F i C:\\QORVEX\\KJV\\GEN.TXT"},
  };
  for (const auto& c : cases) {
    String255 line;
    BuildViewerLine(String255(c.viewer), table, "GEN 1:1", line);
    EXPECT_EQ(line.str(), c.line) << c.viewer;
  }
}

}  // namespace
}  // namespace results
