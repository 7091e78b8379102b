#include "search_screens/run_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/search_run.h"
#include "search/search_test_support.h"

namespace search_screens {
namespace {

using search::FoundList;
using search::LastCriterion;
using search::VerseCount;
using search::testing::BookDir;
using search::testing::RunEngine;
using search::testing::Snapshot;

const std::string kMark(1, search::VerseMark);

// One verse per line: "GEN 1:<n>  <text>", CR LF line ends.
std::string Verses(const std::string& code, const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out += kMark + code + " 1:" + std::to_string(i + 1) + "  " + texts[i] + "\r\n";
  }
  return out;
}

std::vector<std::string> References(FoundList head) {
  std::vector<std::string> out;
  for (; head != memory::kNil; head = search::NodeAt(head)->Next) {
    out.push_back(search::NodeAt(head)->Reference.str());
  }
  return out;
}

TEST(SearchRun, AsksTheCountThenTheCriterionAndSearches) {
  BookDir dir;
  dir.Write("GEN", Verses("GEN", {"love", "brother", "love brother"}));
  search::BookTable table = dir.Table({{"GEN", "Genesis"}});
  platform::HeadlessBackend screen;
  std::vector<std::string> found;
  std::uint8_t count = 0;
  String255 remembered;
  RunEngine(screen, "2<Enter>love & brother<Enter>", [&] {
    FoundList head = memory::kNil;
    RunSearch(table, head);
    found = References(head);
    count = VerseCount();
    remembered = LastCriterion();
    search::FreeFoundList(head);
  });
  EXPECT_FALSE(screen.ranOutOfKeys());
  EXPECT_EQ(found, (std::vector<std::string>{"GEN 1:1", "GEN 1:3"}));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(remembered, "love & brother");
}

TEST(SearchRun, EndsQuietlyAtEachAbandonedQuestion) {
  BookDir dir;  // no book files: nothing may be opened
  search::BookTable table = dir.Table({{"GEN", "Genesis"}});
  const struct {
    const char* keys;
    int verseCount;
    int waits;  // keys read
  } cases[] = {
      {"<Esc>", 0, 1},
      {"0<Enter>", 0, 2},
      {"3<Enter><Esc>", 3, 3},
      {"3<Enter><Enter>", 3, 3},
  };
  for (const auto& c : cases) {
    platform::HeadlessBackend screen;
    std::vector<Snapshot> waits;
    std::uint8_t count = 99;
    const int code = RunEngine(
        screen, c.keys,
        [&] {
          FoundList head = memory::kNil;
          RunSearch(table, head);
          count = VerseCount();
          EXPECT_EQ(head, memory::kNil) << c.keys;
        },
        &waits);
    EXPECT_EQ(code, 0) << c.keys;
    EXPECT_EQ(count, c.verseCount) << c.keys;
    EXPECT_EQ(static_cast<int>(waits.size()), c.waits) << c.keys;
    EXPECT_EQ(screen.Row(8), std::string(80, ' ')) << c.keys;
  }
}

TEST(SearchRun, AnInvalidCriterionGetsItsDialogOnceAndNothingIsSearched) {
  BookDir dir;  // a missing book: searching it would end the program
  search::BookTable table = dir.Table({{"GEN", "Genesis"}});
  platform::HeadlessBackend screen;
  std::vector<Snapshot> waits;
  std::uint8_t count = 0;
  const int code = RunEngine(
      screen, "1<Enter>love &<Enter><Enter><Esc>",
      [&] {
        FoundList head = memory::kNil;
        RunSearch(table, head);
        count = VerseCount();
        EXPECT_EQ(head, memory::kNil);
      },
      &waits);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(count, 1);
  EXPECT_FALSE(screen.ranOutOfKeys());
  // A wait for each key: the last two are in the dialog, the one before is not.
  ASSERT_EQ(waits.size(), 11u);
  const std::string sorry = "Sorry, that search criterion was invalid.";
  EXPECT_NE(waits[8].Text(25, 10, 41), sorry);
  EXPECT_EQ(waits[9].Text(25, 10, 41), sorry);
  EXPECT_EQ(waits[10].Text(25, 10, 41), sorry);
}

TEST(SearchRun, AMissingBookEndsTheProgramWithTheFailureLine) {
  BookDir dir;
  dir.Write("GEN", Verses("GEN", {"x"}));
  search::BookTable table = dir.Table({{"GEN", "Genesis"}, {"EXO", "Exodus"}});
  platform::HeadlessBackend screen;
  const int code = RunEngine(screen, "1<Enter>x<Enter>", [&] {
    FoundList head = memory::kNil;
    RunSearch(table, head);
    ADD_FAILURE() << "RunSearch returned";
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(screen.printedLines(),
            std::vector<std::string>{"Veradyne Software Subsystem failed.  Error 1."});
  // The program ended with the progress window of the missing book open.
  EXPECT_TRUE(screen.Shows(21, 7, "            Searching Exodus"));
}

TEST(SearchRun, IsRefusedBelowEightKilobytes) {
  for (const std::uint32_t bytes : {8176u, 8192u}) {
    BookDir dir;
    search::BookTable table = dir.Table({{"GEN", "Genesis"}});
    platform::HeadlessBackend screen;
    std::vector<Snapshot> waits;
    std::uint8_t count = 0;
    RunEngine(
        screen, "<Esc>",
        [&] {
          platform::ConventionalMemory().Reset(bytes);
          VerseCount() = 7;
          FoundList head = memory::kNil;
          RunSearch(table, head);
          count = VerseCount();
        },
        &waits);
    EXPECT_EQ(waits.size(), bytes < 8192 ? 0u : 1u) << bytes;
    EXPECT_EQ(count, bytes < 8192 ? 7 : 0) << bytes;
  }
}

}  // namespace
}  // namespace search_screens
