/*
 * Feeds scripted keys to the editor on a headless machine and checks the returned text, the cells
 * on the page, the keys left unread and the cursor. Edit() builds the same window for its runs,
 * calls the editor and gathers what it left in an Outcome, which the first test compares row by
 * row with a table. Later tests look at the machine between keys through the onWait callback, or
 * set up a machine of their own where the state before the edit matters.
 */
#include "tui/line_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/headless.h"
#include "platform/platform.h"
#include "test_support/page.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace tui {
namespace {

using test_support::AttrAt;
using test_support::TextAt;

// The field stands at (3, 4) of a window rectangle from (10, 5): screen column 12, row 8.
constexpr int kColumn = 3;
constexpr int kRow = 4;
// The rectangle's first cell counts as 1, so the column is 10 + 3 - 1 = 12 and the row 5 + 4 - 1 =
// 8.
constexpr int kScreenColumn = 12;
constexpr int kScreenRow = 8;

// The tables fill these by position, so the order matters; fresh stands last so that rows can
// leave it out.
struct EditRun {
  std::string start;
  int width = 5;
  bool upperCase = false;
  std::string keys;
  bool fresh = false;  // EditNewField
};

struct Outcome {
  int code = 0;
  std::string result;
  std::string shown;
  // Bytes, not keystrokes: an extended key such as Ins counts as two.
  std::size_t keysLeft = 0;
  bool ranOut = false;
};

// Runs the editor on the headless machine; onWait sees the machine before each key is taken.
Outcome Edit(const EditRun& run,
             const std::function<void(platform::HeadlessBackend&)>& onWait = {}) {
  platform::HeadlessBackend backend;
  backend.Type(run.keys);
  if (onWait) backend.onWait = onWait;
  Outcome out;
  out.code = platform::RunHeadless(backend, [&] {
    ResetKit();
    // Has to precede SetOutputRect() and SetColors(), as it resets the rectangle to the full
    // screen and the attribute to 7.
    ScreenStartup();
    SetOutputRect(10, 5, 70, 17);
    // Makes the attribute 1 * 16 + 15 = 0x1F, which differs from the 0x07 around the field.
    SetColors(15, 1);
    String255 text(run.start);
    if (run.fresh) {
      EditNewField(kColumn, kRow, static_cast<std::uint8_t>(run.width), run.upperCase, text);
    } else {
      EditField(kColumn, kRow, static_cast<std::uint8_t>(run.width), run.upperCase, text);
    }
    out.result = text.str();
    out.shown = TextAt(kScreenColumn, kScreenRow, run.width);
    return 0;
  });
  out.keysLeft = backend.keysLeft();
  out.ranOut = backend.ranOutOfKeys();
  return out;
}

std::string Describe(const EditRun& run) {
  return "start \"" + run.start + "\", width " + std::to_string(run.width) +
         (run.upperCase ? ", upper case" : "") + (run.fresh ? ", new field" : "") + ", keys " +
         run.keys;
}

TEST(LineEditorTest, Keys) {
  struct Case {
    EditRun run;
    std::string result;
    std::string shown;
    // Stays 0 unless keys follow the one that ends the editing; those must be left unread.
    std::size_t keysLeft = 0;
  };
  // Each row gives the run, the returned text and the cells left on screen. In "<Ins>z<Right>z" at
  // width 3 both z are refused, since "abc" already fills the field, while "1234" loses only its
  // 4. In "c<^Q><Enter>zz" the c overwrites a, the Enter taken as the second key of Ctrl+Q ends
  // the run and zz stays unread.
  const Case cases[] = {
      // Typing
      {{"", 3, false, "1234<Enter>"}, "123", "123"},
      {{"", 5, true, "aB<#130>z<Enter>"}, "AB\x82Z", "AB\x82Z "},
      {{"", 5, false, "a<Tab>b<Enter>"}, "a\tb", "a\tb  "},
      {{"", 5, false, " ab<Enter>"}, "ab", " ab  "},
      {{"  abc  ", 2, false, "<Enter>"}, "ab", "ab"},
      {{"  abc  ", 2, false, "x<Enter>"}, "xb", "xb"},
      {{"abc", 5, false, "<Right><Right>xy<Enter>"}, "abxy", "abxy "},
      {{"abc", 5, false, "<Right><Ins>z<Enter>"}, "azbc", "azbc "},
      {{"abc", 5, false, "<Ins><Ins>z<Enter>"}, "zbc", "zbc  "},
      {{"abc", 3, false, "<Ins>z<Right>z<Enter>"}, "abc", "abc"},
      {{"abc", 3, false, "<End>z<Enter>"}, "abc", "abc"},
      {{"abc", 4, false, "<End>zz<Enter>"}, "abcz", "abcz"},
      // Movement, shown by where the next character lands
      {{"abcde", 8, false, "<Up>X<Enter>"}, "abXde", "abXde   "},
      {{"abcde", 8, false, "<Up><Up>X<Enter>"}, "abcdX", "abcdX   "},
      {{"abcde", 8, false, "<Up><Up><Up>X<Enter>"}, "abcdX", "abcdX   "},
      {{"abcde", 8, false, "<Up><Up><Up><End>X<Enter>"}, "abcdeX", "abcdeX  "},
      {{"abcde", 8, false, "<Right><Down>X<Enter>"}, "aXcde", "aXcde   "},
      {{"abcde", 8, false, "<End><Down>X<Enter>"}, "abcXe", "abcXe   "},
      {{"abcde", 8, false, "<PgUp>X<Enter>"}, "abcXe", "abcXe   "},
      {{"abcde", 8, false, "<PgUp><PgUp>X<Enter>"}, "abcXe", "abcXe   "},
      {{"abcde", 8, false, "<End><PgDn>X<Enter>"}, "abXde", "abXde   "},
      {{"abcde", 8, false, "<Right><Right><PgDn>X<Enter>"}, "abXde", "abXde   "},
      {{"abcde", 8, false, "<End><Left>X<Enter>"}, "abcdX", "abcdX   "},
      {{"abcde", 8, false, "<Left>X<Enter>"}, "Xbcde", "Xbcde   "},
      {{"abcde", 8, false, "<End><Home>X<Enter>"}, "Xbcde", "Xbcde   "},
      {{"abc", 8, false, "<Right><Right><Right><Right>X<Enter>"}, "abcX", "abcX    "},
      // Deleting
      {{"abc", 5, false, "<BkSp><End><Del><Enter>"}, "abc", "abc  "},
      {{"abc", 5, false, "<End><BkSp><Enter>"}, "ab", "ab   "},
      {{"abc", 5, false, "<Right><BkSp>X<Enter>"}, "Xc", "Xc   "},
      {{"abc", 5, false, "<Right><Del>X<Enter>"}, "aX", "aX   "},
      {{"abc", 5, false, "<Del><Del><Del><Del><Enter>"}, "", "     "},
      // Ctrl+Q
      {{"abcdef", 8, false, "<Right><Right><Right><^Q>y<End>z<Enter>"}, "abcz", "abcz    "},
      {{"abcdef", 8, false, "<Right><Right><Right><^Q>Y<Enter>"}, "abc", "abc     "},
      {{"abcdef", 8, true, "<Right><Right><Right><^Q><^Y><Enter>"}, "abc", "abc     "},
      {{"abcdef", 8, false, "<^Q>y<Enter>"}, "", "        "},
      {{"abc", 5, false, "<^Q>x<^Q><Del><Enter>"}, "abc", "abc  "},
      {{"ab", 5, false, "c<^Q><Enter>zz"}, "cb", "cb   ", 2},
      // Editing ends whenever the code read last is 13, also as a scan code.
      {{"ab", 5, false, "<^Q><#0><#13>zz"}, "ab", "ab   ", 2},
      {{"ab", 5, false, "<#0><#13>zz"}, "ab", "ab   ", 2},
      // Esc
      {{"abc", 5, false, "<Del>x<Ins>yz<Esc>"}, "", "     "},
      {{"abc", 5, false, "<Esc>more"}, "", "     ", 4},
      // A new field starts blank
      {{"old", 5, false, "<Enter>", true}, "", "     "},
      {{"old", 5, false, "xy<Enter>", true}, "xy", "xy   "},
  };
  for (const Case& c : cases) {
    const Outcome out = Edit(c.run);
    EXPECT_EQ(out.code, 0) << Describe(c.run);
    // Fails when a row's keys do not end the editing and the editor asks for more.
    EXPECT_FALSE(out.ranOut) << Describe(c.run);
    EXPECT_EQ(out.result, c.result) << Describe(c.run);
    EXPECT_EQ(out.shown, c.shown) << Describe(c.run);
    EXPECT_EQ(out.keysLeft, c.keysLeft) << Describe(c.run);
  }
}

TEST(LineEditorTest, FieldIsDrawnInTheCurrentAttribute) {
  // Enter is the only key, so the callback runs once, after the field is first drawn.
  Edit({"ab", 6, false, "<Enter>"}, [](platform::HeadlessBackend&) {
    for (int i = 0; i < 6; ++i) EXPECT_EQ(AttrAt(kScreenColumn + i, kScreenRow), 0x1F) << i;
    // The cells on both sides keep 0x07, which shows that the blanks stop at the width.
    EXPECT_EQ(AttrAt(kScreenColumn + 6, kScreenRow), 0x07);
    EXPECT_EQ(AttrAt(kScreenColumn - 1, kScreenRow), 0x07);
  });
}

TEST(LineEditorTest, OverwriteAtTheLastCharacterRewritesOnlyItsCell) {
  // Before x is typed the first two cells are marked; x must leave them.
  std::string before;
  std::string after;
  Edit({"abc", 5, false, "<Right><Right>x<Enter>"}, [&](platform::HeadlessBackend& b) {
    // With two keys left both Rights are done and x is next. Overwriting c moves pos_ to 4, equal
    // to endPos_, so Type() writes that one cell; a redraw of the field would replace the marks.
    if (b.keysLeft() == 2) {
      test_support::CellAt(kScreenColumn, kScreenRow) = '#' | 0x1F00;
      test_support::CellAt(kScreenColumn + 1, kScreenRow) = '#' | 0x1F00;
      before = TextAt(kScreenColumn, kScreenRow, 5);
    }
    if (b.keysLeft() == 1) after = TextAt(kScreenColumn, kScreenRow, 5);
  });
  EXPECT_EQ(before, "##c  ");
  EXPECT_EQ(after, "##x  ");
}

TEST(LineEditorTest, CursorFollowsPosAndShowsTheMode) {
  struct Seen {
    int column = 0;
    int row = 0;
    std::uint16_t shape = 0;
  };
  Seen atStart;
  Seen inserting;
  Seen atEnd;
  // Keys as bytes: 0 82, a, 0 82, 13.
  Edit({"", 5, false, "<Ins>a<Ins><Enter>"}, [&](platform::HeadlessBackend& b) {
    Seen seen;
    platform::GetHardwareCursor(seen.column, seen.row);
    seen.shape = platform::GetCursorShape();
    // The script is 6 bytes long: 6 left is before the first key, 4 is after the first Ins, and 1
    // is after a and the second Ins.
    if (b.keysLeft() == 6) atStart = seen;
    if (b.keysLeft() == 4) inserting = seen;
    if (b.keysLeft() == 1) atEnd = seen;
  });
  EXPECT_EQ(atStart.column, kScreenColumn);
  EXPECT_EQ(atStart.row, kScreenRow);
  // The high byte is the first line and the low byte the last; 0x10 is the 16 of the descriptor's
  // CursorBottomLine.
  EXPECT_EQ(atStart.shape, 0x0110) << "overwrite: a block from line 1 to 16";
  EXPECT_EQ(inserting.shape, 0x0F10) << "insert: lines 15 and 16";
  EXPECT_EQ(atEnd.column, kScreenColumn + 1);
  EXPECT_EQ(atEnd.shape, 0x0110);
}

TEST(LineEditorTest, LeavesCursorShapeAndFollowAsFound) {
  platform::HeadlessBackend backend;
  // Ends in insert mode, so the shape to undo is not the one that Enter() set.
  backend.Type("ab<Ins>c<Left><Enter>");
  int column = 0;
  int row = 0;
  std::uint16_t shape = 0;
  // Starts as true so that the final check passes only if the run stored false.
  bool follow = true;
  platform::RunHeadless(backend, [&] {
    ResetKit();
    ScreenStartup();
    platform::SetHardwareCursor(40, 20);
    platform::SetCursorShape(0x0607);
    // Comes after ScreenStartup(), which turns following on; off is the value that the editor must
    // bring back after working with it on.
    SetCursorFollow(false);
    String255 text;
    EditField(5, 3, 10, false, text);
    platform::GetHardwareCursor(column, row);
    shape = platform::GetCursorShape();
    follow = Screen().CursorFollow;
    return 0;
  });
  EXPECT_EQ(column, 40);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(shape, 0x0607);
  EXPECT_FALSE(follow);
}

}  // namespace
}  // namespace tui
