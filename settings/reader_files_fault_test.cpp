// The reader's files beside the settings under disk faults: the Nth step of a write failed, for
// N = 1, 2, ... until one completes; after each the file holds its new bytes when the write
// said it succeeded and its old ones when it said it failed, never a mix.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/disk_steps.h"
#include "settings/named_lists.h"
#include "settings/reading_plan.h"
#include "settings/search_history.h"
#include "settings/verse_notes.h"
#include "test_support/temp_dir.h"

namespace settings {
namespace {

struct Case {
  const char* name;
  std::function<int(const std::string& file)> write;
};

TEST(ReaderFilesFaults, EveryFailedStepLeavesTheOldFileAndEveryWholeWriteTheNew) {
  const Case kCases[] = {
      {"veradyne.history",
       [](const std::string& file) {
         std::vector<std::string> problems;
         text::BookSelection genesis;
         genesis.flag[0] = 1;
         return RecordSearch(file, {false, false, 2, 7, genesis, "data/", "light"}, problems);
       }},
      {"veradyne.plan",
       [](const std::string& file) {
         return WritePlan(file, MakePlan({1, 2}, 30, platform::Date{2027, 1, 4}));
       }},
      {"veradyne.notes",
       [](const std::string& file) {
         return WriteNotes(file, {{"JOH 3:16", "the gospel in brief"}, {"GEN 1:1", "Heb. bara"}});
       }},
      {"veradyne.lists",
       [](const std::string& file) {
         return WriteNamedLists(file,
                                {{"Love", {"JOH 3:16", "ROM 5:8"}, 1, true, false, false, "love"}});
       }},
  };
  const std::string old = "plain\t1\t2\tGEN\tdata/\tlove\n";
  for (const Case& c : kCases) {
    test_support::TempDir dir;
    const std::string file = (dir.path() / c.name).string();
    // The bytes a whole write leaves.
    dir.Write(c.name, old);
    ASSERT_EQ(c.write(file), 0) << c.name;
    const std::string written = dir.Read(c.name);
    ASSERT_NE(written, old);
    bool completed = false;
    for (int failing = 1; !completed && failing < 50; ++failing) {
      dir.Write(c.name, old);
      int step = 0;
      platform::WatchDiskSteps([&](platform::DiskStep) { return ++step != failing; });
      const int status = c.write(file);
      platform::UnwatchDiskSteps();
      completed = step < failing;
      const std::string now = dir.Read(c.name);
      if (status == 0) {
        EXPECT_EQ(now, written) << c.name << ", step " << failing;
      } else {
        EXPECT_EQ(now, old) << c.name << ", step " << failing;
      }
    }
    EXPECT_TRUE(completed) << c.name;
  }
}

}  // namespace
}  // namespace settings
