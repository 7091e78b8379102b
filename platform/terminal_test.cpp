#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {

TEST(Terminal, PcColoursBecomeTerminalColours) {
  // PC: blue 1, green 2, red 4; the terminal: red 1, green 2, blue 4. Bit 3 is bright in both.
  const int kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(PcToAnsi(pc), kAnsi[pc]) << "PC colour " << pc;
}

TEST(Terminal, EveryColourCombinationHasItsOwnPair) {
  for (const bool sixteen : {true, false}) {
    for (const bool spared : {true, false}) {
      std::set<int> pairs;
      const int count = sixteen ? 128 : 64;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < (sixteen ? 16 : 8); ++fg) {
          const int pair = ColorPairOf(static_cast<std::uint8_t>(bg << 4 | fg), sixteen, spared);
          EXPECT_GE(pair, spared ? 1 : 0);
          EXPECT_LT(pair, spared ? count + 1 : count);
          pairs.insert(pair);
        }
      }
      EXPECT_EQ(pairs.size(), static_cast<std::size_t>(count)) << "sixteen colours: " << sixteen;
      // Pair 0 is the terminal's own colours: attribute 7's only when no pair is spared.
      EXPECT_EQ(ColorPairOf(0x07, sixteen, spared) == 0, !spared);
      // Blink and, with 8 colours, brightness are attributes, not colours.
      EXPECT_EQ(ColorPairOf(0x9E, sixteen, spared), ColorPairOf(0x1E, sixteen, spared));
    }
  }
  EXPECT_EQ(ColorPairOf(0x1E, false, true), ColorPairOf(0x16, false, true));
  EXPECT_NE(ColorPairOf(0x1E, true, true), ColorPairOf(0x16, true, true));
}

// The PC's palette where the terminal can show it: nearest in 256 colours, exact in direct
// colour; else the sixteen colours, the terminal's palette deciding their look.
TEST(Terminal, PcColoursAreThePcPaletteWhereTheTerminalHasColoursEnough) {
  const struct {
    int pc;
    int sixteen, cube, direct;
  } kCases[] = {
      {0, 0, 16, 0x000000},    {1, 4, 19, 0x0000aa},   {6, 3, 130, 0xaa5500},
      {7, 7, 248, 0xaaaaaa},   {8, 8, 240, 0x555555},  {14, 11, 227, 0xffff55},
      {15, 15, 231, 0xffffff}, {12, 9, 203, 0xff5555},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TerminalColourOf(c.pc, 16), c.sixteen) << c.pc;
    EXPECT_EQ(TerminalColourOf(c.pc, 88), c.sixteen) << c.pc;
    EXPECT_EQ(TerminalColourOf(c.pc, 256), c.cube) << c.pc;
    EXPECT_EQ(TerminalColourOf(c.pc, 1 << 24), c.direct) << c.pc;
  }
}

// Each character in the locale's character set: itself where it holds it, else the line
// drawing set, a near form or "?".
TEST(Terminal, ThePageIsDrawnInTheLocalesCharacterSet) {
  const struct {
    std::uint8_t cp437;
    Charset charset;
    char32_t ch;
    bool lineDrawing;
  } kCases[] = {
      {'A', Charset::kAscii, U'A', false},   {0xDF, Charset::kUtf8, U'▀', false},
      {0xDF, Charset::kAscii, U'o', true},   {0xDB, Charset::kLatin1, U'0', true},
      {0x82, Charset::kLatin1, U'é', false}, {0x82, Charset::kAscii, U'e', false},
      {0x91, Charset::kAscii, U'a', false},  {0x10, Charset::kAscii, U'+', true},
      {0xC4, Charset::kAscii, U'q', true},   {0xCD, Charset::kLatin1, U'q', true},
      {0xB3, Charset::kAscii, U'x', true},   {0x01, Charset::kAscii, U'?', false},
      {0x01, Charset::kUtf8, U'☺', false},   {0xAE, Charset::kLatin1, U'«', false},
  };
  for (const auto& c : kCases) {
    const TerminalGlyph glyph = GlyphFor(c.cp437, c.charset);
    EXPECT_EQ(glyph.ch, c.ch) << "code " << int{c.cp437} << " in charset " << int(c.charset);
    EXPECT_EQ(glyph.lineDrawing, c.lineDrawing) << "code " << int{c.cp437};
  }
}

TEST(Terminal, ThePageIsCentredInALargerTerminal) {
  const struct {
    int width, height;
    PageOffset offset;
  } kCases[] = {
      {80, 25, {0, 0}}, {80, 24, {0, 0}}, {120, 40, {20, 7}}, {81, 26, {0, 0}}, {83, 30, {1, 2}},
  };
  for (const auto& c : kCases) {
    const PageOffset offset = PageOffsetIn(c.width, c.height);
    EXPECT_EQ(offset.column, c.offset.column) << c.width << "x" << c.height;
    EXPECT_EQ(offset.row, c.offset.row) << c.width << "x" << c.height;
  }
}

TEST(Terminal, TheClipboardEscapeCarriesTheTextInBase64) {
  EXPECT_EQ(ClipboardSequence(""), "\033]52;c;\a");
  EXPECT_EQ(ClipboardSequence("M"), "\033]52;c;TQ==\a");
  EXPECT_EQ(ClipboardSequence("Ma"), "\033]52;c;TWE=\a");
  EXPECT_EQ(ClipboardSequence("Man"), "\033]52;c;TWFu\a");
  EXPECT_EQ(ClipboardSequence("\xC3\xA6 (JOH 3:16)"), "\033]52;c;w6YgKEpPSCAzOjE2KQ==\a");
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

// A child process on a pseudo-terminal of 80 x 25 with TERM=xterm-256color; the test reads
// what it shows and types at it.
class TerminalPty : public testing::Test {
 protected:
  void TearDown() override {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      Wait();
    }
    if (master_ >= 0) close(master_);
  }

  // Runs `body` in the child, which then ends with code 0.
  template <typename Body>
  void Start(Body body) {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      setenv("TERM", "xterm-256color", 1);
      body();
      std::fflush(stdout);
      _exit(0);
    }
  }

  // Reads the terminal until `text` appears after position `from`, for some seconds at most.
  bool ReadUntil(const std::string& text, std::size_t from = 0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out_.find(text, from) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char bytes[4096];
      const ssize_t got = read(master_, bytes, sizeof bytes);
      if (got <= 0) return false;
      out_.append(bytes, static_cast<std::size_t>(got));
    }
    return true;
  }

  void Type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  void Resize(int columns, int rows) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master_, TIOCSWINSZ, &size);
  }

  // The child's wait status; a child that does not end within some seconds is killed.
  int Wait() {
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(child_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(child_, SIGKILL);
        waitpid(child_, &status, 0);
        break;
      }
      usleep(10000);
    }
    child_ = -1;
    return status;
  }

  std::string Tail() const { return out_.substr(out_.size() > 300 ? out_.size() - 300 : 0); }

  int master_ = -1;
  pid_t child_ = -1;
  std::string out_;
};

// Shows a page with READY in its top-left corner.
void ShowReady(TerminalBackend& terminal) {
  std::uint16_t page[kCells];
  for (std::uint16_t& cell : page) cell = 0x0720;
  const std::string_view mark = "READY";
  for (std::size_t i = 0; i < mark.size(); ++i) {
    page[i] = static_cast<std::uint16_t>(0x1E00 | mark[i]);
  }
  terminal.Present(page, 1, 1, 0x0607, false);
}

std::string ModesOf(const termios& modes) {
  return std::to_string(modes.c_iflag) + " " + std::to_string(modes.c_oflag) + " " +
         std::to_string(modes.c_lflag);
}

// Control keys reach the program as bytes (Ctrl+C, Ctrl+S and Ctrl+Q neither signal nor stop
// the output), and the terminal's modes come back at the end.
TEST_F(TerminalPty, KeysArriveRawAndTheModesComeBack) {
  Start([] {
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    TerminalBackend terminal;
    ShowReady(terminal);
    int keys[5];
    for (int& key : keys) key = terminal.ReadKey();
    terminal.Shutdown({});
    termios after{};
    tcgetattr(STDIN_FILENO, &after);
    std::printf("RESULT %d %d %d %d %d %s END\n", keys[0], keys[1], keys[2], keys[3], keys[4],
                ModesOf(before) == ModesOf(after) ? "same" : "changed");
  });
  ASSERT_TRUE(ReadUntil("READY"));
  Type("\x03\x13\x11\x1B[A");
  EXPECT_TRUE(ReadUntil(" END"));
  EXPECT_EQ(Wait(), 0);
  EXPECT_NE(out_.find("RESULT 3 19 17 0 72 same END"), std::string::npos) << Tail();
}

// The console lines at the end show every code as its glyph: a line holding a terminal's
// commands (set the title, go to the alternate screen) reaches the terminal as text.
TEST_F(TerminalPty, TheConsoleLinesAtTheEndAreGlyphsNotCommands) {
  Start([] {
    TerminalBackend terminal;
    ShowReady(terminal);
    terminal.ReadKey();
    terminal.Shutdown({"A \x1B]2;x\x07 title", "\x1B[?1049h"});
    std::printf("RESULT END\n");
  });
  ASSERT_TRUE(ReadUntil("READY"));
  Type("q");
  EXPECT_TRUE(ReadUntil(" END"));
  EXPECT_EQ(Wait(), 0);
  EXPECT_EQ(out_.find("\x1B]2;x"), std::string::npos) << Tail();
  const std::size_t lines = out_.find("A \u2190]2;x\u2022 title");
  ASSERT_NE(lines, std::string::npos) << Tail();
  EXPECT_EQ(out_.find('\x07', lines), std::string::npos) << Tail();
  EXPECT_EQ(out_.find("\x1B[?1049h", lines), std::string::npos) << Tail();
  EXPECT_NE(out_.find("\u2190[?1049h", lines), std::string::npos) << Tail();
}

// Too small a terminal says so; grown again, it shows the page again.
TEST_F(TerminalPty, ResizeBelowThePageShowsAMessageThenThePage) {
  Start([] {
    TerminalBackend terminal;
    ShowReady(terminal);
    const int key = terminal.ReadKey();
    terminal.Shutdown({});
    std::printf("RESULT %d END\n", key);
  });
  ASSERT_TRUE(ReadUntil("READY"));
  Resize(60, 20);
  ASSERT_TRUE(ReadUntil("please make the window larger")) << Tail();
  const std::size_t message = out_.size();
  Resize(kColumns, kRows);
  EXPECT_TRUE(ReadUntil("READY", message)) << Tail();
  Type("q");
  EXPECT_TRUE(ReadUntil(" END"));
  EXPECT_EQ(Wait(), 0);
  EXPECT_NE(out_.find("RESULT 113 END"), std::string::npos) << Tail();
}

// At 24 rows, the first size of most terminal windows, the page shows without its blank last
// row; a page that draws on row 25 gets the message, words whole, until the window grows.
TEST_F(TerminalPty, TwentyFourRowsShowThePageWhileItsLastRowIsBlank) {
  Start([] {
    TerminalBackend terminal;
    ShowReady(terminal);
    terminal.ReadKey();
    std::uint16_t page[kCells];
    for (std::uint16_t& cell : page) cell = 0x0720;
    page[kCells - 1] = 0x1E00 | 'Z';
    terminal.Present(page, 1, 1, 0x0607, false);
    const int key = terminal.ReadKey();
    terminal.Shutdown({});
    std::printf("RESULT %d END\n", key);
  });
  ASSERT_TRUE(ReadUntil("READY"));
  // The page drawn again at the new size: the key comes after the resize was seen.
  const std::size_t resized = out_.size();
  Resize(kColumns, kRows - 1);
  ASSERT_TRUE(ReadUntil("READY", resized)) << Tail();
  Type("a");
  ASSERT_TRUE(ReadUntil("press Esc to leave")) << Tail();
  EXPECT_EQ(out_.find("needs at least"), std::string::npos) << Tail();
  EXPECT_NE(out_.find("draws on row 25"), std::string::npos) << Tail();
  const std::size_t message = out_.size();
  Resize(kColumns, kRows);
  EXPECT_TRUE(ReadUntil("Z", message)) << Tail();
  Type("q");
  EXPECT_TRUE(ReadUntil(" END"));
  EXPECT_EQ(Wait(), 0);
  EXPECT_NE(out_.find("RESULT 113 END"), std::string::npos) << Tail();
}

// The message breaks its lines at blanks: no word is cut at the edge of a narrow terminal.
TEST_F(TerminalPty, TheTooSmallMessageBreaksAtBlanks) {
  Start([] {
    TerminalBackend terminal;
    ShowReady(terminal);
    terminal.ReadKey();
  });
  ASSERT_TRUE(ReadUntil("READY"));
  const std::size_t from = out_.size();
  Resize(30, 10);
  ASSERT_TRUE(ReadUntil("to leave.", from)) << Tail();
  // Each line goes to its row with a cursor move; a word cut in two would have one in it.
  for (const std::string_view word : {"terminal", "columns", "Veradyne", "larger,"}) {
    EXPECT_NE(out_.find(word, from), std::string::npos) << word << ": " << Tail();
  }
  Type("\x1B");
  Wait();
}

// A program that does not come back to wait or draw still leaves the terminal sane when it
// is told to end.
TEST_F(TerminalPty, SignalToABusyProgramRestoresTheTerminal) {
  Start([] {
    termios before{};
    tcgetattr(STDIN_FILENO, &before);
    std::printf("BEFORE %s END\n", ModesOf(before).c_str());
    std::fflush(stdout);
    TerminalBackend terminal;
    ShowReady(terminal);
    for (;;) pause();
  });
  ASSERT_TRUE(ReadUntil("READY"));
  const std::size_t begin = out_.find("BEFORE ") + 7;
  const std::string before = out_.substr(begin, out_.find(" END", begin) - begin);
  kill(child_, SIGTERM);
  const int status = Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
  termios after{};
  tcgetattr(master_, &after);
  EXPECT_EQ(ModesOf(after), before);
  ReadUntil("\x1B[?1049l");
  EXPECT_NE(out_.find("\x1B[?1049l"), std::string::npos) << "still on the alternate screen";
}

// A child that shows the page, its modes before the display came up, and the checks that
// the terminal came back.
class BusyTerminalPty : public TerminalPty {
 protected:
  // Starts a child that shows READY, then runs `then`, then sleeps for ever (busy) or waits
  // for a key. Ending as told, it first writes STEP on standard error.
  template <typename Then>
  std::string StartBusy(Then then, bool waitsForKey = false) {
    if (master_ >= 0) close(master_);
    master_ = -1;
    out_.clear();
    Start([then, waitsForKey] {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);  // the signals that dump core leave no file behind
      termios before{};
      tcgetattr(STDIN_FILENO, &before);
      std::printf("BEFORE %s END\n", ModesOf(before).c_str());
      std::fflush(stdout);
      static TerminalBackend terminal;
      SetBackend(&terminal);
      SetInterruptedEndStep([] { WriteErrorLine("STEP"); });
      ShowReady(terminal);
      then();
      if (waitsForKey) terminal.ReadKey();
      for (;;) pause();
    });
    if (!ReadUntil("READY")) return {};
    const std::size_t begin = out_.find("BEFORE ") + 7;
    return out_.substr(begin, out_.find(" END", begin) - begin);
  }

  void ExpectRestored(const std::string& before, const std::string& what) {
    termios after{};
    tcgetattr(master_, &after);
    EXPECT_EQ(ModesOf(after), before) << what;
    ReadUntil("\x1B[?1049l");
    EXPECT_NE(out_.find("\x1B[?1049l"), std::string::npos)
        << what << ": still on the alternate screen";
  }

  // Whether the step before an end told from outside ran, after the terminal came back.
  bool StepRan() {
    ReadUntil("STEP");
    const std::size_t step = out_.find("STEP");
    return step != std::string::npos && out_.find("\x1B[?1049l") < step;
  }
};

// Every signal told to end a waiting program ends it at once: the settings step, the terminal
// back, and 128 + the signal's number; the real-time signals too.
TEST_F(BusyTerminalPty, EverySignalThatWouldEndTheProgramRestoresTheTerminalFirst) {
  std::vector<int> signals = {SIGRTMIN, SIGRTMAX};
  for (const SignalRule& rule : SignalRules()) {
    if (rule.end == SignalEnd::kAtNextWait) signals.push_back(rule.signal);
  }
  for (const int signal : signals) {
    const std::string before = StartBusy([] {}, true);
    ASSERT_FALSE(before.empty()) << Tail();
    kill(child_, signal);
    const int status = Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
        << strsignal(signal) << ": status " << status;
    ExpectRestored(before, strsignal(signal));
    EXPECT_TRUE(StepRan()) << strsignal(signal) << ": " << Tail();
  }
}

// An alarm from outside is a signal to end like the others, also for a program that is busy
// (the backend's own alarm is its second signal).
TEST_F(BusyTerminalPty, AnAlarmFromOutsideEndsABusyProgramWithItsOwnStatus) {
  const std::string before = StartBusy([] {});
  ASSERT_FALSE(before.empty()) << Tail();
  kill(child_, SIGALRM);
  const int status = Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGALRM) << "status " << status;
  ExpectRestored(before, "SIGALRM");
}

// A file-size limit does not end the program: the write over it fails with EFBIG, which the
// program reports as any failed write.
TEST_F(BusyTerminalPty, AWriteOverTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
  const std::string path = testing::TempDir() + "veradyne-terminal-fsize";
  const std::string before = StartBusy([path] {
    const rlimit small{2, 2};
    setrlimit(RLIMIT_FSIZE, &small);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const ssize_t written = write(file, "four", 4);
    const ssize_t over = write(file, "more", 4);
    const int error = errno;
    close(file);
    unlink(path.c_str());
    std::printf("WROTE %zd %zd %s END\n", written, over, error == EFBIG ? "EFBIG" : "other");
    std::fflush(stdout);
  });
  ASSERT_FALSE(before.empty()) << Tail();
  EXPECT_TRUE(ReadUntil("WROTE 2 -1 EFBIG END")) << Tail();
  kill(child_, SIGXFSZ);  // ignored
  kill(child_, SIGTERM);
  const int status = Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << "status " << status;
  ExpectRestored(before, "SIGXFSZ");
}

// Ctrl+\ from elsewhere, a hang-up and an interrupt end the program as a termination does.
TEST_F(BusyTerminalPty, EveryEndSignalRestoresTheTerminal) {
  for (const int signal : {SIGQUIT, SIGHUP, SIGINT}) {
    const std::string before = StartBusy([] {});
    ASSERT_FALSE(before.empty()) << Tail();
    kill(child_, signal);
    const int status = Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + signal)
        << strsignal(signal) << ": status " << status;
    ExpectRestored(before, strsignal(signal));
  }
}

// A fault or an abort restores the terminal, then the program dies of that very signal.
TEST_F(BusyTerminalPty, AFatalSignalRestoresTheTerminalAndStillKills) {
  std::vector<int> signals;
  for (const SignalRule& rule : SignalRules()) {
    if (rule.end == SignalEnd::kRestoreAndDie) signals.push_back(rule.signal);
  }
  EXPECT_EQ(signals, (std::vector<int>{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS}));
  for (const int signal : signals) {
    const std::string before = StartBusy([] {});
    ASSERT_FALSE(before.empty()) << Tail();
    kill(child_, signal);
    const int status = Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
        << strsignal(signal) << ": status " << status;
    ExpectRestored(before, strsignal(signal));
  }
}

// An exception that nothing catches restores the terminal and says what it was.
TEST_F(BusyTerminalPty, AnUncaughtExceptionRestoresTheTerminalAndSaysWhy) {
  // Ending in a handler is what an exception that leaves main comes to; the test framework
  // would catch one thrown here.
  const std::string before = StartBusy([] {
    try {
      throw std::runtime_error("the index of the books is missing");
    } catch (...) {
      std::terminate();
    }
  });
  ASSERT_FALSE(before.empty()) << Tail();
  const int status = Wait();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
  ExpectRestored(before, "uncaught exception");
  ReadUntil("books is missing");
  const std::size_t restored = out_.find("\x1B[?1049l");
  const std::size_t message = out_.find("the index of the books is missing");
  ASSERT_NE(message, std::string::npos) << Tail();
  EXPECT_LT(restored, message) << "the message went to the alternate screen";
}

// Under the too-small message the page cannot be seen, but Esc and Ctrl+C still leave.
TEST_F(TerminalPty, TooSmallATerminalStillLetsTheUserLeave) {
  for (const std::string_view key : {"\x1B", "\x03"}) {
    if (master_ >= 0) close(master_);
    out_.clear();
    Start([] {
      static TerminalBackend terminal;
      SetBackend(&terminal);
      SetInterruptedEndStep([] { WriteErrorLine("STEP"); });
      ShowReady(terminal);
      const int got = terminal.ReadKey();
      std::printf("RESULT %d END\n", got);
    });
    ASSERT_TRUE(ReadUntil("READY"));
    Resize(kColumns, kRows - 2);
    ASSERT_TRUE(ReadUntil("or press Esc to leave")) << Tail();
    Type("xy\x1B[A");  // other keys, an arrow among them, do nothing
    // Still running after them, the message shown again for a size still too small.
    Resize(kColumns, kRows - 3);
    ASSERT_TRUE(ReadUntil("has 80 columns and 22 rows")) << Tail();
    Type(key);
    const int status = Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT)
        << "key " << static_cast<int>(key[0]) << ": status " << status;
    EXPECT_EQ(out_.find("RESULT"), std::string::npos) << Tail();
    EXPECT_TRUE(ReadUntil("STEP")) << "the settings are kept: " << Tail();
  }
}

// A terminal that cannot place the cursor gets a clear refusal before anything is drawn.
TEST_F(TerminalPty, ATerminalWithoutCursorAddressingIsRefused) {
  for (const char* type : {"dumb", "no-such-terminal"}) {
    if (master_ >= 0) close(master_);
    out_.clear();
    Start([type] {
      setenv("TERM", type, 1);
      TerminalBackend terminal;
      ShowReady(terminal);
    });
    const int status = Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << type << ": status " << status;
    ReadUntil("such as xterm-256color");
    EXPECT_NE(out_.find(std::string("terminal type \"") + type + "\""), std::string::npos)
        << Tail();
    EXPECT_EQ(out_.find("READY"), std::string::npos) << type << ": " << Tail();
  }
}

}  // namespace
}  // namespace platform
