// The index's write under a fault sweep: each disk step failing in turn, the index beside the
// books keeps its old bytes or takes its new ones whole, and the write says which.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "search/word_index.h"
#include "test_support/books.h"
#include "test_support/fault_sweep.h"

namespace search {
namespace {

TEST(WordIndexFaults, TheIndexKeepsItsOldBytesOrTakesItsNewOnesWhole) {
  const test_support::TempDir dir;
  for (const char* code : {"GEN", "EXO"}) {
    test_support::WriteBook(dir, code, test_support::Verses(code, {"love thy brother", "hope"}));
  }
  test_support::FaultSweep sweep;
  sweep.places = {dir.path()};
  sweep.prepare = [&] { dir.Write(text::kWordIndexName, "an index of books long gone"); };
  sweep.body = [&] {
    return text::WriteWordIndex(test_support::LibraryIn(dir)).status == platform::kOk;
  };
  const test_support::SweepReport report = test_support::SweepFaults(sweep);
  EXPECT_GE(report.diskSteps, 4);
  EXPECT_EQ(report.faults, std::vector<std::string>());
  std::printf("index: %d disk steps, %d memory blocks, %d runs\n", report.diskSteps, report.blocks,
              report.runs);
}

}  // namespace
}  // namespace search
