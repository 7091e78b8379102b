// Lists kept under a name: N on the results screen keeps the list with its search in
// veradyne.lists; L lists the kept lists and browses one again with its criterion.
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

TEST(NamedLists, NKeepsTheListAndLBrowsesItAgainWithItsCriterion) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kLoveInGenesis);
  dir.Write("veradyne.lists", "Old\tGEN 1:2\t1\tnone\t\nbroken\n");
  HeadlessBackend first;
  first.Type("<Space><Enter>1<Enter>love<Enter>NLove<Enter><Esc><Esc>");
  ASSERT_EQ(RunProgram(dir, first), 0);
  EXPECT_EQ(dir.Read("veradyne.lists"),
            "Old\tGEN 1:2\t1\tnone\t\nLove\tGEN 1:1;GEN 1:3\t1\tplain\tlove\n");

  // L lists them below the row that reads a file; Enter on Love browses it, its word marked.
  HeadlessBackend second;
  second.Type("L<Down><Down><Enter>T<Esc><Esc><Esc>");
  bool listed = false;
  bool browsed = false;
  bool marked = false;
  second.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() == 9) {
      listed = s.Row(6).find("A file of references") != std::string::npos &&
               s.Row(7).find("Old") != std::string::npos &&
               s.Row(8).find("Love") != std::string::npos &&
               s.Row(8).find("2    love") != std::string::npos;
    }
    if (s.keysLeft() == 4) {
      browsed = s.Row(4).find("2 Found") != std::string::npos &&
                s.Row(7).find("GEN 1:1") != std::string::npos &&
                s.Row(8).find("GEN 1:3") != std::string::npos;
    }
    if (s.keysLeft() == 3) {
      const std::size_t at = s.Row(6).find("love");
      marked = at != std::string::npos && s.AttrAt(static_cast<int>(at) + 1, 6) == 0x4E;
    }
  };
  ASSERT_EQ(RunProgram(dir, second), 0);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(browsed);
  EXPECT_TRUE(marked);
}

TEST(NamedLists, AKeptListsExtendedCriterionMarksItsPlacesInItsCase) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kLoveInGenesis);
  dir.Write("veradyne.lists", "Case\tGEN 1:1;GEN 1:3\t1\textended-case\t=LOVE | =created\n");
  HeadlessBackend screen;
  screen.Type("L<Down><Enter>T<Esc><Esc><Esc>");
  std::string row;
  std::string marked;
  screen.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() != 3) return;
    row = s.Row(6);
    for (std::size_t c = 0; c < row.size(); ++c) {
      marked += s.AttrAt(static_cast<int>(c) + 1, 6) == 0x4E ? row[c] : ' ';
    }
  };
  ASSERT_EQ(RunProgram(dir, screen), 0);
  // What found the list goes with it: the extended criterion, in the case of its letters.
  const std::size_t at = row.find("In the beginning God created love.");
  ASSERT_NE(at, std::string::npos) << row;
  EXPECT_EQ(marked.substr(at, 34), "                     created      ");
}

}  // namespace
}  // namespace shell
