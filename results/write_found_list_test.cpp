#include "results/write_found_list.h"

#include <gtest/gtest.h>

#include "platform/disk_steps.h"
#include "platform/files.h"
#include "test_support/books.h"
#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace results {
namespace {

using test_support::BuildList;
using test_support::RecordingBackend;
using test_support::TempDir;

// Runs WriteFoundList headless on a list of the references, with one key at hand; true when
// it returned without showing a window.
bool Write(const std::vector<std::string>& references, const std::string& name, bool append) {
  RecordingBackend screen;
  screen.Type("<Esc>");
  const int code = platform::RunHeadless(screen, [&] {
    test_support::FreshKit();
    test_support::StartKit();
    search::FoundList head = BuildList(references);
    WriteFoundList(head, name, append);
    search::FreeFoundList(head);
    return 0;
  });
  EXPECT_EQ(code, 0);
  if (screen.waits.empty()) return true;
  EXPECT_TRUE(screen.waits[0].Text(21, 7, 39).find("I/O Error") != std::string::npos);
  return false;
}

TEST(WriteFoundList, OneLinePerReferenceWithCrLfAndNoPadding) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  ASSERT_TRUE(Write({"GEN 1:1", "", "PSA 119:176"}, "OUT.TXT", false));
  EXPECT_EQ(dir.Read("OUT.TXT"), "GEN 1:1\r\n\r\nPSA 119:176\r\n");
}

TEST(WriteFoundList, NilListTouchesNoFile) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  dir.Write("KEEP", "as it was");
  ASSERT_TRUE(Write({}, "KEEP", false));
  ASSERT_TRUE(Write({}, "NEW", false));
  ASSERT_TRUE(Write({}, "NEW", true));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"KEEP"});
  EXPECT_EQ(dir.Read("KEEP"), "as it was");
}

TEST(WriteFoundList, DosNamesFindTheFileWithoutRegardToCase) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  std::filesystem::create_directory(dir.path() / "lists");
  dir.Write("lists/found.txt", "x\r\n");
  ASSERT_TRUE(Write({"GEN 1:1"}, "LISTS\\FOUND.TXT", true));
  EXPECT_EQ(dir.Read("lists/found.txt"), "x\r\nGEN 1:1\r\n");
}

TEST(WriteFoundList, AFailedOpenWaitsForAKey) {
  TempDir dir{TempDir::Use::kWorkingDirectory};
  EXPECT_FALSE(Write({"GEN 1:1"}, "NODIR\\OUT.TXT", false));
  EXPECT_TRUE(dir.Names().empty());
}

TEST(WriteFoundList, AFailedWriteStopsAndWaitsForAKey) {
  // A full device opens, then refuses every write.
  EXPECT_FALSE(Write({"GEN 1:1", "GEN 1:2", "GEN 1:3"}, "/dev/full", false));
}

// A disk that fills part-way: the list's I/O Error window, and the old file untouched,
// whether the list was to replace it or to be added to it.
TEST(WriteFoundList, AFullDiskLeavesTheOldFileAndSaysSo) {
  for (const bool append : {false, true}) {
    for (const std::size_t room : {0u, 12u}) {
      TempDir dir{TempDir::Use::kWorkingDirectory};
      dir.Write("MYFIND", "EXO 20:12\r\n");
      platform::LimitWrites(room);
      const bool quiet = Write({"GEN 1:1", "GEN 1:2", "GEN 1:3"}, "MYFIND", append);
      platform::UnlimitWrites();
      EXPECT_FALSE(quiet) << "append " << append << ", room " << room;
      EXPECT_EQ(dir.Read("MYFIND"), "EXO 20:12\r\n") << "append " << append << ", room " << room;
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"MYFIND"});
    }
  }
}

}  // namespace
}  // namespace results
