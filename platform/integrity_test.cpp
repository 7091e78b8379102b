/*
 * Exercises the file check, the stamping and the in-process check on real ELF images, namely this
 * test binary itself. The fixture copies the running program into a temporary directory, stamps
 * the copy and keeps both images in memory. Tests then write altered versions of the stamped image
 * over the copy and ask FileIsIntact about it. The running binary stays unstamped, which the
 * in-process test relies on.
 */
#include "platform/integrity.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "test_support/temp_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next call opens it.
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
    // A fatal failure here makes gtest skip the test body, so no test runs on an unstamped copy.
    ASSERT_EQ(StampFile(program_.string()), kOk);
    stamped_ = Slurp(program_);
  }
  // The switch outlives a single test, so it is put back even when an assertion has failed.
  void TearDown() override { SetIntegrityCheckForTesting(true); }

  // Where the checksum lies: the first byte the stamp changed.
  std::size_t SumOffset() const {
    // Identical images give stamped_.size(), which callers must rule out before indexing.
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
  // Equal sizes mean the stamp is filled in place; SumOffset also indexes both images with one
  // position.
  ASSERT_EQ(stamped_.size(), unstamped_.size());
  ASSERT_NE(stamped_, unstamped_);
  EXPECT_TRUE(FileIsIntact(program_.string()));
  EXPECT_EQ(StampFile(program_.string()), kOk);
  EXPECT_EQ(Slurp(program_), stamped_);
  EXPECT_FALSE(FileIsIntact("/proc/self/exe"));  // never stamped
}

// The file offsets and sizes of the read-only loadable segments of an ELF image.
std::vector<std::pair<std::size_t, std::size_t>> ReadOnlySegments(const std::string& image) {
  Elf64_Ehdr header;
  // Copied out because string data need not be aligned for the ELF structs. The image must be a
  // complete 64-bit ELF file.
  std::memcpy(&header, image.data(), sizeof header);
  std::vector<std::pair<std::size_t, std::size_t>> segments;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr program;
    std::memcpy(&program, image.data() + header.e_phoff + i * sizeof program, sizeof program);
    if (program.p_type == PT_LOAD && (program.p_flags & PF_W) == 0) {
      // The size in the file, not in memory: only bytes the file holds can be altered here.
      segments.emplace_back(program.p_offset, program.p_filesz);
    }
  }
  return segments;
}

TEST_F(IntegrityTest, AnyChangedByteOfCodeOrReadOnlyDataShows) {
  const std::size_t sum = SumOffset();
  ASSERT_LT(sum, stamped_.size());
  std::vector<std::size_t> offsets = {0, 1, sum, sum + 7, sum - 1, sum - 32};
  const auto segments = ReadOnlySegments(stamped_);
  ASSERT_GE(segments.size(), 2u);
  for (const auto& [offset, size] : segments) {
    // First, middle and last byte: offset 4096 with size 100 gives 4096, 4146 and 4195.
    offsets.insert(offsets.end(), {offset, offset + size / 2, offset + size - 1});
  }
  for (const std::size_t at : offsets) {
    // Starting from the stamped image each round leaves exactly one bit different, and XOR changes
    // the byte whatever its value.
    std::string changed = stamped_;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    Put(program_, changed);
    EXPECT_FALSE(FileIsIntact(program_.string())) << "byte " << at << " of " << changed.size();
  }
  const auto& [lastOffset, lastSize] = segments.back();
  // With offset 8192 and size 100 this keeps 8291 bytes, so the segment's final byte, at 8291, is
  // gone.
  Put(program_, stamped_.substr(0, lastOffset + lastSize - 1));
  EXPECT_FALSE(FileIsIntact(program_.string())) << "last loaded byte cut";
}

// What is never loaded (symbols, debug information, section headers) may change: stripping
// and splitting off debug information leave the program intact.
TEST_F(IntegrityTest, BytesThatAreNeverLoadedMayChange) {
  std::string changed = stamped_;
  changed.back() = static_cast<char>(changed.back() ^ 0x01);
  Put(program_, changed);
  EXPECT_TRUE(FileIsIntact(program_.string())) << "last byte (section headers)";
  // Added as a char, since the literal "\0" would append nothing.
  Put(program_, stamped_ + '\0');
  EXPECT_TRUE(FileIsIntact(program_.string())) << "one byte added";

  const std::string file = program_.string();
  const std::string debug = (dir_ / "program.debug").string();
  const std::string commands[] = {
      "strip " + file,
      "strip --remove-section=.comment --remove-section=.note --strip-unneeded " + file,
      "objcopy --only-keep-debug " + file + " " + debug + " && strip --strip-debug " + file +
          " && objcopy --add-gnu-debuglink=" + debug + " " + file,
  };
  for (const std::string& command : commands) {
    // The previous command rewrote the file, so each one starts from the stamped image again.
    Put(program_, stamped_);
    ASSERT_EQ(std::system((command + " 2>&1").c_str()), 0) << command;
    // A command that changed nothing would make the next check prove nothing.
    EXPECT_NE(Slurp(program_), stamped_) << command;
    EXPECT_TRUE(FileIsIntact(file)) << command;
  }
}

TEST_F(IntegrityTest, TheRunningProgramIsChecked) {
  EXPECT_FALSE(ExecutableIsIntact());  // this test program is never stamped
  // With the check off, the same unstamped program must pass, even after the answer above.
  SetIntegrityCheckForTesting(false);
  EXPECT_TRUE(ExecutableIsIntact());
}

TEST_F(IntegrityTest, FilesWithoutAStampAreNeitherStampedNorIntact) {
  Put(dir_ / "plain", "no stamp in here");
  EXPECT_EQ(StampFile((dir_ / "plain").string()), kNoStamp);
  // A refused stamping must leave the file's bytes alone.
  EXPECT_EQ(Slurp(dir_ / "plain"), "no stamp in here");
  EXPECT_FALSE(FileIsIntact((dir_ / "plain").string()));
  EXPECT_EQ(StampFile((dir_ / "missing").string()), kFileNotFound);
  EXPECT_FALSE(FileIsIntact((dir_ / "missing").string()));
}

}  // namespace
}  // namespace platform
