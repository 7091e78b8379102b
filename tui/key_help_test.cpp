// The help window of a screen: what fits it.
#include "tui/key_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace tui {
namespace {

// Any number of rows fits, as the window scrolls; each row must fit its columns.
TEST(KeyHelp, RowsFitTheWindowInTheirColumns) {
  const std::vector<KeyHelpRow> nineteen(19, KeyHelpRow{"F1, ?", "This help"});
  EXPECT_TRUE(KeyHelpFits(nineteen));
  const std::vector<KeyHelpRow> forty(40, KeyHelpRow{"F1, ?", "This help"});
  EXPECT_TRUE(KeyHelpFits(forty));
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

// Rows beyond the 19 the window shows scroll into it, an arrow saying what lies beyond.
TEST(KeyHelp, MoreRowsThanTheWindowShowsScroll) {
  std::vector<std::string> names;
  for (int i = 1; i <= 25; ++i) names.push_back("Key " + std::to_string(i));
  std::vector<KeyHelpRow> rows;
  rows.reserve(names.size());
  for (const std::string& name : names) rows.push_back({name, "Does"});
  test_support::RecordingBackend screen;
  test_support::RunOnKit(screen, "<Down><End><PgUp><Esc>",
                         [&] { EXPECT_TRUE(ShowKeyHelp(rows, Role::BooksShadow)); });
  EXPECT_FALSE(screen.ranOutOfKeys());
  // Waits: Down, End, PgUp (two bytes each), Esc. The window spans rows 1 to 24.
  const auto& w = screen.waits;
  ASSERT_EQ(w.size(), 7u);
  const auto firstShown = [](const test_support::Page& page) { return page.Text(13, 4, 6); };
  const auto arrows = [](const test_support::Page& page) { return page.Text(65, 24, 3); };
  EXPECT_EQ(firstShown(w[0]), "Key 1 ");
  EXPECT_EQ(w[0].Text(13, 22, 6), "Key 19");
  EXPECT_EQ(arrows(w[0]), "  \x19");
  EXPECT_EQ(firstShown(w[2]), "Key 2 ");
  EXPECT_EQ(arrows(w[2]), "\x18 \x19");
  EXPECT_EQ(firstShown(w[4]), "Key 7 ");
  EXPECT_EQ(w[4].Text(13, 22, 6), "Key 25");
  EXPECT_EQ(arrows(w[4]), "\x18  ");
  EXPECT_EQ(firstShown(w[6]), "Key 1 ");
}

}  // namespace
}  // namespace tui
