#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>

namespace platform {
namespace {

TEST(Terminal, PcColoursBecomeTerminalColours) {
  // PC: blue 1, green 2, red 4; the terminal: red 1, green 2, blue 4. Bit 3 is bright in both.
  const int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), kAnsi[pc]) << "PC colour " << pc;
}

TEST(Terminal, EveryColourCombinationHasItsOwnPair) {
  for (const bool sixteen : {true, false}) {
    std::set<int> pairs;
    const int count = sixteen ? 128 : 64;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < (sixteen ? 16 : 8); ++fg) {
        const int pair = ColorPairOf(static_cast<std::uint8_t>(bg << 4 | fg), sixteen);
        EXPECT_GE(pair, 0);
        EXPECT_LT(pair, count);
        pairs.insert(pair);
      }
    }
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(count)) << "sixteen colours: " << sixteen;
    EXPECT_EQ(ColorPairOf(0x07, sixteen), 0);
    // Blink and, with 8 colours, brightness are attributes, not colours.
    EXPECT_EQ(ColorPairOf(0x9E, sixteen), ColorPairOf(0x1E, sixteen));
  }
  EXPECT_EQ(ColorPairOf(0x1E, false), ColorPairOf(0x16, false));
  EXPECT_NE(ColorPairOf(0x1E, true), ColorPairOf(0x16, true));
}

TEST(Terminal, CursorShapeShowsAsBlockOrBar) {
  const struct {
    std::uint16_t shape;
    int column, row;
    CursorLook look;
  } kCases[] = {
      {0x0110, 1, 1, CursorLook::kBlock},   {0x0F10, 80, 25, CursorLook::kBar},
      {0x0607, 40, 12, CursorLook::kBar},   {0x0010, 40, 12, CursorLook::kBlock},
      {0x0110, 0, 1, CursorLook::kHidden},  {0x0110, 81, 1, CursorLook::kHidden},
      {0x0F10, 1, 26, CursorLook::kHidden}, {0x0F10, 1, 0, CursorLook::kHidden},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CursorLookOf(c.shape, c.column, c.row), c.look)
        << "shape " << std::hex << c.shape << std::dec << " at " << c.column << "," << c.row;
  }
}

TEST(TerminalDeathTest, WithoutATerminalTheProgramEndsWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::uint16_t page[kCells] = {};
  EXPECT_EXIT(
      {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        TerminalBackend terminal;
        terminal.Present(page, 1, 1, 0x0607, false);
      },
      testing::ExitedWithCode(1), "must be a terminal");
}

}  // namespace
}  // namespace platform
