// An import under a fault sweep: each disk step failing in turn, every book file keeps its
// old bytes or takes its new ones whole, and the import says whether it was done.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "test_support/fault_sweep.h"
#include "test_support/temp_dir.h"
#include "tools/import/importer.h"

namespace importer {
namespace {

TEST(ImportFaults, EveryBookKeepsItsOldFileOrTakesItsNewOneWhole) {
  const test_support::TempDir dir;
  test_support::FaultSweep sweep;
  sweep.places = {dir.path()};
  // An earlier import of Genesis and Matthew, and a file of the user's beside them.
  sweep.prepare = [&] {
    std::filesystem::remove_all(dir.path());
    dir.Write("GEN.TXT", "Genesis\r\n\x1FGEN 1:1  In the beginning\r\n");
    dir.Write("MAT.TXT", "Matthew\r\n\x1FMAT 1:1  The book\r\n");
    dir.Write("NOTES", "mine\n");
  };
  sweep.body = [&] {
    ImportReport report;
    std::string error;
    const bool done = ImportScripture(
        ImportOptions{std::string(VERADYNE_IMPORT_TESTDATA) + "/three_books.osis.xml",
                      dir.path().string(), false},
        report, error, nullptr);
    EXPECT_EQ(done, error.empty()) << error;
    return done;
  };
  const test_support::SweepReport report = test_support::SweepFaults(sweep);
  EXPECT_GE(report.diskSteps, 6);
  EXPECT_EQ(report.faults, std::vector<std::string>());
  std::printf("import: %d disk steps, %d memory blocks, %d runs\n", report.diskSteps, report.blocks,
              report.runs);
}

}  // namespace
}  // namespace importer
