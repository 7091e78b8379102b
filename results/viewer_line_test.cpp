/*
 * Compares whole command lines from BuildViewerLine, for plain viewers and for percent signs at
 * the edge of the placeholder rules; no case holds %L, so VerseLine is never called.
 */
#include "results/viewer_line.h"

#include <gtest/gtest.h>

#include "test_support/books.h"

namespace results {
namespace {

TEST(BuildViewerLine, SlashCViewerBlankFileName) {
  const text::Library library("C:\\QORVEX\\KJV\\");
  String255 line;
  BuildViewerLine(String255("LESS -R"), library, "GEN 1:1", line);
  EXPECT_EQ(line.str(), "/CLESS -R C:\\QORVEX\\KJV\\GEN.TXT");
  // The same line is passed again: Assign drops the first result. An unknown book still yields a
  // file name, here that of REV.
  BuildViewerLine(String255("LESS"), library, "ZZZ 1:1", line);
  EXPECT_EQ(line.str(), "/CLESS C:\\QORVEX\\KJV\\REV.TXT");
}

TEST(BuildViewerLine, TextWithoutAPlaceholderStaysAsItIs) {
  const text::Library library("C:\\QORVEX\\KJV\\");
  // In "%%F" the pair %% is used up first, leaving a plain F, so NamesFile is false and the file
  // name is still appended. %_ changes only a capital after it, so %_1 stays.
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
    BuildViewerLine(String255(c.viewer), library, "GEN 1:1", line);
    EXPECT_EQ(line.str(), c.line) << c.viewer;
  }
}

}  // namespace
}  // namespace results
