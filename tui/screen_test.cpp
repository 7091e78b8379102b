/*
 * Checks the screen driver by calling it and reading back the text page, the driver state and the
 * hardware cursor. Each test starts from a reset machine and a started driver, then sets a
 * rectangle, position or colours before writing. The page helpers take screen coordinates, while
 * the driver's calls take coordinates relative to the output rectangle, so the expected numbers
 * convert between the two. A cell holds its attribute in the high byte and its character in the
 * low byte.
 */
#include "tui/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_support/page.h"
#include "tui/window.h"

namespace tui {
namespace {

using test_support::AttrAt;
using test_support::CellAt;
using test_support::CharAt;
using test_support::TextAt;

class ScreenTest : public ::testing::Test {
 protected:
  // The reset leaves blanks in attribute 7 on the page, which later tests rely on to recognise
  // untouched cells.
  void SetUp() override {
    platform::ResetMachine();
    ResetKit();
    ScreenStartup();
  }

  // Column first, then row, both counted from 1, so that a single comparison covers the pair.
  static std::pair<int, int> Cursor() {
    int column = 0;
    int row = 0;
    platform::GetHardwareCursor(column, row);
    return {column, row};
  }
};

TEST_F(ScreenTest, StartupChoosesColourAndLeavesScreenAndCursor) {
  ResetKit();
  CellAt(40, 12) = 0x1E41;
  platform::SetHardwareCursor(7, 9);
  // Following goes off before GotoCell, which would otherwise take the hardware cursor away from
  // (7, 9) and spoil the last check.
  SetCursorFollow(false);
  SetColors(15, 4);
  GotoCell(30, 1);
  ScreenStartup();

  const ScreenState& s = Screen();
  EXPECT_EQ(s.CurrentAttr, 7);
  EXPECT_EQ(s.WriteX, 1);
  EXPECT_EQ(s.WriteY, 1);
  EXPECT_TRUE(s.CursorFollow);
  EXPECT_EQ(s.ActiveAdapter, 2);
  const ScreenDescriptor& d = ActiveDescriptor();
  // Compares addresses: adapter 2 lives at index 1, and the reference leads into the driver state
  // itself, not to a copy.
  EXPECT_EQ(&d, &s.descriptors[1]);
  EXPECT_EQ(d.Columns, 80);
  EXPECT_EQ(d.Rows, 25);
  EXPECT_EQ(d.RectLeft, 1);
  EXPECT_EQ(d.RectTop, 1);
  EXPECT_EQ(d.RectRight, 80);
  EXPECT_EQ(d.RectBottom, 25);
  EXPECT_EQ(d.VideoSegment, 0xB800);
  EXPECT_EQ(d.CursorBottomLine, 16);
  EXPECT_EQ(s.descriptors[0].VideoSegment, 0xB000);
  EXPECT_EQ(CellAt(40, 12), 0x1E41);
  EXPECT_EQ(Cursor(), std::make_pair(7, 9));
}

TEST_F(ScreenTest, ColourComposition) {
  struct Case {
    const char* steps;
    std::function<void()> run;
    std::uint8_t attr;
  };
  // The byte is background times 16 plus foreground, with blink as bit 7. SetColors(14, 2) gives
  // 0x2E; foreground 132 is 128 + 4 and makes it 0xA4; background 1 then clears blink and gives
  // 0x14.
  const std::vector<Case> cases = {
      {"SetColors(14, 2)", [] { SetColors(14, 2); }, 0x2E},
      {"SetColors(15, 7)", [] { SetColors(15, 7); }, 0x7F},
      {"SetColors(14, 2) SetForeground(132)", [] { SetColors(14, 2), SetForeground(132); }, 0xA4},
      {"... SetBackground(1)", [] { SetColors(14, 2), SetForeground(132), SetBackground(1); },
       0x14},
      {"SetColors(0x7F, 0): bits 4-6 of a foreground dropped", [] { SetColors(0x7F, 0); }, 0x0F},
      {"SetColors(4, 9): background 9 sets blink", [] { SetColors(4, 9); }, 0x94},
      {"SetColors(132, 7) SetForeground(1): blink stays",
       [] { SetColors(132, 7), SetForeground(1); }, 0xF1},
      {"SetColors(1, 0) SetBackground(12)", [] { SetColors(1, 0), SetBackground(12); }, 0xC1},
  };
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(Screen().CurrentAttr, c.attr) << c.steps;
  }
  SetColors(14, 2);
  EXPECT_EQ(GetBackground(), 0x20);
}

TEST_F(ScreenTest, PositionsAreRelativeToTheOutputRectangle) {
  // With the rectangle's corner at (10, 5), position (3, 4) is screen column 10 + 3 - 1 = 12 and
  // row 5 + 4 - 1 = 8.
  SetOutputRect(10, 5, 70, 17);
  SetColors(14, 2);
  GotoCell(3, 4);
  WriteChar('A');
  EXPECT_EQ(CellAt(12, 8), 0x2E41);
  EXPECT_EQ(Cursor(), std::make_pair(13, 8));
  EXPECT_EQ(CellAddress(1, 1), 4 * 80 + 9);
}

TEST_F(ScreenTest, WritingWrapsAtTheScreenWidth) {
  struct Case {
    const char* what;
    std::uint16_t rectLeft, x, y;
    bool repeated;
    std::uint16_t count;
    int firstColumn, firstRow;  // screen cell of the first character
    int endX, endY;             // write position afterwards
  };
  // The write column wraps when it passes 80, counted from the rectangle's left edge and not the
  // screen's. Ten characters from column 75 end at 85, which becomes column 5 one row down; 81
  // from column 80 end at 161, which becomes column 1 two rows down. Exactly 80 or 160 stays in
  // column 80 of its row.
  const Case cases[] = {
      {"text of 10 at column 75", 1, 75, 3, false, 10, 75, 3, 5, 4},
      {"text of 5 at column 70 of a rectangle from column 11", 11, 70, 3, false, 5, 80, 3, 75, 3},
      {"3 repeated at column 79", 1, 79, 3, true, 3, 79, 3, 2, 4},
      {"81 repeated at column 80: column 161", 1, 80, 3, true, 81, 80, 3, 1, 5},
      {"80 repeated at column 80: column 160", 1, 80, 3, true, 80, 80, 3, 80, 4},
      {"text of 80 at column 1 of a rectangle from column 11", 11, 1, 3, false, 80, 11, 3, 1, 4},
  };
  for (const Case& c : cases) {
    // Every case needs a blank page, or cells left by the one before would upset the checks on
    // both neighbours.
    SetUp();
    SetOutputRect(c.rectLeft, 1, 80, 25);
    GotoCell(c.x, c.y);
    SetColors(15, 1);
    if (c.repeated) {
      WriteRepeated(c.count, '*');
    } else {
      std::string text;
      for (int i = 0; i < c.count; ++i) text.push_back(static_cast<char>('A' + i % 26));
      WriteText(text);
    }
    std::string written;
    // Cells are followed by page index, so a run that passes the right edge continues in the first
    // column of the next row.
    const int first = (c.firstRow - 1) * 80 + c.firstColumn - 1;
    for (int i = 0; i < c.count; ++i) {
      const std::uint16_t cell = platform::TextPage()[first + i];
      EXPECT_EQ(cell >> 8, 0x1F) << c.what << ", cell " << i;
      written.push_back(static_cast<char>(cell & 0xFF));
    }
    EXPECT_EQ(written.find_first_of(' '), std::string::npos) << c.what;
    EXPECT_EQ(platform::TextPage()[first - 1] >> 8, 7) << c.what << ": nothing before";
    EXPECT_EQ(platform::TextPage()[first + c.count] >> 8, 7) << c.what << ": nothing after";
    EXPECT_EQ(Screen().WriteX, c.endX) << c.what;
    EXPECT_EQ(Screen().WriteY, c.endY) << c.what;
    // The cursor may be expected beyond column 80: the second case ends at 11 + 75 - 1 = 85.
    EXPECT_EQ(Cursor(), std::make_pair(c.rectLeft + c.endX - 1, c.endY)) << c.what;
  }
}

TEST_F(ScreenTest, EmptyWritesLeaveEverythingButPlaceTheCursor) {
  GotoCell(20, 4);
  // Moved behind the driver's back, so that its return to (20, 4) can only come from the empty
  // write.
  platform::SetHardwareCursor(1, 1);
  WriteText("");
  EXPECT_EQ(Cursor(), std::make_pair(20, 4));
  platform::SetHardwareCursor(1, 1);
  WriteRepeated(0, '*');
  EXPECT_EQ(Cursor(), std::make_pair(20, 4));
  EXPECT_EQ(Screen().WriteX, 20);
  EXPECT_EQ(Screen().WriteY, 4);
  EXPECT_EQ(CellAt(20, 4), 0x0720);
}

TEST_F(ScreenTest, CursorStaysWhenItDoesNotFollow) {
  platform::SetHardwareCursor(3, 3);
  SetCursorFollow(false);
  GotoCell(10, 10);
  WriteText("abc");
  WriteChar('d');
  // Changing the rectangle also moves the write position, so it is tried as well as the writes.
  SetOutputRect(5, 5, 20, 20);
  EXPECT_EQ(Cursor(), std::make_pair(3, 3));
  EXPECT_EQ(TextAt(10, 10, 4), "abcd");
}

TEST_F(ScreenTest, FillRectFillsRelativeCellsAndKeepsThePosition) {
  SetOutputRect(10, 5, 70, 17);
  GotoCell(7, 7);
  // Put away from the write position, which is screen cell (16, 11), so that a fill that placed
  // the cursor would show.
  platform::SetHardwareCursor(2, 2);
  SetColors(0, 7);
  // Relative (2, 3) to (4, 4) covers screen columns 11 to 13 in rows 7 and 8; the strings below
  // include one untouched cell on each side.
  FillRect(2, 3, 4, 4, '#');
  EXPECT_EQ(TextAt(10, 7, 5), " ### ");
  EXPECT_EQ(TextAt(10, 8, 5), " ### ");
  EXPECT_EQ(TextAt(11, 6, 3), "   ");
  EXPECT_EQ(TextAt(11, 9, 3), "   ");
  EXPECT_EQ(AttrAt(11, 7), 0x70);
  EXPECT_EQ(Screen().WriteX, 7);
  EXPECT_EQ(Screen().WriteY, 7);
  EXPECT_EQ(Cursor(), std::make_pair(2, 2));
}

TEST_F(ScreenTest, SaveAndRestoreARectangleElsewhere) {
  test_support::PaintPattern();
  // Three columns by two rows take 3 x 2 x 2 + 4 = 16 bytes; the last four of the 20 stay 0xEE as
  // a guard.
  EXPECT_EQ(SaveImageSize(1, 1, 3, 2), 16u);
  std::uint8_t buffer[20];
  std::memset(buffer, 0xEE, sizeof buffer);
  SaveRect(1, 1, 3, 2, buffer);
  std::uint16_t header[2];
  std::memcpy(header, buffer, 4);
  EXPECT_EQ(header[0], 3);
  EXPECT_EQ(header[1], 2);
  for (int i = 16; i < 20; ++i) EXPECT_EQ(buffer[i], 0xEE) << "byte " << i;

  std::vector<std::uint16_t> before(platform::TextPage(), platform::TextPage() + platform::kCells);
  RestoreRect(5, 5, buffer);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = column >= 5 && column <= 7 && row >= 5 && row <= 6;
      // Inside the target the cell comes from the saved corner at (1, 1): screen cell (6, 6) must
      // equal the old (2, 2).
      const std::uint16_t expected = before[static_cast<std::size_t>(
          inside ? (row - 5) * 80 + (column - 5) : (row - 1) * 80 + column - 1)];
      ASSERT_EQ(CellAt(column, row), expected) << "column " << column << ", row " << row;
    }
  }
}

TEST_F(ScreenTest, ClearScreenInAWindowBlanksEverythingAndGoesToItsCorner) {
  test_support::PaintPattern();
  SetOutputRect(10, 5, 70, 17);
  GotoCell(30, 8);
  SetColors(14, 1);
  ClearScreen();
  for (int i = 0; i < platform::kCells; ++i) {
    // Background 1 and foreground 14 make 0x1E, and 0x20 is the space; cells outside the rectangle
    // count too.
    ASSERT_EQ(platform::TextPage()[i], 0x1E20) << "cell " << i;
  }
  EXPECT_EQ(Screen().WriteX, 1);
  EXPECT_EQ(Screen().WriteY, 1);
  EXPECT_EQ(Cursor(), std::make_pair(10, 5));
}

// Cells past the last one of the page are dropped; the sanitizers see any stray write.
TEST_F(ScreenTest, NothingIsWrittenOutsideThePage) {
  GotoCell(78, 25);
  WriteText("ABCDEFGHIJ");
  EXPECT_EQ(TextAt(78, 25, 3), "ABC");
  GotoCell(80, 25);
  WriteRepeated(500, '#');
  EXPECT_EQ(CharAt(80, 25), '#');
  FillRect(75, 24, 90, 30, '+');
  EXPECT_EQ(TextAt(75, 25, 6), "++++++");

  test_support::PaintPattern();
  const std::uint16_t corner = CellAt(70, 20);
  // The image is sized for the full 26 x 11 rectangle, 576 bytes, although part of it lies off the
  // page.
  std::vector<std::uint8_t> image(SaveImageSize(70, 20, 95, 30));
  SaveRect(70, 20, 95, 30, image.data());
  RestoreRect(60, 22, image.data());
  EXPECT_EQ(CellAt(60, 22), corner);

  // Column 0 of row 1 is index -1, so "x" is dropped while "y" and "z" land in the first two
  // cells.
  GotoCell(0, 1);
  EXPECT_EQ(CellAddress(0, 1), -1);
  WriteText("xyz");
  EXPECT_EQ(TextAt(1, 1, 2), "yz");
}

}  // namespace
}  // namespace tui
