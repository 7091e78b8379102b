// The help window of a screen: what fits it.
#include "tui/key_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tui {
namespace {

TEST(KeyHelp, RowsFitTheWindowUpToNineteenInTheirColumns) {
  // The limit is 24 - 4 - 1 = 19 rows, so a twentieth must fail.
  const std::vector<KeyHelpRow> nineteen(19, KeyHelpRow{"F1, ?", "This help"});
  EXPECT_TRUE(KeyHelpFits(nineteen));
  const std::vector<KeyHelpRow> twenty(20, KeyHelpRow{"F1, ?", "This help"});
  EXPECT_FALSE(KeyHelpFits(twenty));
  // Both columns hold 27 characters: 32 - 4 - 1 for the keys, 69 - 10 - 32 for what they do. Each
  // width is then exceeded alone. The rows only view these strings, which must outlive them.
  const std::string keys(27, 'k');
  const std::string does(27, 'd');
  const KeyHelpRow widest[] = {{keys, does}};
  EXPECT_TRUE(KeyHelpFits(widest));
  const std::string longerKeys(28, 'k');
  const KeyHelpRow tooWideKeys[] = {{longerKeys, does}};
  EXPECT_FALSE(KeyHelpFits(tooWideKeys));
  const std::string longerDoes(28, 'd');
  const KeyHelpRow tooWideDoes[] = {{keys, longerDoes}};
  EXPECT_FALSE(KeyHelpFits(tooWideDoes));
}

}  // namespace
}  // namespace tui
