/*
 * Pins the byte layout of the settings file and the sizes it is accepted at. The tests work on one
 * name in the fixture's temporary directory, and Bytes() reads the file without the code under
 * test, so a mistake shared by writing and reading would still show.
 */
#include "settings/config_record.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

class ConfigRecordFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = temp_.path(); }

  std::string Name() const { return (dir_ / "veradyne.CFG").string(); }
  std::string Bytes() const {
    std::ifstream in(Name(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  test_support::TempDir temp_;
  std::filesystem::path dir_;
};

TEST_F(ConfigRecordFile, HoldsItsFieldsAtTheirPlaces) {
  ConfigRecord record{};
  record.DataPath.Assign("/kjv/");
  record.ViewerCommand.Assign("LESS");
  record.LastCriterion.Assign("love");
  record.Selection.flag[65] = 1;  // Revelation
  ASSERT_EQ(WriteConfigRecord(Name(), record), platform::kOk);
  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.size(), 834u);
  // A string is a length byte and its text in a 256-byte slot, so the slots start at 0, 256 and
  // 512. The 66 flags follow from 768, which puts flag 65 at 833, the last byte.
  EXPECT_EQ(bytes.substr(0, 6), "\x05/kjv/");
  EXPECT_EQ(bytes.substr(256, 5), "\x04LESS");
  EXPECT_EQ(bytes.substr(512, 5), "\x04love");
  EXPECT_EQ(bytes[768 + 65], 1);

  const auto read = ReadConfigRecord(Name(), platform::OpenMode::kRead);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&*read), sizeof *read), bytes);
}

TEST_F(ConfigRecordFile, TheFirstRecordIsZerosButForTheDataPath) {
  ASSERT_EQ(WriteConfigRecord(Name(), RecordWithDataPath("/home/ann/kjv/")), platform::kOk);
  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.size(), 834u);
  EXPECT_EQ(bytes.substr(0, 15), "\x0E/home/ann/kjv/");
  // The path has 14 characters; with its length byte it fills bytes 0 to 14, so the zeros must
  // start at 15.
  EXPECT_EQ(bytes.find_first_not_of('\0', 15), std::string::npos);
}

// A new user's record: the data path, less opened at the verse, no criterion, every book
// marked; every other byte zero.
TEST_F(ConfigRecordFile, TheFirstStartRecordMarksEveryBookAndViewsWithLess) {
  ASSERT_EQ(WriteConfigRecord(Name(), FirstStartRecord("/usr/share/veradyne/kjv/")), platform::kOk);
  std::string expected(834, '\0');
  expected.replace(0, 25, "\x18/usr/share/veradyne/kjv/");
  expected.replace(256, 9, "\x08LESS +%L");
  expected.replace(768, 66, std::string(66, '\x01'));
  EXPECT_EQ(Bytes(), expected);
  const auto read = ReadConfigRecord(Name(), platform::OpenMode::kRead);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->ViewerCommand.view(), kFirstStartViewer);
  for (int book = 1; book <= text::kBooks; ++book) {
    EXPECT_TRUE(read->Selection.Selected(book)) << "book " << book;
  }
}

TEST_F(ConfigRecordFile, OnlyAWholeRecordIsRead) {
  EXPECT_FALSE(ReadConfigRecord(Name(), platform::OpenMode::kRead).has_value());  // no file
  for (const std::size_t size : {0u, 833u, 835u}) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // read. The sizes are empty, one byte short and one byte over.
    std::ofstream(Name(), std::ios::binary) << std::string(size, '\x01');
    EXPECT_FALSE(ReadConfigRecord(Name(), platform::OpenMode::kRead).has_value()) << size;
  }
}

}  // namespace
}  // namespace settings
