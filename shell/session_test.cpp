// A whole session on the headless backend: book selection, a search, the results browser, and
// back again with Backspace.
#include <gtest/gtest.h>

#include <string>

#include "test_support/program_runs.h"

namespace shell {
namespace {

using platform::HeadlessBackend;
using test_support::kLoveInGenesis;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

TEST(Session, SearchesBrowsesAndComesBackWithBackspace) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kLoveInGenesis);
  HeadlessBackend screen;
  // Genesis only, one verse, "love"; then the browser, Esc, Backspace, the browser again.
  screen.Type("<Space><Enter>1<Enter>love<Enter><Down><Esc><BkSp><Esc><Esc>");
  int browsers = 0;
  bool sawFoundLine = false;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.Shows(12, 4, "2 Found")) {
      ++browsers;
      EXPECT_TRUE(s.Shows(8, 7, "  GEN 1:1        ")) << s.Row(7);
      EXPECT_TRUE(s.Shows(8, 8, "  GEN 1:3        ")) << s.Row(8);
      // The highlight starts on the first reference each time the browser opens.
      if (s.keysLeft() == 6 || s.keysLeft() == 2) {
        EXPECT_EQ(s.AttrAt(8, 7), 0x4E);
        EXPECT_EQ(s.AttrAt(8, 8), 0x1E);
      }
      EXPECT_TRUE(s.Shows(45, 10, "V      View Book"));
    }
    if (s.Shows(20, 4, "Select Books to Search") && s.Shows(62, 15, "BkSpc  Found")) {
      sawFoundLine = true;
    }
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_FALSE(screen.ranOutOfKeys());
  EXPECT_GE(browsers, 2);
  EXPECT_TRUE(sawFoundLine);
  const std::string config = dir.Read("veradyne.CFG");
  ASSERT_EQ(config.size(), 834u);
  EXPECT_EQ(config.substr(512, 5), "\x04love");  // the criterion is kept for the next run
}

// Ctrl+C, which neither screen gives another meaning, ends the program from the book list and
// from the results as Esc ends it from the book list: with the settings kept.
TEST(Session, CtrlCEndsTheProgramFromEitherScreenKeepingTheSettings) {
  for (const char* keys :
       {"<Space><Enter>1<Enter>love<Enter><^C>", "<Space><Enter>1<Enter>love<Enter><Esc><^C>"}) {
    TempDir dir;
    WriteDataDirAndConfig(dir);
    dir.Write("data/GEN.TXT", kLoveInGenesis);
    HeadlessBackend screen;
    screen.Type(keys);
    ASSERT_EQ(RunProgram(dir, screen), 0) << keys;
    EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
    EXPECT_EQ(dir.Read("veradyne.CFG").substr(512, 5), "\x04love") << keys;
  }
}

TEST(Session, AMissingBookEndsTheProgramWithTheFailureLine) {
  TempDir dir;
  WriteDataDirAndConfig(dir);  // Genesis only
  HeadlessBackend screen;
  // Genesis and Exodus marked, one verse, "x".
  screen.Type("<Space><Space><Enter>1<Enter>x<Enter>");
  EXPECT_EQ(RunProgram(dir, screen), 1);
  EXPECT_FALSE(screen.ranOutOfKeys());
  ASSERT_FALSE(screen.printedLines().empty());
  EXPECT_EQ(screen.printedLines().back(), "Veradyne Software Subsystem failed.  Error 1.");
  // The program ended with the progress window of the missing book open.
  EXPECT_TRUE(screen.Shows(21, 7, "            Searching Exodus"));
}

TEST(Session, EscAtTheVerseCountShowsNoBrowserAndBackspaceHasNothing) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  HeadlessBackend screen;
  screen.Type("<Enter><Esc><BkSp><Esc>");
  int browsers = 0;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.Shows(52, 10, "View Book") || s.Shows(36, 7, "None Found")) ++browsers;
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_EQ(browsers, 0);
}

TEST(Session, AnInvalidCriterionStillOpensTheBrowserOnTheEmptyList) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  HeadlessBackend screen;
  screen.Type("A<Enter>2<Enter>love &<Enter><Esc><Space><Esc>");
  bool sawInvalid = false;
  bool sawNoneFound = false;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.Shows(34, 8, "Invalid Search Criterion")) sawInvalid = true;
    if (s.Shows(23, 9, "No match found with the given books,")) sawNoneFound = true;
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_TRUE(sawInvalid);
  EXPECT_TRUE(sawNoneFound);
}

}  // namespace
}  // namespace shell
