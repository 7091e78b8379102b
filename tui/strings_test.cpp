/*
 * Checks title padding with a table of cases, then the cursor stacks and the cursor shape against
 * the emulated hardware cursor. The stack tests push known positions and record where each pop
 * sends the cursor, which shows both the order of entries and what happens when pushes and pops do
 * not match in number.
 */
#include "tui/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace tui {
namespace {

TEST(PadTextTest, Table) {
  struct Case {
    std::string source;
    int width;
    int justification;
    std::string expected;
  };
  // The rows cover even and odd remainders, texts already too long, an unknown justification,
  // width 0 and the full capacity of 255. For width 59 the 16-character title leaves 43 spaces, 22
  // in front and 21 behind.
  const Case cases[] = {
      {"abc", 8, JustifyLeft, "abc     "},
      {"abc", 8, JustifyCentre, "   abc  "},
      {"abc", 8, JustifyRight, "     abc"},
      {"abcd", 8, JustifyCentre, "  abcd  "},
      {"abcdefghij", 8, JustifyLeft, "abcdefghij"},
      {"abcdefghij", 8, JustifyCentre, "abcdefghij"},
      {"abcdefghij", 8, JustifyRight, "abcdefghij"},
      {"abc", 8, 3, "abc"},
      {"abc", 0, JustifyCentre, "abc"},
      {"", 1, JustifyCentre, " "},
      {"", 3, JustifyCentre, "   "},
      {"Number of Verses", 59, JustifyCentre,
       std::string(22, ' ') + "Number of Verses" + std::string(21, ' ')},
      {"x", 255, JustifyRight, std::string(254, ' ') + "x"},
  };
  for (const Case& c : cases) {
    // Starting with other text shows that the result replaces the destination and is not added to
    // it.
    String255 out("old text");
    PadText(c.source, out, static_cast<std::uint8_t>(c.width),
            static_cast<std::uint8_t>(c.justification));
    EXPECT_EQ(out.str(), c.expected)
        << '"' << c.source << "\" width " << c.width << " justification " << c.justification;
  }
}

TEST(PadTextTest, SourceMayBeTheDestination) {
  String255 text("ab");
  // The view points into the string being written, which works because PadText finishes its own
  // copy before assigning.
  PadText(text.view(), text, 6, JustifyCentre);
  EXPECT_EQ(text.str(), "  ab  ");
}

class CursorStackTest : public ::testing::Test {
 protected:
  // The kit's own stack outlives a single test, so it is zeroed here along with the machine.
  void SetUp() override {
    platform::ResetMachine();
    ResetStrings();
  }

  static std::pair<int, int> Cursor() {
    int column = 0;
    int row = 0;
    platform::GetHardwareCursor(column, row);
    return {column, row};
  }

  // Pushes positions (10 + i, 1 + i) for i = 1 to pushes, then pops popped times and returns
  // where the cursor went each time.
  static std::vector<std::pair<int, int>> PushThenPop(CursorStack& stack, int pushes, int popped) {
    for (int i = 1; i <= pushes; ++i) {
      platform::SetHardwareCursor(10 + i, 1 + i);
      PushCursor(stack);
    }
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < popped; ++i) {
      // The cursor is parked in the last cell before each pop, so a pop that did not move it would
      // show up as (80, 25).
      platform::SetHardwareCursor(80, 25);
      PopCursor(stack);
      seen.push_back(Cursor());
    }
    return seen;
  }

  // This must give the same positions as the pushes in PushThenPop, since expected lists are built
  // from it.
  static std::pair<int, int> P(int i) { return {10 + i, 1 + i}; }
};

// Five pushes fill the stack. Each pop leaves a copy of P(1) at the bottom, so the sixth pop finds
// P(1) again.
TEST_F(CursorStackTest, FivePushesThenSixPopsRepeatTheOldest) {
  CursorStack stack;
  EXPECT_EQ(PushThenPop(stack, 5, 6),
            (std::vector<std::pair<int, int>>{P(5), P(4), P(3), P(2), P(1), P(1)}));
}

// The sixth push shifts P(1) out, which makes P(2) the oldest entry and the one that repeats.
TEST_F(CursorStackTest, SixPushesDropTheFirst) {
  CursorStack stack;
  EXPECT_EQ(PushThenPop(stack, 6, 6),
            (std::vector<std::pair<int, int>>{P(6), P(5), P(4), P(3), P(2), P(2)}));
}

TEST_F(CursorStackTest, PopOfAnEntryNeverPushedLeavesTheCursor) {
  platform::SetHardwareCursor(33, 12);
  PopCursorGlobal();
  EXPECT_EQ(Cursor(), std::make_pair(33, 12));

  CursorStack stack;
  // Column 81 is one past the screen; the valid row does not help, as both parts must be in range.
  stack.column[4] = 81;
  stack.row[4] = 3;
  PopCursor(stack);
  EXPECT_EQ(Cursor(), std::make_pair(33, 12));
}

TEST_F(CursorStackTest, GlobalStackIsTheKitsOwn) {
  platform::SetHardwareCursor(4, 5);
  PushCursorGlobal();
  CursorStack other;
  platform::SetHardwareCursor(6, 7);
  // A push onto another stack between the global push and pop must not change what the global pop
  // returns.
  PushCursor(other);
  platform::SetHardwareCursor(1, 1);
  PopCursorGlobal();
  EXPECT_EQ(Cursor(), std::make_pair(4, 5));

  ResetStrings();
  platform::SetHardwareCursor(9, 9);
  PopCursorGlobal();
  EXPECT_EQ(Cursor(), std::make_pair(9, 9));
}

TEST_F(CursorStackTest, ShapeGoesStraightToTheCursor) {
  SetCursorLines(15, 16);
  EXPECT_EQ(platform::GetCursorShape(), 0x0F10);
  std::uint16_t shape = 0;
  GetCursorShape(shape);
  EXPECT_EQ(shape, 0x0F10);
  SetCursorShape(0x2000);
  GetCursorShape(shape);
  EXPECT_EQ(shape, 0x2000);
}

}  // namespace
}  // namespace tui
