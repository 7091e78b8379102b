/*
 * Plays scripted keys to the results browser with a list of three references, then checks the
 * files written and the screens recorded before each key byte. The temporary folder is the working
 * directory, so names typed without a path land there, and its list of names shows any stray file.
 * The print test reads the printer spool instead, which it clears itself.
 */
#include "results/save_dialog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/devices.h"
#include "platform/files.h"
#include "test_support/browser_runs.h"
#include "test_support/recording_backend.h"
#include "test_support/temp_dir.h"

namespace results {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunBrowser;
using test_support::TempDir;

const std::vector<std::string> kThree = {"GEN 1:1", "EXO 20:13", "REV 22:21"};
// One reference to a line, each ended by CR LF, the last one too.
constexpr const char* kThreeLines = "GEN 1:1\r\nEXO 20:13\r\nREV 22:21\r\n";

TEST(SaveDialog, ShowsItsTextsAndWritesTheListToANewFile) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, kThree, "smyfind<Enter><Esc>", viewer), 0);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"MYFIND"});
  EXPECT_EQ(dir.Read("MYFIND"), kThreeLines);

  // Wait 0 is the list before the s; wait 1 is the dialog before the first letter of the name.
  const Page& p = screen.waits[1];
  EXPECT_EQ(p.Text(21, 7, 39), std::string(13, ' ') + "Write to File" + std::string(13, ' '));
  EXPECT_TRUE(p.AllAttr(21, 7, 39, 0x7F));
  EXPECT_EQ(p.Text(23, 9, 34), "Enter the full file name and path.");
  EXPECT_EQ(p.Text(23, 10, 36), "Use \",A\" to append, e.g. \"MYFIND,A\".");
  EXPECT_TRUE(p.AllAttr(21, 9, 39, 0x2F));
  // The field starts at column 4, row 7 of a window whose corner is at 20, 6. Both count from 1,
  // which gives 20 + 4 - 1 = 23 and 6 + 7 - 1 = 12.
  EXPECT_EQ(p.cursorColumn, 23);
  EXPECT_EQ(p.cursorRow, 12);
  EXPECT_EQ(p.Picture(20, 6, 62, 14), R"(

              Write to File

   Enter the full file name and path.
   Use ",A" to append, e.g. "MYFIND,A".
                                          w
                                          x

 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The name is upper-cased as it is typed, in a field of 34 cells.
  const Page& typed = screen.waits[7];
  // Waits 1 to 6 come before the six letters, so wait 7, before Enter, shows the whole name.
  EXPECT_EQ(typed.Text(23, 12, 35), "MYFIND" + std::string(29, ' '));
  // The dialog is gone before the list comes back.
  EXPECT_EQ(screen.waits.back().Text(21, 9, 39), std::string(39, ' '));
}

// Each case runs in a fresh folder. ",A" is too short to be a request and "A," has the wrong
// ending, so both are plain names, while "L,A" is the shortest request to append.
TEST(SaveDialog, NamesAndTheAppendRule) {
  const struct {
    std::string existing;  // "" when no file stands there
    std::string typed;
    std::string file;  // the file that holds the result
    std::string content;
  } cases[] = {
      {"old\r\n", "LIST", "LIST", kThreeLines},
      {"old\r\n", "LIST,A", "LIST", std::string("old\r\n") + kThreeLines},
      {"old\r\n", "list,a", "LIST", std::string("old\r\n") + kThreeLines},
      {"", ",A", ",A", kThreeLines},
      {"x\r\n", "L,A", "L", std::string("x\r\n") + kThreeLines},
      {"", "A,", "A,", kThreeLines},
  };
  for (const auto& c : cases) {
    TempDir dir{TempDir::Use::kWorkingDirectory};
    if (!c.existing.empty()) dir.Write(c.file, c.existing);
    RecordingBackend screen;
    String255 viewer;
    ASSERT_EQ(RunBrowser(screen, kThree, "s" + c.typed + "<Enter><Esc>", viewer), 0) << c.typed;
    // The folder must hold this one file, so an append request that made a file named "LIST,A"
    // would fail here.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{c.file}) << c.typed;
    EXPECT_EQ(dir.Read(c.file), c.content) << c.typed;
  }
}

// Without ",A" an existing file is replaced, even one written a moment before in the same run.
TEST(SaveDialog, SavingTwiceKeepsOnlyTheSecondList) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, kThree, "sLIST<Enter>sLIST<Enter><Esc>", viewer), 0);
  EXPECT_EQ(dir.Read("LIST"), kThreeLines);
}

// A name given up with Esc, an empty one and one of blanks alone all leave the folder empty.
TEST(SaveDialog, EscOrNothingTypedWritesNothingAndKeepsTheHighlight) {
  for (const char* keys : {"sLIST<Esc>", "s<Enter>", "s   <Enter>"}) {
    TempDir dir{TempDir::Use::kWorkingDirectory};
    RecordingBackend screen;
    String255 viewer;
    ASSERT_EQ(RunBrowser(screen, kThree, std::string("<Down><Down>") + keys + "<Esc>", viewer), 0)
        << keys;
    EXPECT_TRUE(dir.Names().empty()) << keys;
    // The list starts at row 7, so two Downs put the highlight on row 9, where it must still be.
    EXPECT_EQ(screen.waits.back().Attr(8, 9), 0x4E) << keys;
  }
}

TEST(SaveDialog, AppendingToAMissingFileShowsIoErrorAndCreatesNothing) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, kThree, "sLIST,A<Enter><Down><Esc>", viewer), 0);
  EXPECT_TRUE(dir.Names().empty());
  // The script holds a Down for the error window and an Esc for the list; a window that took only
  // one byte of the Down would upset this count.
  EXPECT_EQ(screen.keysLeft(), 0u);
  // The error window waits for a key (here an extended one, taken whole).
  const Page& p = screen.waits[screen.waits.size() - 2];
  EXPECT_EQ(p.Text(21, 7, 39), std::string(15, ' ') + "I/O Error" + std::string(15, ' '));
  EXPECT_TRUE(p.AllAttr(21, 7, 39, 0x7F));
  EXPECT_EQ(p.Text(23, 9, 32), "Unable to write to the specified");
  EXPECT_EQ(p.Text(23, 10, 5), "file.");
  EXPECT_EQ(p.Text(23, 12, 12), "Press a key.");
  EXPECT_TRUE(p.AllAttr(21, 9, 39, 0x2E));
  EXPECT_EQ(p.Picture(20, 6, 62, 14), R"(

                I/O Error

   Unable to write to the specified
   file.
                                          w
   Press a key.                           x

 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The Down went to the error window, not to the list.
  EXPECT_EQ(screen.waits.back().Attr(8, 7), 0x4E);
}

// Both p and P print, and the second print adds to the first, so the spool holds the list twice.
TEST(SaveDialog, PrintAppendsToThePrinterSpool) {
  const std::filesystem::path spool = platform::PrinterSpoolPath();
  // The spool lies outside a temporary folder of the test, so what an earlier run left would be
  // counted too.
  std::filesystem::remove(spool);
  RecordingBackend screen;
  String255 viewer;
  ASSERT_EQ(RunBrowser(screen, kThree, "pP<Esc>", viewer), 0);
  // Read as binary, so that the CR LF line ends are compared as they were written.
  std::ifstream in(spool, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), std::string(kThreeLines) + kThreeLines);
  std::filesystem::remove(spool);
}

}  // namespace
}  // namespace results
