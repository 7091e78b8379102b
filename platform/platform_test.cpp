/*
 * Checks the text page, console lines, command tail, refresh timing, coarse clock and program
 * launching through the platform's own calls. The machine is shared by the whole process, so
 * PlatformTest resets it around each test, and RunProgramTest adds a temporary folder for the
 * programs it makes. Tests that need a display pass a HeadlessBackend to RunHeadless and then look
 * at what it shows or has recorded. The test of Exit runs its body in a child process, because the
 * call ends the process.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless.h"
#include "test_support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMachine(); }
  void TearDown() override { ResetMachine(); }

  // Column and row count from 1, like the cursor: with 80 columns, Cell(8, 1) reads index 7 and
  // Cell(1, 25) index 1920. The range is not checked.
  static std::uint16_t Cell(int column, int row) {
    return TextPage()[(row - 1) * kColumns + column - 1];
  }
  // Keeps the low byte of each cell, the character, and drops the colour in the high byte; a check
  // of colour needs Cell.
  static std::string PageRow(int row) {
    std::string text;
    for (int column = 1; column <= kColumns; ++column) text += static_cast<char>(Cell(column, row));
    return text;
  }
};

TEST_F(PlatformTest, AFreshMachineHasABlankPageAndTheStartUpCursor) {
  // The state is moved off its defaults first, or a reset that did nothing would pass.
  TextPage()[5] = 0x1F41;
  SetHardwareCursor(10, 20);
  SetCursorShape(0x0010);
  SetExecutablePath("/elsewhere/veradyne");
  WriteConsoleLine("line");
  ResetMachine();
  for (int i = 0; i < kCells; ++i) ASSERT_EQ(TextPage()[i], 0x0720) << "cell " << i;
  int column = 0;
  int row = 0;
  GetHardwareCursor(column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(GetCursorShape(), 0x0607);
  EXPECT_EQ(ExecutablePath(), fs::canonical("/proc/self/exe").string());
  EXPECT_NE(CrtControllerPort(), 0x3B4);
}

TEST_F(PlatformTest, FirstArgumentIsTheFirstWordOfTheCommandTail) {
  struct Case {
    std::vector<std::string> arguments;
    std::string first;
  };
  // Blanks and tabs split words inside an argument too: " i\tx" gives "i". Empty arguments are
  // passed over, while case and a leading dash are kept.
  const Case cases[] = {
      {{}, ""},         {{"i"}, "i"},     {{"I"}, "I"},   {{"i", "x"}, "i"},
      {{"", "i"}, "i"}, {{" i\tx"}, "i"}, {{"-i"}, "-i"}, {{"  "}, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"veradyne"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    // The pointers lead into the strings of words, so words must not change once they are taken.
    std::vector<char*> argv;
    argv.reserve(words.size());
    for (std::string& word : words) argv.push_back(word.data());
    SetArguments(static_cast<int>(argv.size()), argv.data());
    std::ostringstream shown;
    for (const std::string& a : c.arguments) shown << '[' << a << ']';
    EXPECT_EQ(FirstArgument(), c.first) << "arguments: " << shown.str();
  }
}

TEST_F(PlatformTest, ConsoleLinesTakeTheColourUnderTheCursorWithoutBlink) {
  TextPage()[0] = 0x9E00;  // blinking yellow on blue
  WriteConsoleLine("Veradyne");
  // The cell under the cursor held attribute 0x9E; without the blink bit 0x80 that leaves 0x1E.
  EXPECT_EQ(Cell(1, 1), 0x1E00 | 'V');
  EXPECT_EQ(Cell(8, 1), 0x1E00 | 'e');
  EXPECT_EQ(Cell(9, 1), 0x0720);  // the rest of the row stays
  int column = 0;
  int row = 0;
  GetHardwareCursor(column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
}

TEST_F(PlatformTest, ConsoleLinesWrapAndScrollAtTheBottom) {
  SetHardwareCursor(1, 24);
  TextPage()[2 * kColumns] = 0x0700 | 'T';  // start of row 3
  WriteConsoleLine("one");
  WriteConsoleLine(std::string(80, 'x') + "yz");
  // Row 25 fills with x; the page scrolls once for "yz" and once for the line's end.
  EXPECT_EQ(PageRow(1).substr(0, 2), "T ");
  // The two scrolls carry "one" from row 24 to row 22, and the row of x from 25 to 23.
  EXPECT_EQ(PageRow(22).substr(0, 4), "one ");
  EXPECT_EQ(PageRow(23), std::string(80, 'x'));
  EXPECT_EQ(PageRow(24).substr(0, 3), "yz ");
  EXPECT_EQ(PageRow(25), std::string(80, ' '));
  // PageRow sees no colours, so the attribute of the row scrolled in is checked here.
  EXPECT_EQ(Cell(1, 25), 0x0720);
  int column = 0;
  int row = 0;
  GetHardwareCursor(column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 25);
}

TEST_F(PlatformTest, WithoutADisplayExitPrintsTheConsoleLinesAndEnds) {
  // Named before the child is split off, so both processes use the same path; the process number
  // keeps simultaneous test runs apart.
  const fs::path out = fs::temp_directory_path() / ("veradyne-exit-" + std::to_string(getpid()));
  EXPECT_EXIT(
      {
        SetBackend(nullptr);
        if (!std::freopen(out.c_str(), "w", stdout)) std::abort();
        EXPECT_EQ(ReadKey(), 27);
        WriteConsoleLine("Veradyne Bible Text Searcher (King James Version)");
        WriteConsoleLine("Out of memory.");
        Exit(4);
      },
      ::testing::ExitedWithCode(4), "");
  // EXPECT_EXIT returns only after the child has ended, so the output is complete by now.
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "Veradyne Bible Text Searcher (King James Version)\nOut of memory.\n");
  fs::remove(out);
}

TEST_F(PlatformTest, RefreshSometimesPresentsAtMostEvery50Milliseconds) {
  HeadlessBackend backend;
  RunHeadless(backend, [&] {
    TextPage()[0] = 0x0700 | '1';
    EXPECT_TRUE(RefreshDue());
    RefreshSometimes();  // nothing shown yet: shows now
    EXPECT_EQ(backend.CharAt(1, 1), '1');
    TextPage()[0] = 0x0700 | '2';
    // 49 ms after the first showing nothing is due; the further 1 ms below reaches the limit of
    // 50.
    backend.Pause(49);
    EXPECT_FALSE(RefreshDue());
    RefreshSometimes();
    EXPECT_EQ(backend.CharAt(1, 1), '1');
    backend.Pause(1);
    EXPECT_TRUE(RefreshDue());
    RefreshSometimes();
    EXPECT_EQ(backend.CharAt(1, 1), '2');
    // The showing just above started a new interval, so this change has to wait.
    TextPage()[0] = 0x0700 | '3';
    RefreshSometimes();
    EXPECT_EQ(backend.CharAt(1, 1), '2');
    return 0;
  });
}

// The coarse clock is the monotonic clock as of the system's last tick: never ahead of it, and
// behind it by less than a tick (at most 10 ms).
TEST_F(PlatformTest, TheCoarseClockIsTheMonotonicClockToATick) {
  const auto precise = [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  };
  std::uint64_t last = 0;
  for (int i = 0; i < 1000; ++i) {
    // The coarse reading lies between two precise ones, so a delay between the calls cannot break
    // either bound.
    const std::uint64_t before = precise();
    const std::uint64_t coarse = CoarseMilliseconds();
    const std::uint64_t after = precise();
    EXPECT_LE(coarse, after);
    // The 10 is added on this side because before - 10 could wrap round in unsigned arithmetic.
    EXPECT_GE(coarse + 10, before);
    EXPECT_GE(coarse, last);
    last = coarse;
  }
}

class RunProgramTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    dir_ = temp_.path();
  }
  std::string Script(const std::string& name, const std::string& body, bool executable) {
    const fs::path path = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the script is written out before
    // anything runs it.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path.string();
  }
  static int RunCounted(HeadlessBackend& backend, std::string_view program,
                        std::string_view commandLine) {
    // Stays -1, which no test expects, if the lambda is not run. RunProgram's answer leaves
    // through this variable because the lambda's own result goes to RunHeadless.
    int code = -1;
    RunHeadless(backend, [&] {
      code = RunProgram(program, commandLine);
      return 0;
    });
    return code;
  }
  static std::size_t Runs(const HeadlessBackend& backend) {
    std::size_t runs = 0;
    for (const auto& event : backend.events()) {
      runs += event.kind == HeadlessBackend::Event::Kind::kRun;
    }
    return runs;
  }
  test_support::TempDir temp_;
  fs::path dir_;
};

// /bin/false ends with a failure code and still gives 0 here: the answer tells only whether the
// program started.
TEST_F(RunProgramTest, AStartedProgramGivesZeroWhateverItsOwnExitCode) {
  for (const char* program : {"/bin/true", "/bin/false"}) {
    HeadlessBackend backend;
    EXPECT_EQ(RunCounted(backend, program, "/C"), 0) << program;
    EXPECT_EQ(Runs(backend), 1u) << program;
  }
}

TEST_F(RunProgramTest, ProgramsThatCannotStartGiveDosCodes) {
  const std::string plain = Script("plain", "exit 0", false);
  // In DOS 2 is "file not found" and 5 "access denied". A missing folder on the way also gives 2;
  // a file without the execute bit and a folder give 5.
  const struct {
    std::string program;
    int code;
  } cases[] = {
      {(dir_ / "missing").string(), 2},
      {(dir_ / "missing" / "deeper").string(), 2},
      {"", 2},
      {plain, 5},
      {dir_.string(), 5},
  };
  for (const auto& c : cases) {
    HeadlessBackend backend;
    EXPECT_EQ(RunCounted(backend, c.program, "/C"), c.code) << "program: " << c.program;
    EXPECT_EQ(Runs(backend), 0u) << "program: " << c.program;
  }
}

TEST_F(RunProgramTest, AnExecutableThatExecRefusesIsReportedByTheChild) {
  const fs::path garbage = dir_ / "garbage";
  // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
  // the \x7f escape.
  std::ofstream(garbage) << "\x7f"
                            "ELF not really";
  chmod(garbage.c_str(), 0755);
  HeadlessBackend backend;
  // The execute bit is set, so only exec itself can find the fault; 11 is the DOS code for a bad
  // format.
  EXPECT_EQ(RunCounted(backend, garbage.string(), "/C"), 11);
}

TEST_F(RunProgramTest, TheCommandLineArrivesAsOneArgumentCutTo126Characters) {
  const fs::path out = dir_ / "out";
  const std::string echo =
      Script("echo", "printf '%s|%s' \"$#\" \"$1\" > '" + out.string() + "'", true);
  // The text before the x's is 18 characters long, so the cut at 126 leaves 108 of them. The
  // double blank shows that blanks arrive unchanged.
  const std::string line = "/Cview  two words " + std::string(200, 'x');
  HeadlessBackend backend;
  ASSERT_EQ(RunCounted(backend, echo, line), 0);
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(got, "1|" + line.substr(0, 126));
}

TEST_F(RunProgramTest, TheDisplayIsRedrawnInFullAfterTheRun) {
  // Records what the terminal would be asked to do around the run.
  struct Recorder : HeadlessBackend {
    std::vector<std::string> calls;
    void Present(const std::uint16_t* page, int column, int row, std::uint16_t shape,
                 bool force) override {
      calls.push_back(force ? "redraw" : "update");
      HeadlessBackend::Present(page, column, row, shape, force);
    }
    void Suspend() override { calls.push_back("suspend"); }
    void Resume() override { calls.push_back("resume"); }
  } backend;
  RunHeadless(backend, [&] {
    // Only calls made from here on are compared.
    backend.calls.clear();
    EXPECT_EQ(RunProgram("/bin/true", ""), 0);
    return 0;
  });
  // The redraw is forced and comes after the resume, since the program run may have written over
  // the screen.
  EXPECT_EQ(backend.calls,
            (std::vector<std::string>{"update", "suspend", "resume", "redraw", "update"}));
}

TEST_F(RunProgramTest, ComspecFallsBackToTheCommandInterpreterBesideTheProgram) {
  const char* saved = std::getenv("COMSPEC");
  // Copied at once, because the text getenv points to may not outlast the changes to the
  // environment below.
  const std::string old = saved ? saved : "";
  unsetenv("COMSPEC");
  SetExecutablePath("/opt/veradyne/bin/veradyne");
  EXPECT_EQ(GetEnvironment("COMSPEC"), "/opt/veradyne/bin/veradyne-command");
  setenv("COMSPEC", "/bin/sh", 1);
  EXPECT_EQ(GetEnvironment("COMSPEC"), "/bin/sh");
  EXPECT_EQ(GetEnvironment("VERADYNE_SURELY_UNSET"), "");
  // By now saved only tells a variable that was unset from one that was empty.
  if (saved) {
    setenv("COMSPEC", old.c_str(), 1);
  } else {
    unsetenv("COMSPEC");
  }
}

}  // namespace
}  // namespace platform
