#include "results/write_found_list.h"

#include <gtest/gtest.h>

#include "results/browse_test_support.h"

namespace results {
namespace {

using testing::BuildList;
using testing::RecordingBackend;
using testing::WorkDir;

// Runs WriteFoundList headless on a list of the references; false when it waited for a key.
bool Write(const std::vector<std::string>& references, const std::string& name, bool append) {
  RecordingBackend screen;
  const int code = platform::RunHeadless(screen, [&] {
    tui::ResetKit();
    tui::ScreenStartup();
    tui::WindowStartup();
    search::FoundList head = BuildList(references);
    WriteFoundList(head, name, append);
    search::FreeFoundList(head);
    return 0;
  });
  return code == 0 && screen.waits.empty();
}

TEST(WriteFoundList, OneLinePerReferenceWithCrLfAndNoPadding) {
  WorkDir dir;
  ASSERT_TRUE(Write({"GEN 1:1", "", "PSA 119:176"}, "OUT.TXT", false));
  EXPECT_EQ(dir.Read("OUT.TXT"), "GEN 1:1\r\n\r\nPSA 119:176\r\n");
}

TEST(WriteFoundList, NilListTouchesNoFile) {
  WorkDir dir;
  dir.Write("KEEP", "as it was");
  ASSERT_TRUE(Write({}, "KEEP", false));
  ASSERT_TRUE(Write({}, "NEW", false));
  ASSERT_TRUE(Write({}, "NEW", true));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"KEEP"});
  EXPECT_EQ(dir.Read("KEEP"), "as it was");
}

TEST(WriteFoundList, DosNamesFindTheFileWithoutRegardToCase) {
  WorkDir dir;
  std::filesystem::create_directory(dir.path() / "lists");
  dir.Write("lists/found.txt", "x\r\n");
  ASSERT_TRUE(Write({"GEN 1:1"}, "LISTS\\FOUND.TXT", true));
  EXPECT_EQ(dir.Read("lists/found.txt"), "x\r\nGEN 1:1\r\n");
}

TEST(WriteFoundList, AFailedOpenWaitsForAKey) {
  WorkDir dir;
  EXPECT_FALSE(Write({"GEN 1:1"}, "NODIR\\OUT.TXT", false));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(WriteFoundList, AFailedWriteStopsQuietly) {
  // A full device opens, then refuses every write; nothing is reported.
  EXPECT_TRUE(Write({"GEN 1:1", "GEN 1:2", "GEN 1:3"}, "/dev/full", false));
}

}  // namespace
}  // namespace results
