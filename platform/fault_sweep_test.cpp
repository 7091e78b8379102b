// The fault sweep finds what it is for: a file written in place, and so left half new by a
// failing step, and a body that says it is done when it is not.
#include "test_support/fault_sweep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/arena.h"
#include "platform/disk_steps.h"
#include "test_support/temp_dir.h"

namespace test_support {
namespace {

TEST(FaultSweep, FindsAFileLeftHalfWrittenAndADoneThatIsNot) {
  const TempDir dir;
  FaultSweep sweep;
  sweep.places = {dir.path()};
  sweep.prepare = [&] { dir.Write("FILE", "old bytes"); };
  // In place, in two writes, and a block asked for between them whose failure is ignored.
  sweep.body = [&] {
    const int fd = ::open(dir.Name("FILE").c_str(), O_WRONLY | O_TRUNC);
    const bool first = platform::DiskWrite(fd, "new ", 4) == 4;
    platform::ConventionalMemory().Allocate(1);
    if (first) platform::DiskWrite(fd, "bytes", 5);
    ::close(fd);
    return first;  // the second write's failure is not told
  };
  const SweepReport report = SweepFaults(sweep);
  EXPECT_EQ(report.diskSteps, 2);
  EXPECT_EQ(report.blocks, 1);
  EXPECT_EQ(report.runs, 4 + 3);  // each without faults, and failing 1, 2, ... one past the last
  const std::string file = (dir.path() / "FILE").generic_string();
  EXPECT_EQ(
      report.faults,
      (std::vector<std::string>{
          "disk step 1 of 2 failing: " + file + " holds neither its old bytes nor its new ones",
          "disk step 2 of 2 failing: said done, but " + file + " does not hold its new bytes"}));
}

}  // namespace
}  // namespace test_support
