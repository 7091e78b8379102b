// C in the book selection: today's chapters of the reading plan in the text window, nine
// verses at a time, and the day marked read.
#include <gtest/gtest.h>

#include <string>

#include "platform/calendar.h"
#include "test_support/program_runs.h"

namespace shell {
namespace {

using platform::HeadlessBackend;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

// Fifteen verses, more than the nine of one page, so the second chapter shows only after paging.
// The escape for byte 1F ends before the G, which is no hex digit.
std::string Genesis() {
  std::string book = "Genesis\r\n";
  for (int v = 1; v <= 12; ++v)
    book += "\x1FGEN 1:" + std::to_string(v) + "  Verse one " + std::to_string(v) + ".\r\n";
  for (int v = 1; v <= 3; ++v)
    book += "\x1FGEN 2:" + std::to_string(v) + "  Verse two " + std::to_string(v) + ".\r\n";
  return book;
}

TEST(TodaysReading, TheDaysChaptersNineVersesAtATimeAndTheDayMarkedRead) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", Genesis());
  dir.Write("veradyne.plan", "2027-01-03\tGEN 1\n2027-01-04\tGEN 1-2\n");
  HeadlessBackend screen;
  screen.Type("C<Right><Esc><Esc>");
  std::string firstPage;
  std::string secondPage;
  screen.onWait = [&](HeadlessBackend& s) {
    // Four keys are typed, but <Right> counts as two, so five are left at the first wait. The date
    // is thus set before C looks up the day. Four left is the first page, two the page after
    // <Right>.
    if (s.keysLeft() == 5) platform::SetToday(platform::Date{2027, 1, 4});
    if (s.keysLeft() == 4) firstPage = s.Row(4) + s.Row(5) + s.Row(21);
    if (s.keysLeft() == 2) secondPage = s.Row(4) + s.Row(5);
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_NE(firstPage.find("GEN 1:1"), std::string::npos) << firstPage;
  // The last nine end with the day's last verse, GEN 2:3: from GEN 1:7.
  EXPECT_NE(secondPage.find("GEN 1:7"), std::string::npos) << secondPage;
  // The day before keeps its line unchanged; only the day shown gains the mark.
  EXPECT_EQ(dir.Read("veradyne.plan"), "2027-01-03\tGEN 1\n2027-01-04\tGEN 1-2\tread\n");
}

TEST(TodaysReading, ADateThePlanLacksIsSaidAndNothingIsMarked) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("veradyne.plan", "2027-01-03\tGEN 1\n");
  HeadlessBackend screen;
  screen.Type("Cx<Esc>");
  bool told = false;
  screen.onWait = [&](HeadlessBackend& s) {
    // Three keys are left before C is taken, two while the message stands. The x then closes it,
    // and Esc ends the program.
    if (s.keysLeft() == 3) platform::SetToday(platform::Date{2027, 1, 4});
    if (s.keysLeft() == 2) {
      told = s.Row(7).find("No Reading Today") != std::string::npos &&
             s.Row(9).find("No day of the plan is 2027-01-04.") != std::string::npos;
    }
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  EXPECT_TRUE(told);
  EXPECT_EQ(dir.Read("veradyne.plan"), "2027-01-03\tGEN 1\n");
}

}  // namespace
}  // namespace shell
