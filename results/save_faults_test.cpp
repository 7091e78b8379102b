// Saving and printing the list under a fault sweep: each disk step failing in turn, and each
// memory block (the dialog's, the error window's) not given in turn, the file keeps its old
// bytes or takes its new ones whole, and what the user sees says which. A program of its own,
// so that its printer spool is its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/headless.h"
#include "results/save_dialog.h"
#include "results/write_found_list.h"
#include "test_support/books.h"
#include "test_support/fault_sweep.h"
#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace results {
namespace {

using test_support::TempDir;

TEST(SaveFaults, SAndCommaAAndPKeepTheOldFileOrWriteTheWholeList) {
  const struct {
    const char* what;
    const char* typed;  // into the dialog; none for P
  } cases[] = {{"S", "MYFIND<Enter>"}, {",A", "MYFIND,A<Enter>"}, {"P", nullptr}};
  const TempDir dir{TempDir::Use::kWorkingDirectory};
  const std::string spool = platform::PrinterSpoolPath();
  for (const auto& c : cases) {
    test_support::FaultSweep sweep;
    sweep.places = {dir.path(), spool};
    sweep.prepare = [&] {
      dir.Write("MYFIND", "EXO 20:12\r\n");
      std::ofstream(spool, std::ios::binary | std::ios::trunc) << "LEV 19:18\r\n";
    };
    sweep.body = [&] {
      test_support::RecordingBackend screen;
      screen.Type(c.typed != nullptr ? std::string(c.typed) + "<Esc>" : "<Esc>");
      bool shown = false;
      platform::RunHeadless(screen, [&] {
        search::FoundList list = memory::kNil;
        {
          const test_support::FaultsHeld held;
          test_support::FreshKit();
          test_support::StartKit();
          list = test_support::BuildList({"GEN 1:1", "EXO 20:13", "REV 22:21"});
        }
        shown = c.typed != nullptr ? SaveFoundList(list, 0) : PrintFoundList(list);
        const test_support::FaultsHeld held;
        search::FreeFoundList(list);
        return 0;
      });
      // Done when every window needed showed and none of them was the I/O Error window.
      for (const test_support::Page& page : screen.waits) {
        if (page.Text(21, 7, 39).find("I/O Error") != std::string::npos) return false;
      }
      return shown;
    };
    const test_support::SweepReport report = test_support::SweepFaults(sweep);
    EXPECT_GE(report.diskSteps, 1) << c.what;
    EXPECT_EQ(report.faults, std::vector<std::string>()) << c.what;
    std::printf("%s: %d disk steps, %d memory blocks, %d runs\n", c.what, report.diskSteps,
                report.blocks, report.runs);
  }
  std::filesystem::remove(spool);
}

}  // namespace
}  // namespace results
