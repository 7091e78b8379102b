// The last searches: kept in veradyne.history as each search ends, through a restart and an
// end by a signal, at most kHistoryCap of them, and H runs one again with the same answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "settings/search_history.h"
#include "test_support/program_runs.h"

namespace shell {
namespace {

using platform::HeadlessBackend;
using test_support::kLoveInGenesis;
using test_support::RunProgram;
using test_support::TempDir;
using test_support::WriteDataDirAndConfig;

// The ten rows of the results list while it is shown, else nothing.
std::string ResultRows(const HeadlessBackend& s) {
  if (s.Row(4).find("Found") == std::string::npos) return "";
  std::string rows;
  for (int row = 7; row <= 16; ++row) rows += s.Row(row).substr(7, 17) + "\n";
  return rows;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(History, KeptThroughASignalAndARestartAndRunAgainWithTheSameAnswer) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kLoveInGenesis);
  const std::string data = (dir.path() / "data").string() + "/";

  // Genesis, "love" in one verse; then "light" within two, and a SIGTERM while its results are
  // shown.
  HeadlessBackend first;
  first.Type("<Space><Enter>1<Enter>love<Enter><Esc><Enter>2<Enter>light<Enter>");
  std::string loveRows;
  first.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() == 10) loveRows = ResultRows(s);
    if (s.keysLeft() == 0 && !ResultRows(s).empty()) platform::EndInterrupted(128 + 15);
  };
  ASSERT_EQ(RunProgram(dir, first), 128 + 15);
  EXPECT_NE(loveRows.find("GEN 1:1"), std::string::npos) << loveRows;
  const std::vector<std::string> kept = {"plain\t1\t2\tGEN\t" + data + "\tlove",
                                         "plain\t2\t1\tGEN\t" + data + "\tlight"};
  EXPECT_EQ(Lines(dir.Read("veradyne.history")), kept);

  // After a restart H lists them newest first; Enter on "love" gives its list again.
  HeadlessBackend second;
  second.Type("H<Down><Enter><Esc>H<Del><Esc><Esc>");
  std::string againRows;
  bool listed = false;
  second.onWait = [&](HeadlessBackend& s) {
    if (s.keysLeft() == 9) {
      listed =
          s.Row(7).find("light") != std::string::npos && s.Row(8).find("love") != std::string::npos;
    }
    if (s.keysLeft() == 6) againRows = ResultRows(s);
  };
  ASSERT_EQ(RunProgram(dir, second), 0);
  EXPECT_TRUE(listed);
  EXPECT_EQ(againRows, loveRows);
  // The search run again was kept, and Del took it out again.
  EXPECT_EQ(Lines(dir.Read("veradyne.history")), kept);
}

TEST(History, HoldsAtMostItsCapTheNewestLastAndPassesOverADamagedLine) {
  TempDir dir;
  WriteDataDirAndConfig(dir);
  dir.Write("data/GEN.TXT", kLoveInGenesis);
  const std::string data = (dir.path() / "data").string() + "/";
  std::string history = "damaged\n";
  for (std::size_t i = 1; i <= settings::kHistoryCap; ++i) {
    history += "plain\t1\t0\tGEN\t" + data + "\tword" + std::to_string(i) + "\n";
  }
  dir.Write("veradyne.history", history);
  HeadlessBackend screen;
  screen.Type("<Space><Enter>1<Enter>love<Enter><Esc><Esc>");
  ASSERT_EQ(RunProgram(dir, screen), 0);
  const std::vector<std::string> lines = Lines(dir.Read("veradyne.history"));
  ASSERT_EQ(lines.size(), settings::kHistoryCap);
  EXPECT_EQ(lines.front(), "plain\t1\t0\tGEN\t" + data + "\tword2");
  EXPECT_EQ(lines.back(), "plain\t1\t2\tGEN\t" + data + "\tlove");
}

}  // namespace
}  // namespace shell
