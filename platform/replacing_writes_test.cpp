#include "platform/replacing_writes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/disk_steps.h"
#include "platform/files.h"
#include "test_support/temp_dir.h"

namespace platform {
namespace {

using enum DiskStep;

// A replacing save puts the new bytes on the disk before the old file goes: write, sync the
// copy, rename it over the file, sync the folder. A step that fails before the rename leaves
// the old file whole and no copy behind; once the rename is made the file is saved, and a
// folder that cannot be synced does not undo it.
TEST(ReplacingWrites, TheStepsComeInOrderAndAFailedStepKeepsTheOldFile) {
  struct Case {
    std::optional<DiskStep> failing;
    std::vector<DiskStep> steps;
    int written;
    int closed;
    const char* contents;
  };
  const Case cases[] = {
      {std::nullopt, {kWrite, kSync, kRename, kSyncFolder}, kOk, kOk, "new bytes"},
      {kWrite, {kWrite}, kWriteFault, kWriteFault, "old"},
      {kSync, {kWrite, kSync}, kOk, kWriteFault, "old"},
      {kRename, {kWrite, kSync, kRename}, kOk, kWriteFault, "old"},
      {kSyncFolder, {kWrite, kSync, kRename, kSyncFolder}, kOk, kOk, "new bytes"},
  };
  for (const Case& c : cases) {
    const test_support::TempDir dir;
    dir.Write("SAVED.DAT", "old");
    std::vector<DiskStep> steps;
    WatchDiskSteps([&](DiskStep step) {
      steps.push_back(step);
      return step != c.failing;
    });
    File file;
    ASSERT_EQ(OpenFile(file, dir.Name("SAVED.DAT"), OpenMode::kCreate), kOk);
    const std::string bytes = "new bytes";
    const int written = WriteBytes(file, bytes.data(), bytes.size());
    const int closed = CloseFile(file);
    UnwatchDiskSteps();
    const int failing = c.failing ? static_cast<int>(*c.failing) : -1;
    EXPECT_EQ(steps, c.steps) << "failing step " << failing;
    EXPECT_EQ(written, c.written) << "failing step " << failing;
    EXPECT_EQ(closed, c.closed) << "failing step " << failing;
    EXPECT_EQ(dir.Read("SAVED.DAT"), c.contents) << "failing step " << failing;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"SAVED.DAT"}) << "failing step " << failing;
  }
}

}  // namespace
}  // namespace platform
