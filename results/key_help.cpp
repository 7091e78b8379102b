/*
 * Draws the help window of one of two screens from a single table and waits until it is closed.
 * ShowKeyHelp counts the screen's rows, derives the window's height and place from that count,
 * writes the rows in table order and then reads keys. The same count and the column constants feed
 * checks at compile time, so a row too many or too wide stops the build. KeyHelpTable hands out
 * the whole table, the rows of both screens together.
 */
#include "results/key_help.h"

#include <cstddef>

#include "platform/key_codes.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"

namespace results {
namespace {

using platform::key::kEsc;
using platform::key::kF1;

constexpr HelpScreen kSelection = HelpScreen::kBookSelection;
constexpr HelpScreen kResults = HelpScreen::kResults;

constexpr KeyHelpRow kRows[] = {
    {kSelection, "Up Down PgUp PgDn Home End", "Move the highlight"},
    {kSelection, "Space", "Toggle, then down"},
    {kSelection, "T", "Toggle"},
    {kSelection, "A, N, I", "All, None, Invert"},
    {kSelection, "O", "Old Testament"},
    {kSelection, "E", "New Testament"},
    {kSelection, "G", "Groups of books"},
    {kSelection, "/", "Go to book"},
    {kSelection, "P", "Path"},
    {kSelection, "L", "Load a saved list"},
    {kSelection, "R", "Look up a reference"},
    {kSelection, "D", "Translation to search"},
    {kSelection, "X", "Start, extended criterion"},
    {kSelection, "H", "Last searches, again"},
    {kSelection, "C", "Today's chapters, plan"},
    {kSelection, "Enter", "Start"},
    {kSelection, "BkSpc", "Found"},
    {kSelection, "Esc", "Abort"},
    {kSelection, "F1, ?", "This help"},

    {kResults, "Up Down PgUp PgDn Home End", "Move the highlight"},
    {kResults, "Enter, V", "View Book"},
    {kResults, "C", "Change Viewer"},
    {kResults, "S", "Save To Text File"},
    {kResults, "P", "Print"},
    {kResults, "T", "Text of the verses"},
    {kResults, "  N (in the text)", "Strong's numbers shown"},
    {kResults, "  L (in the text)", "Strong's lexicon"},
    {kResults, "W", "The verses side by side"},
    {kResults, "  C (in T and W)", "Copy, reference after"},
    {kResults, "  F (in T and W)", "Copy, reference first"},
    {kResults, "B", "Bars: references per book"},
    {kResults, "R", "Look up a reference"},
    {kResults, "Esc", "Done"},
    {kResults, "F1, ?", "This help"},
};

// The window is centred. Row 2 holds the title, the keys begin on row 4 and a blank row ends
// them; the keys stand in a column of their own, what they do beside them.
constexpr std::uint16_t kX1 = 10;
constexpr std::uint16_t kX2 = 69;
constexpr std::uint16_t kKeyColumn = 4;
constexpr std::uint16_t kDoesColumn = 32;
constexpr std::uint16_t kFirstRow = 4;
// 32 - 4 - 1 = 27 characters, which leaves a blank column before the text beside the keys.
constexpr std::size_t kWidestKeys = kDoesColumn - kKeyColumn - 1;
// 69 - 10 - 32 = 27 characters: a text that long ends in column 58 of the window's 60.
constexpr std::size_t kWidestDoes = kX2 - kX1 - kDoesColumn;
// From the top row to row 24; the shadow takes the 25th.
constexpr int kMostRows = 24 - kFirstRow - 1;

constexpr int RowsOf(HelpScreen screen) {
  int rows = 0;
  for (const KeyHelpRow& row : kRows) rows += row.screen == screen ? 1 : 0;
  return rows;
}

// The book selection has 19 rows, exactly the limit, so one more there fails here; the results
// screen has 15.
static_assert(RowsOf(kSelection) <= kMostRows && RowsOf(kResults) <= kMostRows,
              "a help window holds at most 19 rows");
static_assert(
    [] {
      for (const KeyHelpRow& row : kRows) {
        if (row.keys.size() > kWidestKeys || row.does.size() > kWidestDoes) return false;
      }
      return true;
    }(),
    "every row of the help fits its window");

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const KeyHelpRow> KeyHelpTable() {
  return kRows;
}

bool ShowKeyHelp(HelpScreen screen) {
  const int rows = RowsOf(screen);
  const int height = kFirstRow + rows + 1;
  // Centres the window in rows 1 to 24: 15 help rows give a height of 20 and rows 3 to 22, 19 give
  // 24 and rows 1 to 24.
  const auto y1 = static_cast<std::uint16_t>((24 - height) / 2 + 1);
  const auto y2 = static_cast<std::uint16_t>(y1 + height - 1);
  const tui::Role shadow = screen == kSelection ? tui::Role::BooksShadow : tui::Role::ResultsShadow;
  tui::Window window;
  if (!tui::OpenDialog({kX1, y1, kX2, y2}, {tui::Role::Panel, shadow, tui::Role::HelpTitle},
                       "All Keys", window)) {
    return false;
  }
  std::uint16_t line = kFirstRow;
  for (const KeyHelpRow& row : kRows) {
    if (row.screen != screen) continue;
    tui::WriteAt(kKeyColumn, line, row.keys);
    tui::WriteAt(kDoesColumn, line, row.does);
    ++line;
  }
  for (;;) {
    const tui::Key key = tui::ReadWholeKey();
    // An extended key and a character can carry the same code, so F1 counts only as extended, Esc
    // and ? only as characters; other keys are read and dropped.
    if (key.extended ? key.code == kF1 : key.code == kEsc || key.code == '?') break;
  }
  tui::CloseDialog(window);
  return true;
}

}  // namespace results
