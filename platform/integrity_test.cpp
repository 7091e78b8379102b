#include "platform/integrity.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"
#include "test_support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void Put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A stamped copy of this test program, which carries the stamp like the searcher does.
class IntegrityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    program_ = dir_ / "program";
    unstamped_ = Slurp("/proc/self/exe");
    Put(program_, unstamped_);
    ASSERT_EQ(StampFile(program_.string()), kOk);
    stamped_ = Slurp(program_);
  }
  void TearDown() override { SetIntegrityCheckForTesting(true); }

  // Where the checksum lies: the first byte the stamp changed.
  std::size_t SumOffset() const {
    std::size_t at = 0;
    while (at < stamped_.size() && stamped_[at] == unstamped_[at]) ++at;
    return at;
  }

  test_support::TempDir temp_;
  fs::path dir_;
  fs::path program_;
  std::string unstamped_;
  std::string stamped_;
};

TEST_F(IntegrityTest, StampedFileIsIntactAndStampingAgainChangesNothing) {
  ASSERT_EQ(stamped_.size(), unstamped_.size());
  ASSERT_NE(stamped_, unstamped_);
  EXPECT_TRUE(FileIsIntact(program_.string()));
  EXPECT_EQ(StampFile(program_.string()), kOk);
  EXPECT_EQ(Slurp(program_), stamped_);
  EXPECT_FALSE(FileIsIntact("/proc/self/exe"));  // never stamped
}

TEST_F(IntegrityTest, AnyChangedByteShows) {
  const std::size_t sum = SumOffset();
  ASSERT_LT(sum, stamped_.size());
  const std::size_t offsets[] = {
      0, 1, stamped_.size() / 2, stamped_.size() - 1, sum, sum + 7, sum - 1, sum - 32};
  for (const std::size_t at : offsets) {
    std::string changed = stamped_;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    Put(program_, changed);
    EXPECT_FALSE(FileIsIntact(program_.string())) << "byte " << at << " of " << changed.size();
  }
  Put(program_, stamped_ + '\0');
  EXPECT_FALSE(FileIsIntact(program_.string())) << "one byte added";
  Put(program_, stamped_.substr(0, stamped_.size() - 1));
  EXPECT_FALSE(FileIsIntact(program_.string())) << "last byte cut";
}

TEST_F(IntegrityTest, TheRunningExecutableIsChecked) {
  SetExecutablePath(program_.string());
  EXPECT_TRUE(ExecutableIsIntact());
  std::string changed = stamped_;
  changed[changed.size() / 3] ^= 0x40;
  Put(program_, changed);
  EXPECT_FALSE(ExecutableIsIntact());
  SetIntegrityCheckForTesting(false);
  EXPECT_TRUE(ExecutableIsIntact());
}

TEST_F(IntegrityTest, FilesWithoutAStampAreNeitherStampedNorIntact) {
  Put(dir_ / "plain", "no stamp in here");
  EXPECT_EQ(StampFile((dir_ / "plain").string()), kNoStamp);
  EXPECT_EQ(Slurp(dir_ / "plain"), "no stamp in here");
  EXPECT_FALSE(FileIsIntact((dir_ / "plain").string()));
  EXPECT_EQ(StampFile((dir_ / "missing").string()), kFileNotFound);
  EXPECT_FALSE(FileIsIntact((dir_ / "missing").string()));
}

}  // namespace
}  // namespace platform
