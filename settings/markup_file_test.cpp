/*
 * Follows the choice through a missing file, both words and a line that is neither.
 */
#include "settings/markup_file.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

TEST(MarkupFile, NamedAfterTheSettingsFileAndReadBackAsWritten) {
  EXPECT_EQ(MarkupBesideName("/opt/bible/veradyne.CFG"), "/opt/bible/veradyne.markup");
  test_support::TempDir dir;
  const std::string name = dir.Name("sub/veradyne.markup");
  // Nothing is written yet, so this is the answer for a missing file.
  EXPECT_TRUE(ReadMarkupShown(name));
  ASSERT_EQ(WriteMarkupShown(name, false), 0);
  EXPECT_EQ(dir.Read("sub/veradyne.markup"), "hidden\n");
  EXPECT_FALSE(ReadMarkupShown(name));
  ASSERT_EQ(WriteMarkupShown(name, true), 0);
  EXPECT_TRUE(ReadMarkupShown(name));
  // An unknown word leaves the reader at its starting value, shown.
  dir.Write("sub/veradyne.markup", "something else\n");
  EXPECT_TRUE(ReadMarkupShown(name));
}

}  // namespace
}  // namespace settings
