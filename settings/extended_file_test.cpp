/*
 * Writes the extended criterion, compares the raw bytes of the file and reads it back, in a
 * temporary directory.
 */
#include "settings/extended_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "test_support/temp_dir.h"

namespace settings {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExtendedFile, NamedAfterTheSettingsFile) {
  EXPECT_EQ(ExtendedBesideName("/opt/bible/veradyne.CFG"), "/opt/bible/veradyne.extended");
  // With no .CFG to take off, the ending is simply added.
  EXPECT_EQ(ExtendedBesideName("/opt/bible/veradyne"), "/opt/bible/veradyne.extended");
}

TEST(ExtendedFile, TheCriterionAndItsCaseComeBackAsWritten) {
  test_support::TempDir dir;
  // The sub directory does not exist yet, so the write has to make it; the read before it finds no
  // file and gives an empty criterion.
  const std::string name = (dir.path() / "sub" / "veradyne.extended").string();
  EXPECT_EQ(ReadExtendedFile(name).criterion.view(), "");
  ExtendedMemory memory;
  memory.criterion = "\"love of money\" & !=faith";
  memory.exactCase = true;
  ASSERT_EQ(WriteExtendedFile(name, memory), 0);
  // Lines end in CR LF, and the quotes and operators stand in the file as typed.
  EXPECT_EQ(Bytes(name), "\"love of money\" & !=faith\r\nexact case\r\n");
  ExtendedMemory read = ReadExtendedFile(name);
  EXPECT_EQ(read.criterion.view(), memory.criterion.view());
  EXPECT_TRUE(read.exactCase);
  // Written again, the file is replaced whole.
  memory.criterion = "=LORD";
  memory.exactCase = false;
  ASSERT_EQ(WriteExtendedFile(name, memory), 0);
  // No second line may remain from the longer file written before.
  EXPECT_EQ(Bytes(name), "=LORD\r\n");
  read = ReadExtendedFile(name);
  EXPECT_EQ(read.criterion.view(), "=LORD");
  EXPECT_FALSE(read.exactCase);
}

}  // namespace
}  // namespace settings
