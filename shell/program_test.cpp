// The whole program on the headless backend: start-up, the book selection dialog, shut-down.
#include "shell/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <string>

#include "platform/arena.h"
#include "platform/integrity.h"
#include "platform/monochrome.h"
#include "search/search_run.h"
#include "shell/config.h"
#include "test_support/flash_events.h"
#include "test_support/page.h"
#include "test_support/program_runs.h"

namespace shell {
namespace {

using platform::HeadlessBackend;
using test_support::ConfigPath;
using test_support::Page;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

constexpr std::uint8_t kNormalLine = 0x1E;   // yellow on blue
constexpr std::uint8_t kHighlighted = 0x4E;  // yellow on red
constexpr int kListColumn = 8;               // screen column of the list lines
constexpr int kFirstListRow = 7;             // screen row of list line 1

// The page as it stood at the last wait for a key before the final Esc.
Page LastDialogBefore(const std::string& keys, TempDir& dir) {
  HeadlessBackend screen;
  screen.Type(keys + "<Esc>");
  Page shot;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() == 1) shot = Page::Of(s);
  };
  EXPECT_EQ(RunProgram(dir, screen), 0) << keys;
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  return shot;
}

// The list line (1 to 10) that carries the highlight, 0 when none does.
int HighlightedLine(const Page& shot) {
  for (int line = 1; line <= 10; ++line) {
    if (shot.Attr(kListColumn, kFirstListRow + line - 1) == kHighlighted) return line;
  }
  return 0;
}

std::string ListLine(const Page& shot, int line) {
  return shot.Row(kFirstListRow + line - 1).substr(kListColumn - 1, 32);
}

TEST(Program, ArgumentIAnswersThreeLinesAndTouchesNoSettings) {
  TempDir dir;
  HeadlessBackend screen;
  EXPECT_EQ(RunProgram(dir, screen, {"i"}), 0);
  const std::vector<std::string> expected = {kTitleLine, kVersionLine, search::RevisionText};
  EXPECT_EQ(screen.printedLines(), expected);
  EXPECT_FALSE(std::filesystem::exists(ConfigPath(dir)));
}

// An allocation that finds no memory, wherever it happens, ends the program as a window
// without room for its background does: blank screen, "Out of memory.", exit code 1.
TEST(Program, MemoryExhaustionEndsWithOutOfMemory) {
  TempDir dir;
  HeadlessBackend screen;
  screen.Type("<Down><Esc>");
  screen.onWait = [](HeadlessBackend& s) {
    if (s.keysLeft() != 1) return;
    EndOnMemoryExhaustion();
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's allocator reports a failed allocation itself; its handler is called.
    std::get_new_handler()();
#else
    volatile std::size_t more = std::numeric_limits<std::size_t>::max() / 4;
    char* volatile taken = new char[more];
    delete[] taken;
#endif
  };
  EXPECT_EQ(RunProgram(dir, screen), 1);
  EXPECT_EQ(screen.printedLines().back(), "Out of memory.");
  EXPECT_TRUE(screen.Shows(1, 1, "Out of memory."));
  EXPECT_TRUE(screen.Row(2).find_first_not_of(' ') == std::string::npos) << screen.Row(2);
  EXPECT_EQ(std::get_new_handler(), nullptr);
}

// A window without room for its saved background ends the program: nothing of the window is
// drawn, the screen is blanked, "Out of memory." stands on the console, the exit code is 1.
TEST(Program, AWindowWithoutRoomEndsWithOutOfMemory) {
  // The book selection's three windows take 580, 616 and 1,912 bytes (3,112 in units of 8
  // bytes, the heap's unit) and are closed before the search asks; the criterion dialog takes
  // 3,524.
  const struct {
    const char* what;
    std::uint32_t heapBytes;
    const char* keys;
  } cases[] = {
      {"the path bar, the first window", 576, ""},
      {"the book list", 3100, ""},
      {"the criterion dialog", 3200, "<Enter>1<Enter>"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteDataDirAndConfig(dir);
    HeadlessBackend screen;
    screen.Type(c.keys);
    // As RunProgram runs it, but on the smaller heap.
    std::string name = "veradyne";
    char* argv[] = {name.data(), nullptr};
    platform::ResetArenas();
    platform::RuntimeHeap().Reset(c.heapBytes);
    platform::SetIntegrityCheckForTesting(false);
    const int code = platform::RunHeadless(screen, [&] {
      platform::SetArguments(1, argv);
      platform::SetExecutablePath((dir.path() / "veradyne").string());
      return VeradyneMain();
    });
    platform::ResetArenas();
    EXPECT_EQ(code, 1) << c.what;
    EXPECT_FALSE(screen.ranOutOfKeys()) << c.what;
    EXPECT_EQ(screen.printedLines().back(), "Out of memory.") << c.what;
    EXPECT_TRUE(screen.Shows(1, 1, "Out of memory.")) << c.what;
    for (int row = 2; row <= 25; ++row) {
      EXPECT_EQ(screen.Row(row), std::string(80, ' ')) << c.what << ", row " << row;
    }
  }
}

TEST(Program, OtherArgumentsStartNormally) {
  for (const char* argument : {"I", "-i", "/i"}) {
    TempDir dir;
    HeadlessBackend screen;
    screen.Type("<Esc>");
    EXPECT_EQ(RunProgram(dir, screen, {argument}), 0) << argument;
    EXPECT_TRUE(std::filesystem::exists(ConfigPath(dir))) << argument;
  }
}

TEST(Program, EscInTheFirstDialogWritesTheSettingsAndRestoresTheScreen) {
  TempDir dir;
  HeadlessBackend screen;
  screen.Type("<Space>T<Esc>");  // Genesis on, Exodus (now current) on
  EXPECT_EQ(RunProgram(dir, screen), 0);
  const std::string bytes = dir.Read("veradyne.CFG");
  ASSERT_EQ(bytes.size(), 834u);
  EXPECT_EQ(bytes.substr(1, 14), "C:\\QORVEX\\KJV\\");
  EXPECT_EQ(bytes[768], 1);
  EXPECT_EQ(bytes[769], 1);
  EXPECT_EQ(bytes[770], 0);
  // Every window closed again: the banners, and the cursor on the row below them.
  EXPECT_EQ(screen.Row(1).substr(0, 49), kTitleLine);
  EXPECT_EQ(screen.Row(5), std::string(80, ' '));
  EXPECT_EQ(screen.cursorColumn(), 1);
  EXPECT_EQ(screen.cursorRow(), 3);
}

TEST(BookSelection, DrawsItsThreeWindows) {
  TempDir dir;
  const Page shot = LastDialogBefore("", dir);
  // Path bar: white on blue, no shadow.
  EXPECT_EQ(shot.Row(22).substr(8, 20), "Path: C:\\QORVEX\\KJV\\");
  EXPECT_EQ(shot.Attr(9, 22), 0x1F);
  EXPECT_EQ(shot.Attr(6, 21), 0x1F);
  EXPECT_EQ(shot.Attr(75, 23), 0x1F);
  EXPECT_EQ(shot.Attr(76, 22), 0x07);
  // Help panel with its centred title in yellow on light grey.
  EXPECT_EQ(shot.Row(4).substr(60, 14), "     Help     ");
  EXPECT_EQ(shot.Attr(61, 4), 0x7E);
  const char* help[] = {"A      All",    "N      None",   "I      Invert",
                        "T      Toggle", "Space  Toggle", "P      Path"};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(shot.Row(6 + i).substr(61, 13),
              std::string(help[i]).append(13 - std::string(help[i]).size(), ' '));
  EXPECT_EQ(shot.Row(13).substr(61, 12), "Esc    Abort");
  EXPECT_EQ(shot.Row(14).substr(61, 12), "Enter  Start");
  EXPECT_EQ(shot.Row(15).substr(61, 12), "            ");  // no found list yet
  EXPECT_EQ(shot.Row(17).substr(61, 12), "Mem    640 k");
  EXPECT_EQ(shot.Attr(62, 17), 0x1F);
  // Half-block shadows in green.
  EXPECT_EQ(shot.Attr(76, 5), 0x20);
  EXPECT_EQ(static_cast<unsigned char>(shot.Row(19)[60]), 223);
  // The list: centred white-on-grey title, Genesis highlighted.
  EXPECT_EQ(shot.Row(4).substr(5, 49),
            std::string(14, ' ') + "Select Books to Search" + std::string(13, ' '));
  EXPECT_EQ(shot.Attr(6, 4), 0x7F);
  EXPECT_EQ(ListLine(shot, 1), "  Genesis" + std::string(23, ' '));
  EXPECT_EQ(shot.Attr(kListColumn, kFirstListRow), kHighlighted);
  EXPECT_EQ(shot.Attr(kListColumn + 31, kFirstListRow), kHighlighted);
  EXPECT_EQ(shot.Attr(kListColumn, kFirstListRow + 1), kNormalLine);
  EXPECT_EQ(ListLine(shot, 10).substr(0, 20), "  2 Samuel (2 Kings)");
  EXPECT_EQ(static_cast<unsigned char>(shot.Row(20)[5]), 223);
  EXPECT_EQ(shot.Attr(6, 20), 0x02);
  EXPECT_EQ(shot.Picture(1, 1, 80, 25), R"(
Veradyne Bible Text Searcher (King James Version)
Version 1.00  Free software from the veradyne developers

                   Select Books to Search                        Help

                                                             A      All
         Genesis                                             N      None
         Exodus                                              I      Invert
         Leviticus                                           T      Toggle
         Numbers                                             Space  Toggle
         Deuteronomy                                         P      Path
         Joshua (Josue)
         Judges                                              Esc    Abort
         Ruth                                                Enter  Start
         1 Samuel (1 Kings)
         2 Samuel (2 Kings)
                                                             Mem    640 k

                                                            ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀
     ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀

        Path: C:\QORVEX\KJV\


)");
}

TEST(BookSelection, MovesAndScrollsAsTheKeysSay) {
  std::string down54;
  for (int i = 0; i < 54; ++i) down54 += "<Down>";
  std::string down60;
  for (int i = 0; i < 60; ++i) down60 += "<Down>";
  const struct {
    std::string keys;
    int line;           // highlighted list line
    std::string title;  // title on that line
  } cases[] = {
      {"", 1, "Genesis"},
      {"<Down><Down><Down><Down><Down>", 6, "Joshua (Josue)"},
      {"<End>", 10, "Revelation (Apocalypse)"},
      {"<End><Down>", 10, "Revelation (Apocalypse)"},
      {"<Home><Up>", 1, "Genesis"},
      {down54 + "<PgDn>", 9, "Jude"},         // row 55 to 65
      {down54 + "<Down><PgDn>", 6, "Titus"},  // row 56: nothing
      {down60, 6, "2 Peter"},                 // row 61, top 56
      {down60 + "<Down>", 6, "1 John"},       // row 62, top 57
      {"<PgDn><PgUp>", 1, "Genesis"},         // 11 back to 1
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><PgUp>", 6, "2 Samuel (2 Kings)"},
      {"<Down><Down><Down><Down><Down><Down><Down><Down><Down><Down><PgUp>", 1, "Genesis"},
      {"<#0><#28>", 1, "Genesis"},  // an unknown extended key does nothing
  };
  for (const auto& c : cases) {
    TempDir dir;
    const Page shot = LastDialogBefore(c.keys, dir);
    ASSERT_EQ(HighlightedLine(shot), c.line) << c.keys;
    EXPECT_EQ(ListLine(shot, c.line).substr(2, c.title.size()), c.title) << c.keys;
  }
}

TEST(BookSelection, MarksBooks) {
  const struct {
    std::string keys;
    std::string flags;  // of the first four books
  } cases[] = {
      {"<Space>", "1000"},  {"tt", "0000"},           {"A", "1111"},         {"AN", "0000"},
      {"<Space>I", "0111"}, {"<End><Space>", "0000"}, {"<#0><#57>", "0000"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    HeadlessBackend screen;
    screen.Type(c.keys + "<Esc>");
    ASSERT_EQ(RunProgram(dir, screen), 0) << c.keys;
    const std::string bytes = dir.Read("veradyne.CFG");
    ASSERT_EQ(bytes.size(), 834u);
    std::string flags;
    for (std::size_t i = 0; i < 4; ++i) flags += bytes[768 + i] ? '1' : '0';
    EXPECT_EQ(flags, c.flags) << c.keys;
  }
  TempDir dir;
  const Page shot = LastDialogBefore("<End><Space>", dir);
  EXPECT_EQ(HighlightedLine(shot), 10);  // Space on row 66 stays there
  EXPECT_EQ(ListLine(shot, 10).substr(0, 4), "* Re");
}

TEST(BookSelection, RefusesAPathWithoutGenesisWithAFlash) {
  TempDir dir;
  HeadlessBackend screen;
  screen.Type("<Enter><Esc>");
  ASSERT_EQ(RunProgram(dir, screen), 0);
  const auto& events = screen.events();
  ASSERT_GE(events.size(), 4u);
  test_support::ExpectFlashEvents(events, 500);
}

TEST(BookSelection, EditsThePathInCapitalsAndProvesIt) {
  TempDir dir;
  dir.Write("Data/GEN.TXT", "\x1FGEN 1:1  In the beginning.\r\n");
  const std::string typed = dir.path().string() + "/data";
  HeadlessBackend screen;
  // Cut the old path, type the new one in lower case, then Enter is accepted; Esc at the
  // verse-count question brings the dialog back.
  screen.Type("P<^Q>y" + typed + "<Enter><Enter><Esc><Esc>");
  bool sawVerseQuestion = false;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.Shows(33, 6, "Number of Verses")) sawVerseQuestion = true;
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_TRUE(sawVerseQuestion);
  std::string upper = typed;
  for (auto& ch : upper) ch = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch;
  const std::string bytes = dir.Read("veradyne.CFG");
  ASSERT_EQ(bytes.size(), 834u);
  EXPECT_EQ(bytes.substr(1, static_cast<unsigned char>(bytes[0])), upper + "\\");
}

// A system-wide data directory is only readable, as a CD-ROM was: reading is all a search
// needs, so the path holds.
TEST(BookSelection, AcceptsADataDirectoryThatCanOnlyBeRead) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  ASSERT_EQ(::chmod((dir.path() / "data/GEN.TXT").c_str(), 0444), 0);
  ASSERT_EQ(::chmod((dir.path() / "data").c_str(), 0555), 0);
  HeadlessBackend screen;
  screen.Type("<Enter><Esc><Esc>");
  bool sawVerseQuestion = false;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.Shows(33, 6, "Number of Verses")) sawVerseQuestion = true;
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  ::chmod((dir.path() / "data").c_str(), 0755);
  EXPECT_TRUE(sawVerseQuestion);
  for (const auto& event : screen.events()) {
    EXPECT_NE(event.kind, HeadlessBackend::Event::Kind::kTone) << "the path was refused";
  }
}

TEST(BookSelection, PThenEscOnlyAddsTheMissingBackslash) {
  TempDir dir;
  ConfigRecord record{};
  record.DataPath.Assign("C:\\BIBLE");
  dir.Write("veradyne.CFG", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  HeadlessBackend screen;
  screen.Type("P<Esc><Esc>");
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_EQ(dir.Read("veradyne.CFG").substr(0, 10), std::string("\x09") + "C:\\BIBLE\\");
}

// A path longer than the 40 characters of the field (from the translations list, ./run or the
// settings) stays whole through P and Enter with nothing typed; an edited one replaces it, and
// the bar keeps nothing of the old path behind the new.
TEST(BookSelection, PThenEnterKeepsAPathLongerThanTheField) {
  const std::string longPath = "/" + std::string(58, 'a') + "/";
  const struct {
    std::string keys;
    std::string saved;
  } cases[] = {
      {"P<Enter>", longPath},
      {"P<Right><Right>x<Enter>", "/a" + std::string("X") + std::string(39 - 2, 'a')},
      {"P<^Q>yC:\\X<Enter>", "C:\\X\\"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ConfigRecord record{};
    record.DataPath.Assign(longPath);
    dir.Write("veradyne.CFG", std::string(reinterpret_cast<const char*>(&record), sizeof record));
    const Page shot = LastDialogBefore(c.keys, dir);
    std::string saved = c.saved;
    if (saved.back() != '/' && saved.back() != '\\') saved += '\\';
    EXPECT_EQ(shot.Row(22).substr(14, 60), saved + std::string(60 - saved.size(), ' ')) << c.keys;
    const std::string bytes = dir.Read("veradyne.CFG");
    EXPECT_EQ(bytes.substr(1, static_cast<unsigned char>(bytes[0])), saved) << c.keys;
  }
}

TEST(BookSelection, ShowsAPathOf255CharactersWholeBehindTheLabel) {
  TempDir dir;
  ConfigRecord record{};
  record.DataPath.Assign(std::string(254, 'A') + "Z");
  dir.Write("veradyne.CFG", std::string(reinterpret_cast<const char*>(&record), sizeof record));
  const Page shot = LastDialogBefore("", dir);
  // From screen column 9 of row 22, 6 + 255 characters run on to column 29 of row 25.
  EXPECT_EQ(shot.Row(22).substr(8, 7), "Path: A");
  EXPECT_EQ(shot.Row(25).substr(27, 3), "AZ ");
}

TEST(BookSelection, BackspaceWithoutASearchOpensTheDialogAgain) {
  TempDir dir;
  HeadlessBackend screen;
  screen.Type("<BkSp><Esc>");
  int dialogs = 0;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.Shows(20, 4, "Select Books to Search")) ++dialogs;
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_EQ(dialogs, 2);
}

// The real executable: the argument i, and the self-check on a copy with one byte changed.
class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* build = std::getenv("VERADYNE_BUILD");
    if (build == nullptr || !std::filesystem::exists(std::filesystem::path(build) / "veradyne")) {
      GTEST_SKIP() << "the veradyne executable is not built (VERADYNE_BUILD unset)";
    }
    copy = dir.path() / "veradyne";
    std::filesystem::copy_file(std::filesystem::path(build) / "veradyne", copy);
  }
  // Runs the copy without a terminal; gives the exit code and the standard output.
  int Run(const std::string& arguments, std::string& output) {
    const std::string out = (dir.path() / "out.txt").string();
    const std::string command = copy.string() + " " + arguments + " </dev/null >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    output = dir.Read("out.txt");
    return WEXITSTATUS(status);
  }

  TempDir dir;
  std::filesystem::path copy;
};

TEST_F(Executable, AnswersIWithThreeLines) {
  std::string output;
  EXPECT_EQ(Run("i", output), 0);
  EXPECT_EQ(output,
            std::string(kTitleLine) + "\n" + kVersionLine + "\n" + search::RevisionText + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "veradyne.CFG"));
}

TEST_F(Executable, AnswersHelpAndVersionWithoutATerminal) {
  std::string output;
  EXPECT_EQ(Run("--help", output), 0);
  EXPECT_EQ(output.rfind("usage: veradyne [i]\n", 0), 0u) << output;
  std::string shortHelp;
  EXPECT_EQ(Run("-h", shortHelp), 0);
  EXPECT_EQ(shortHelp, output);
  EXPECT_EQ(Run("--version", output), 0);
  EXPECT_EQ(output, std::string("veradyne (veradyne) ") + VERADYNE_VERSION + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "veradyne.CFG"));
}

// Output that cannot be written is an error with a message, not a silent success: for the
// searcher and the tools beside it, and for a pipe whose reader went away none.
TEST_F(Executable, OutputThatCannotBeWrittenFailsWithAMessage) {
  const std::filesystem::path build = std::getenv("VERADYNE_BUILD");
  const std::string err = (dir.path() / "err.txt").string();
  const std::pair<std::string, std::string> runs[] = {
      {"veradyne", "--help"},
      {"veradyne", "--version"},
      {"veradyne", "i"},
      {"veradyne-import", "--help"},
      {"veradyne-import", "--version"},
      {"veradyne-command", "--help"},
      {"veradyne-command", "--version"},
  };
  for (const auto& [program, argument] : runs) {
    const std::string path = program == "veradyne" ? copy.string() : (build / program).string();
    std::string command = path;
    command.append(" ").append(argument).append(" </dev/null >/dev/full 2>").append(err);
    const int status = std::system(command.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2) << program << " " << argument;
    EXPECT_EQ(dir.Read("err.txt"), program + ": standard output: No space left on device\n")
        << program << " " << argument;
  }
  const int status = std::system(
      ("bash -c 'set -o pipefail; " + copy.string() + " i | head -c 1 >/dev/null' 2>" + err)
          .c_str());
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Read("err.txt"), "");
}

TEST_F(Executable, RefusesToRunWhenOneByteChanged) {
  {
    // One letter of a text the program carries: the file still loads and runs, so the
    // self-check itself must notice.
    std::fstream file(copy, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto at = bytes.find("Free software from");
    ASSERT_NE(at, std::string::npos);
    file.seekp(static_cast<std::streamoff>(at));
    file.put('G');
  }
  std::string output;
  EXPECT_EQ(Run("i", output), 1);
  EXPECT_NE(output.find(kModifiedLine), std::string::npos) << output;
  EXPECT_EQ(output.find(search::RevisionText), std::string::npos) << output;
}

// What packaging does to an installed program: symbols stripped, debug information split off.
TEST_F(Executable, StrippedItStillStartsAndStillNoticesAChangedByte) {
  const std::string file = copy.string();
  const std::string debug = (dir.path() / "veradyne.debug").string();
  ASSERT_EQ(std::system(("objcopy --only-keep-debug " + file + " " + debug +
                         " && strip --remove-section=.comment --strip-unneeded " + file +
                         " && objcopy --add-gnu-debuglink=" + debug + " " + file)
                            .c_str()),
            0);
  std::string output;
  EXPECT_EQ(Run("i", output), 0) << output;
  EXPECT_NE(output.find(search::RevisionText), std::string::npos) << output;
  {
    std::fstream image(copy, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    const auto at = bytes.find("Free software from");
    ASSERT_NE(at, std::string::npos);
    image.seekp(static_cast<std::streamoff>(at));
    image.put('G');
  }
  EXPECT_EQ(Run("i", output), 1);
  EXPECT_NE(output.find(kModifiedLine), std::string::npos) << output;
}

TEST_F(Executable, NeedsATerminalForANormalStart) {
  std::string output;
  EXPECT_EQ(Run("", output), 1);
  EXPECT_FALSE(output.empty());
}

// A FIFO or a device named GEN.TXT is not a book file: the path test fails at once, as for a
// missing one, instead of waiting in the open for ever.
TEST(BookSelection, RefusesAGenesisThatIsNotARegularFile) {
  for (const bool fifo : {true, false}) {
    TempDir dir;
    WriteDataDirAndConfig(dir);
    const std::filesystem::path genesis = dir.path() / "data" / "GEN.TXT";
    std::filesystem::remove(genesis);
    if (fifo) {
      ASSERT_EQ(mkfifo(genesis.c_str(), 0644), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", genesis);
    }
    HeadlessBackend screen;
    screen.Type("<Enter><Esc>");
    bool refused = false;
    ASSERT_EQ(RunProgram(dir, screen), 0) << fifo;
    for (const auto& event : screen.events()) {
      if (event.kind == HeadlessBackend::Event::Kind::kTone) refused = true;
    }
    EXPECT_TRUE(refused) << (fifo ? "FIFO" : "/dev/zero");
  }
}

// Without colours what the colours set apart stays apart: the current book from the others,
// the title from its frame, the flashed notice from the title, a dialog's field from its text.
TEST(Monochrome, WhatTheColoursSetApartStaysApart) {
  struct Screen : HeadlessBackend {
    std::uint8_t flashed = 0;
    void Pause(unsigned milliseconds) override {
      if (flashed == 0) flashed = AttrAt(25, 4);
      HeadlessBackend::Pause(milliseconds);
    }
  };
  using platform::MonochromeLookOf;
  {
    TempDir dir;  // no data: Enter is refused with the notice
    Screen screen;
    screen.Type("<Down><Enter><Esc>");
    const Page shot = LastDialogBefore("<Down><Enter>", dir);
    ASSERT_EQ(RunProgram(dir, screen), 0);
    const auto title = MonochromeLookOf(shot.Attr(25, 4));
    EXPECT_NE(MonochromeLookOf(shot.Attr(kListColumn, 8)),
              MonochromeLookOf(shot.Attr(kListColumn, 7)))
        << "the current book";
    EXPECT_NE(title, MonochromeLookOf(shot.Attr(5, 3))) << "the title and its frame";
    EXPECT_NE(title, MonochromeLookOf(shot.Attr(25, 5))) << "the title and the list";
    ASSERT_NE(screen.flashed, 0);
    EXPECT_NE(MonochromeLookOf(screen.flashed), title) << "the notice and the title";
  }
  {
    TempDir dir;
    WriteDataDirAndConfig(dir);
    Screen screen;
    screen.Type("<Enter><Esc><Esc>");
    std::uint8_t field = 0;
    std::uint8_t text = 0;
    screen.onWait = [&](HeadlessBackend& s) {
      if (s.keysLeft() != 2) return;
      field = s.AttrAt(40, 8);  // the field of the verse count
      text = s.AttrAt(12, 8);   // "Enter the number of verses:"
    };
    ASSERT_EQ(RunProgram(dir, screen), 0);
    ASSERT_NE(field, 0);
    EXPECT_NE(MonochromeLookOf(field), MonochromeLookOf(text)) << "a field and its dialog";
  }
}

// A book file that cannot be opened in a search: the subsystem's failure line on the console,
// and on standard error a line that names the file and the system's reason.
TEST(Program, ABookThatCannotBeOpenedIsNamedWithTheReason) {
  const struct {
    const char* what;
    const char* reason;
  } kCases[] = {
      {"missing", "No such file or directory"},
      {"fifo", "not a regular file (a FIFO)"},
      {"directory", "not a regular file (a directory)"},
  };
  for (const auto& c : kCases) {
    TempDir dir;
    WriteDataDirAndConfig(dir);
    const std::filesystem::path exodus = dir.path() / "data" / "EXO.TXT";
    if (std::string_view(c.what) == "fifo") {
      ASSERT_EQ(mkfifo(exodus.c_str(), 0644), 0);
    }
    if (std::string_view(c.what) == "directory") std::filesystem::create_directory(exodus);
    HeadlessBackend screen;
    screen.Type("<Space><Space><Enter>1<Enter>x<Enter>");
    ::testing::internal::CaptureStderr();
    const int code = RunProgram(dir, screen);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1) << c.what;
    EXPECT_EQ(screen.printedLines().back(), "Veradyne Software Subsystem failed.  Error 1.");
    EXPECT_EQ(error, "veradyne: cannot open the book file " + (dir.path() / "data").string() +
                         "/EXO.TXT: " + c.reason + "\n")
        << c.what;
  }
}

}  // namespace
}  // namespace shell
