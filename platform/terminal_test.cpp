#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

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

// Reads what the terminal shows until `text` appears or a few seconds pass.
bool ReadUntil(int master, std::string& out, const std::string& text) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (out.find(text) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char bytes[4096];
    const ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) return false;
    out.append(bytes, static_cast<std::size_t>(got));
  }
  return true;
}

// In a pseudo-terminal: control keys reach the program as bytes (Ctrl+C, Ctrl+S and Ctrl+Q
// neither signal nor stop the output), and the terminal's modes come back at the end.
TEST(TerminalPty, KeysArriveRawAndTheModesComeBack) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    std::uint16_t page[kCells];
    for (std::uint16_t& cell : page) cell = 0x0720;
    const char kMark[] = "READY";
    for (int i = 0; kMark[i] != '\0'; ++i) page[i] = static_cast<std::uint16_t>(0x1E00 | kMark[i]);
    TerminalBackend terminal;
    terminal.Present(page, 1, 1, 0x0607, false);
    int keys[5];
    for (int& key : keys) key = terminal.ReadKey();
    terminal.Shutdown({});
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    const bool same = before.c_iflag == after.c_iflag && before.c_oflag == after.c_oflag &&
                      before.c_lflag == after.c_lflag;
    std::printf("RESULT %d %d %d %d %d %s END\n", keys[0], keys[1], keys[2], keys[3], keys[4],
                same ? "same" : "changed");
    std::fflush(stdout);
    _exit(0);
  }
  std::string out;
  EXPECT_TRUE(ReadUntil(master, out, "READY"));
  const char kKeys[] = "\x03\x13\x11\x1B[A";
  ASSERT_EQ(write(master, kKeys, sizeof kKeys - 1), static_cast<ssize_t>(sizeof kKeys - 1));
  EXPECT_TRUE(ReadUntil(master, out, " END"));
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_NE(out.find("RESULT 3 19 17 0 72 same END"), std::string::npos)
      << out.substr(out.size() > 200 ? out.size() - 200 : 0);
}

}  // namespace
}  // namespace platform
