#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/disk_steps.h"
#include "platform/dos_names.h"
#include "platform/platform.h"
#include "platform/text_lines.h"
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

void Put(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    fs::create_directories(root_ / "Data" / "KJV");
    Put(root_ / "Data" / "KJV" / "gen.TXT", "In the beginning\r\n");
  }
  void TearDown() override {
    if (!previousDir_.empty()) fs::current_path(previousDir_);
  }

  // The temporary root written as a user would type it on DOS: drive, backslashes.
  std::string Dos(std::string_view rest) const {
    std::string name = "C:" + root_.string() + "\\" + std::string(rest);
    for (char& c : name) {
      if (c == '/') c = '\\';
    }
    return name;
  }
  void EnterRoot() {
    previousDir_ = fs::current_path();
    fs::current_path(root_);
  }

  test_support::TempDir temp_;
  fs::path root_;
  fs::path previousDir_;
};

TEST_F(FilesTest, DosNamesFindExistingFilesWhateverTheirCase) {
  Put(root_ / "BOOK.TXT", "");
  Put(root_ / "Book.txt", "");
  Put(root_ / "book.txt", "");
  const std::string gen = (root_ / "Data" / "KJV" / "gen.TXT").string();
  const struct {
    std::string name;
    std::string host;
  } cases[] = {
      {Dos("DATA\\KJV\\GEN.TXT"), gen},
      {Dos("data\\kjv\\gen.txt"), gen},
      {"c:" + root_.string() + "/Data\\kJv/Gen.Txt", gen},
      {root_.string() + "//DATA//KJV//GEN.TXT", gen},
      {Dos("book.txt"), (root_ / "book.txt").string()},  // as given when it exists
      {Dos("BOOK.txt"), (root_ / "BOOK.TXT").string()},  // else the first in byte order
      {Dos("NOPE\\GEN.TXT"), (root_ / "NOPE" / "GEN.TXT").string()},
      {Dos("DATA\\NEW.TXT"), (root_ / "Data" / "NEW.TXT").string()},
  };
  for (const auto& c : cases) EXPECT_EQ(HostPath(c.name), c.host) << c.name;
}

TEST_F(FilesTest, NamesWithoutDriveOrLeadingSeparatorAreRelative) {
  EnterRoot();
  EXPECT_EQ(HostPath("DATA\\KJV\\GEN.TXT"), "Data/KJV/gen.TXT");
  File file;
  ASSERT_EQ(OpenFile(file, "data/kjv/GEN.txt", OpenMode::kRead), kOk);
  char line[255];
  std::uint8_t length = 0;
  EXPECT_EQ(ReadTextLine(file, line, length), kOk);
  EXPECT_EQ(std::string(line, length), "In the beginning");
  EXPECT_EQ(CloseFile(file), kOk);
}

TEST_F(FilesTest, OpenAnswersWithDosErrorCodes) {
  Put(root_ / "locked.txt", "keep");
  fs::permissions(root_ / "locked.txt", fs::perms::owner_read | fs::perms::group_read);
  const struct {
    std::string name;
    OpenMode mode;
    int code;
  } cases[] = {
      {Dos("DATA\\KJV\\EXO.TXT"), OpenMode::kRead, kFileNotFound},
      {Dos("DATA\\KJV\\EXO.TXT"), OpenMode::kAppend, kFileNotFound},
      {Dos("DATA\\NT\\MAT.TXT"), OpenMode::kRead, kPathNotFound},
      {Dos("DATA\\NT\\MAT.TXT"), OpenMode::kCreate, kPathNotFound},
      {Dos("DATA\\KJV\\GEN.TXT\\X"), OpenMode::kRead, kPathNotFound},
      {Dos("DATA\\KJV"), OpenMode::kRead, kAccessDenied},
      {Dos("DATA\\KJV"), OpenMode::kCreate, kAccessDenied},
      {Dos("LOCKED.TXT"), OpenMode::kRead, kOk},
      {Dos("LOCKED.TXT"), OpenMode::kReadWrite, kAccessDenied},
      {Dos("LOCKED.TXT"), OpenMode::kAppend, kAccessDenied},
      {Dos("LOCKED.TXT"), OpenMode::kCreate, kAccessDenied},
      {Dos("DATA\\KJV\\GEN.TXT"), OpenMode::kReadWrite, kOk},
  };
  for (const auto& c : cases) {
    File file;
    EXPECT_EQ(OpenFile(file, c.name, c.mode), c.code) << c.name << " mode " << int(c.mode);
    if (c.code == kOk) {
      EXPECT_EQ(CloseFile(file), kOk);
    }
  }
  // A refused create leaves the read-only file as it was.
  EXPECT_EQ(Slurp(root_ / "locked.txt"), "keep");
  EXPECT_TRUE(CanOpenToRead(Dos("LOCKED.TXT")));  // a read-only file is readable
  EXPECT_FALSE(CanOpenToRead(Dos("MISSING.TXT")));
  EXPECT_TRUE(CanOpenToRead(Dos("DATA\\KJV\\GEN.TXT")));
}

TEST_F(FilesTest, CreateKeepsTheCaseGivenInTheResolvedDirectory) {
  File file;
  ASSERT_EQ(OpenFile(file, Dos("DATA\\kjv\\MyFind"), OpenMode::kCreate), kOk);
  EXPECT_EQ(WriteTextLine(file, "GEN 1:1"), kOk);
  EXPECT_EQ(WriteTextLine(file, "JOH 3:16"), kOk);
  EXPECT_EQ(CloseFile(file), kOk);
  EXPECT_EQ(Slurp(root_ / "Data" / "KJV" / "MyFind"), "GEN 1:1\r\nJOH 3:16\r\n");

  // An existing file found without regard to case is emptied, not doubled.
  ASSERT_EQ(OpenFile(file, Dos("DATA\\KJV\\GEN.TXT"), OpenMode::kCreate), kOk);
  EXPECT_EQ(CloseFile(file), kOk);
  EXPECT_EQ(Slurp(root_ / "Data" / "KJV" / "gen.TXT"), "");
  EXPECT_FALSE(fs::exists(root_ / "Data" / "KJV" / "GEN.TXT"));

  ASSERT_EQ(OpenFile(file, Dos("data\\kjv\\myfind"), OpenMode::kAppend), kOk);
  EXPECT_EQ(WriteTextLine(file, "REV 22:21"), kOk);
  std::uint32_t size = 0;
  EXPECT_EQ(FileSize(file, size), kOk);
  EXPECT_EQ(size, 30u);
  EXPECT_EQ(CloseFile(file), kOk);
  EXPECT_EQ(Slurp(root_ / "Data" / "KJV" / "MyFind"), "GEN 1:1\r\nJOH 3:16\r\nREV 22:21\r\n");
}

// The names in the directory, so that a test can see that no copy was left behind.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes `lines` to `name` in `mode` with the disk full after `room` bytes; the answers of the
// writes and of the close, 0 for all kOk.
int WriteOnAFillingDisk(const std::string& name, OpenMode mode, std::size_t room,
                        const std::vector<std::string>& lines) {
  File file;
  if (const int opened = OpenFile(file, name, mode); opened != kOk) return opened;
  LimitWrites(room);
  int status = kOk;
  for (const std::string& line : lines) {
    if (status == kOk) status = WriteTextLine(file, line);
  }
  const int closed = CloseFile(file);
  UnlimitWrites();
  return status != kOk ? status : closed;
}

// A file replaced by a create is replaced whole or not at all; a failed append is cut back.
TEST_F(FilesTest, AFullDiskLeavesTheOldBytesAsTheyWere) {
  const std::string old = "GEN 1:1\r\nEXO 2:2\r\n";
  const std::vector<std::string> lines = {"LEV 3:3", "NUM 4:4", "DEU 5:5"};
  for (const std::size_t room : {0u, 1u, 9u, 20u}) {
    for (const OpenMode mode : {OpenMode::kCreate, OpenMode::kAppend}) {
      Put(root_ / "FOUND.TXT", old);
      EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), mode, room, lines), kWriteFault)
          << room << " bytes, mode " << int(mode);
      EXPECT_EQ(Slurp(root_ / "FOUND.TXT"), old) << room << " bytes, mode " << int(mode);
      EXPECT_EQ(Names(root_), (std::vector<std::string>{"Data", "FOUND.TXT"})) << room;
    }
    // A new file that cannot be written whole is not left behind at all.
    EXPECT_EQ(WriteOnAFillingDisk(Dos("NEW.TXT"), OpenMode::kCreate, room, lines), kWriteFault);
    EXPECT_FALSE(fs::exists(root_ / "NEW.TXT")) << room;
  }
  // With room enough, the same writes replace and append.
  EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), OpenMode::kCreate, 27, lines), kOk);
  EXPECT_EQ(Slurp(root_ / "FOUND.TXT"), "LEV 3:3\r\nNUM 4:4\r\nDEU 5:5\r\n");
  EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), OpenMode::kAppend, 9, {"JOS 6:6"}), kOk);
  EXPECT_EQ(Slurp(root_ / "FOUND.TXT"), "LEV 3:3\r\nNUM 4:4\r\nDEU 5:5\r\nJOS 6:6\r\n");
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"Data", "FOUND.TXT"}));
}

TEST_F(FilesTest, TheSpoolIsCutBackAfterAFailedAppend) {
  SetExecutablePath((root_ / "veradyne").string());
  Put(root_ / "veradyne.PRN", "GEN 1:1\r\n");
  EXPECT_EQ(WriteOnAFillingDisk("PRN", OpenMode::kAppend, 12, {"EXO 2:2", "LEV 3:3"}), kWriteFault);
  EXPECT_EQ(Slurp(root_ / "veradyne.PRN"), "GEN 1:1\r\n");
  SetExecutablePath("");
}

// The replacing copy takes the old file's mode; a link stays a link; a file with a second
// name is written in place, so both names still show the same file.
TEST_F(FilesTest, AReplacedFileKeepsItsModeItsLinksAndItsNames) {
  const fs::path found = root_ / "FOUND.TXT";
  Put(found, "old\r\n");
  fs::permissions(found, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), OpenMode::kCreate, 100, {"new"}), kOk);
  EXPECT_EQ(Slurp(found), "new\r\n");
  EXPECT_EQ(fs::status(found).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  fs::create_directory(root_ / "lists");
  Put(root_ / "lists" / "target", "old\r\n");
  fs::create_symlink("lists/target", root_ / "LINK");
  EXPECT_EQ(WriteOnAFillingDisk(Dos("LINK"), OpenMode::kCreate, 100, {"linked"}), kOk);
  EXPECT_TRUE(fs::is_symlink(root_ / "LINK"));
  EXPECT_EQ(Slurp(root_ / "lists" / "target"), "linked\r\n");

  fs::create_hard_link(found, root_ / "SECOND");
  EXPECT_EQ(WriteOnAFillingDisk(Dos("SECOND"), OpenMode::kCreate, 100, {"both"}), kOk);
  EXPECT_EQ(Slurp(found), "both\r\n");
  EXPECT_EQ(fs::hard_link_count(found), 2u);
  EXPECT_EQ(Names(root_ / "lists"), std::vector<std::string>{"target"});
}

// Two appenders to one list: the one whose disk fills is cut back to where it began, and every
// line of the other stays.
TEST_F(FilesTest, AFailedAppendKeepsEveryLineOfAnotherAppender) {
  Put(root_ / "FOUND.TXT", "GEN 1:1\r\n");
  File failing;
  File other;
  ASSERT_EQ(OpenFile(failing, Dos("FOUND.TXT"), OpenMode::kAppend), kOk);
  ASSERT_EQ(OpenFile(other, Dos("found.txt"), OpenMode::kAppend), kOk);
  std::string expected = "GEN 1:1\r\n";
  for (int line = 1; line <= 24; ++line) {
    EXPECT_EQ(WriteTextLine(failing, "EXO 1:" + std::to_string(line)), kOk);
    EXPECT_EQ(WriteTextLine(other, "LEV 1:" + std::to_string(line)), kOk);
    expected += "LEV 1:" + std::to_string(line) + "\r\n";
  }
  EXPECT_EQ(CloseFile(other), kOk);
  LimitWrites(50);
  EXPECT_EQ(CloseFile(failing), kWriteFault);
  UnlimitWrites();
  EXPECT_EQ(Slurp(root_ / "FOUND.TXT"), expected);
}

// A file with a second name is written in place, into room reserved first: a full disk leaves
// both names on the old bytes.
TEST_F(FilesTest, AFileWrittenInPlaceKeepsItsOldBytesOnAFullDisk) {
  const std::string old = "GEN 1:1\r\nEXO 2:2\r\n";
  const std::vector<std::string> lines = {"LEV 3:3", "NUM 4:4", "DEU 5:5"};
  Put(root_ / "FOUND.TXT", old);
  fs::create_hard_link(root_ / "FOUND.TXT", root_ / "SECOND");
  for (const std::size_t room : {0u, 9u, 26u}) {
    EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), OpenMode::kCreate, room, lines), kWriteFault)
        << room;
    EXPECT_EQ(Slurp(root_ / "SECOND"), old) << room;
  }
  EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), OpenMode::kCreate, 27, lines), kOk);
  EXPECT_EQ(Slurp(root_ / "SECOND"), "LEV 3:3\r\nNUM 4:4\r\nDEU 5:5\r\n");
  EXPECT_EQ(fs::hard_link_count(root_ / "FOUND.TXT"), 2u);
}

// In a sticky folder anyone may write, a link another user planted is not followed to write,
// by a save, an append or the spool, as the kernel's protected_symlinks has it; a link of the
// user's own is.
TEST_F(FilesTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowedToWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting a link as another user needs root";
  constexpr uid_t kOtherUser = 4242;
  const fs::path shared = root_ / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path secret = root_ / "secret";
  Put(secret, "secret\r\n");
  const auto plant = [&](const fs::path& link) {
    fs::create_symlink(secret, link);
    ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
  };
  plant(shared / "MYFIND");
  for (const OpenMode mode : {OpenMode::kCreate, OpenMode::kAppend}) {
    File file;
    EXPECT_EQ(OpenFile(file, Dos("shared\\MYFIND"), mode), kAccessDenied) << int(mode);
  }
  SetExecutablePath((shared / "veradyne").string());
  plant(shared / "veradyne.PRN");
  File spool;
  EXPECT_EQ(OpenFile(spool, "PRN", OpenMode::kAppend), kAccessDenied);
  SetExecutablePath("");
  EXPECT_EQ(Slurp(secret), "secret\r\n");
  EXPECT_EQ(Names(root_), (std::vector<std::string>{"Data", "secret", "shared"}));

  ASSERT_EQ(::lchown((shared / "MYFIND").c_str(), 0, 0), 0);
  EXPECT_EQ(WriteOnAFillingDisk(Dos("shared\\MYFIND"), OpenMode::kCreate, 100, {"GEN 1:1"}), kOk);
  EXPECT_EQ(Slurp(secret), "GEN 1:1\r\n");
  EXPECT_TRUE(fs::is_symlink(shared / "MYFIND"));
}

// Another user swaps a file of theirs and a link to someone else's file (an exchanging rename,
// as fast as it goes) in a sticky folder anyone may write, while a save, an append and the
// spool write there, a fixed number of times each: whatever the name is at each moment, the
// other file is never written and never changes owner or mode.
TEST_F(FilesTest, ALinkSwappedInWhileWritingNeverRedirectsTheWrite) {
  if (::geteuid() != 0) GTEST_SKIP() << "swapping as another user needs root";
  constexpr uid_t kOtherUser = 4242;
  constexpr int kTries = 1500;
  const fs::path shared = root_ / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const fs::path victim = root_ / "victim";
  Put(victim, "secret\r\n");
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  struct stat before;
  ASSERT_EQ(::stat(victim.c_str(), &before), 0);

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const int folder = ::open(shared.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  const pid_t swapper = ::fork();
  if (swapper == 0) {
    // The swapper works in the folder by descriptor: the test's own folders are closed to it.
    if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
    const char* const names[][2] = {{"MYFIND", "MYFIND.swap"}, {"veradyne.PRN", "PRN.swap"}};
    for (const auto& pair : names) {
      const int made = ::openat(folder, pair[0], O_WRONLY | O_CREAT, 0644);
      if (made < 0 || ::write(made, "mine\r\n", 6) != 6) ::_exit(1);
      ::close(made);
    }
    if (::write(ready[1], "r", 1) != 1) ::_exit(1);
    for (unsigned i = 0;; ++i) {
      const auto& pair = names[i % 2];
      struct stat one;
      struct stat other;
      // A save renames its copy over whichever name it found: the link is made again.
      if (::fstatat(folder, pair[0], &one, AT_SYMLINK_NOFOLLOW) == 0 &&
          ::fstatat(folder, pair[1], &other, AT_SYMLINK_NOFOLLOW) != 0) {
        ::symlinkat(victim.c_str(), folder, pair[1]);
      } else if (!S_ISLNK(one.st_mode) && !S_ISLNK(other.st_mode)) {
        ::unlinkat(folder, pair[1], 0);
      }
      ::renameat2(folder, pair[0], folder, pair[1], RENAME_EXCHANGE);
    }
  }
  ASSERT_GT(swapper, 0);
  ::close(folder);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  SetExecutablePath((shared / "veradyne").string());
  const struct {
    std::string name;
    OpenMode mode;
  } writes[] = {{Dos("shared\\MYFIND"), OpenMode::kCreate},
                {Dos("shared\\MYFIND"), OpenMode::kAppend},
                {"PRN", OpenMode::kAppend}};
  for (const auto& write : writes) {
    int written = 0;
    for (int i = 0; i < kTries; ++i) {
      File file;
      if (OpenFile(file, write.name, write.mode) != kOk) continue;
      written += WriteTextLine(file, "GEN 1:1") == kOk && CloseFile(file) == kOk ? 1 : 0;
    }
    std::cout << write.name << " mode " << int(write.mode) << ": written " << written << " of "
              << kTries << "\n";
    struct stat after;
    ASSERT_EQ(::stat(victim.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << write.name << " mode " << int(write.mode);
    EXPECT_EQ(after.st_uid, 0u) << write.name << " mode " << int(write.mode);
    EXPECT_EQ(after.st_mode, before.st_mode) << write.name << " mode " << int(write.mode);
    EXPECT_EQ(after.st_size, 8) << write.name << " mode " << int(write.mode);
  }
  SetExecutablePath("");
  ::kill(swapper, SIGKILL);
  ::waitpid(swapper, nullptr, 0);
  EXPECT_EQ(Slurp(victim), "secret\r\n");
}

// A copy that a killed save left behind goes at the next save beside it; the copy of a writer
// still running, and names of other patterns, stay.
TEST_F(FilesTest, ACopyLeftByAKilledSaveIsRemovedAtTheNextSaveBesideIt) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone);
  const std::string living = ".KEEP." + std::to_string(::getpid()) + "-0.new";
  for (const std::string& name :
       {".FOUND.TXT." + dead + "-0.new", ".veradyne.CFG." + dead + "-3.new", living,
        std::string(".notours.new")}) {
    Put(root_ / name, "half");
  }
  EXPECT_EQ(WriteOnAFillingDisk(Dos("FOUND.TXT"), OpenMode::kCreate, 100, {"GEN 1:1"}), kOk);
  EXPECT_EQ(Names(root_), (std::vector<std::string>{living, ".notours.new", "Data", "FOUND.TXT"}));
}

// Anything but a regular file is refused for reading, at once: a FIFO without a writer, a
// device without end. A FIFO without a reader is refused for writing rather than waited on.
TEST_F(FilesTest, OnlyRegularFilesAreReadAndNothingWaits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EQ(::mkfifo((root_ / "GEN.TXT").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", root_ / "EXO.TXT");
  const struct {
    std::string name;
    OpenMode mode;
  } cases[] = {
      {Dos("GEN.TXT"), OpenMode::kRead},   {Dos("GEN.TXT"), OpenMode::kReadWrite},
      {Dos("GEN.TXT"), OpenMode::kAppend}, {Dos("GEN.TXT"), OpenMode::kCreate},
      {Dos("EXO.TXT"), OpenMode::kRead},   {Dos("EXO.TXT"), OpenMode::kReadWrite},
      {"/dev/null", OpenMode::kRead},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          alarm(5);  // a wait in the open ends the child with SIGALRM
          File file;
          std::exit(OpenFile(file, c.name, c.mode));
        },
        ::testing::ExitedWithCode(kAccessDenied), "")
        << c.name << " mode " << int(c.mode);
  }
  EXPECT_FALSE(CanOpenToRead(Dos("GEN.TXT")));
  EXPECT_TRUE(fs::is_fifo(root_ / "GEN.TXT"));
  // A device still takes what is written to it.
  File file;
  ASSERT_EQ(OpenFile(file, "/dev/null", OpenMode::kCreate), kOk);
  EXPECT_EQ(WriteTextLine(file, "GEN 1:1"), kOk);
  EXPECT_EQ(CloseFile(file), kOk);
}

TEST_F(FilesTest, RecordsAreReadWholeAndSized) {
  std::string record(834, '\0');
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<char>(i * 7);
  Put(root_ / "PROG.CFG", record);
  File file;
  ASSERT_EQ(OpenFile(file, Dos("prog.cfg"), OpenMode::kReadWrite), kOk);
  std::uint32_t size = 0;
  EXPECT_EQ(FileSize(file, size), kOk);
  EXPECT_EQ(size, 834u);
  std::string got(900, 'x');
  std::size_t count = 0;
  EXPECT_EQ(ReadBytes(file, got.data(), got.size(), count), kOk);
  EXPECT_EQ(count, 834u);
  EXPECT_EQ(got.substr(0, count), record);
  EXPECT_EQ(CloseFile(file), kOk);
  EXPECT_EQ(CloseFile(file), kInvalidHandle);
  std::uint8_t length = 0;
  EXPECT_EQ(ReadTextLine(file, got.data(), length), kInvalidHandle);
  EXPECT_EQ(WriteTextLine(file, "GEN 1:1"), kInvalidHandle);
}

TEST_F(FilesTest, PrinterAppendsToTheSpoolBesideTheProgram) {
  SetExecutablePath((root_ / "veradyne").string());
  const fs::path spool = root_ / "veradyne.PRN";
  EXPECT_EQ(PrinterSpoolPath(), spool.string());
  for (const char* name : {"PRN", "lpt1", "Prn.Txt", "C:\\ANYWHERE\\LPT1.DOC"}) {
    File file;
    ASSERT_EQ(OpenFile(file, name, OpenMode::kAppend), kOk) << name;
    EXPECT_EQ(WriteTextLine(file, name), kOk);
    EXPECT_EQ(CloseFile(file), kOk);
  }
  EXPECT_EQ(Slurp(spool), "PRN\r\nlpt1\r\nPrn.Txt\r\nC:\\ANYWHERE\\LPT1.DOC\r\n");
  EXPECT_FALSE(fs::exists(root_ / "Prn.Txt"));

  const struct {
    std::string program;
    std::string spool;
  } names[] = {
      {"/opt/bin/veradyne", "/opt/bin/veradyne.PRN"},
      {"/opt/bin/PROG.COM", "/opt/bin/PROG.PRN"},
      {"/opt/v1.2/prog", "/opt/v1.2/prog.PRN"},
      {"/opt/bin/prog.gz", "/opt/bin/prog.gz.PRN"},
      {"/opt/veradyne/bin/veradyne.1.2", "/opt/veradyne/bin/veradyne.1.2.PRN"},
  };
  for (const auto& n : names) {
    EXPECT_EQ(PrinterSpoolNameFor(n.program), n.spool) << n.program;
  }
}

TEST_F(FilesTest, NulTakesEverythingAndGivesNothing) {
  EnterRoot();
  for (const char* name : {"NUL", "nul.txt", "C:\\X\\Nul"}) {
    File file;
    ASSERT_EQ(OpenFile(file, name, OpenMode::kCreate), kOk) << name;
    EXPECT_EQ(WriteTextLine(file, "GEN 1:1"), kOk);
    EXPECT_TRUE(AtEndOfText(file));
    EXPECT_EQ(CloseFile(file), kOk);
  }
  EXPECT_FALSE(fs::exists(root_ / "nul.txt"));
  EXPECT_FALSE(fs::exists(root_ / "NUL"));
}

std::vector<std::string> ReadAllLines(File& file) {
  std::vector<std::string> lines;
  char line[255];
  while (!AtEndOfText(file)) {
    std::uint8_t length = 0;
    EXPECT_EQ(ReadTextLine(file, line, length), kOk);
    lines.emplace_back(line, length);
  }
  return lines;
}

TEST_F(FilesTest, TextLinesEndAtCrCrLfOrLfAndTextEndsAt26) {
  const std::string longLine(300, 'x');
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\r", {"a"}},
      {"a\x1a"
       "b\r\n",
       {"a"}},
      {"a\r\n\x1a"
       "b",
       {"a"}},
      {"\x1a", {}},
      {longLine + "\r\nb", {std::string(255, 'x'), "b"}},
      {std::string(255, 'y') + "\n", {std::string(255, 'y')}},
      // Line ends and the end mark that fall on the reader's 64 KiB buffer boundary.
      {std::string(65535, 'z') + "\r\nb", {std::string(255, 'z'), "b"}},
      {std::string(65536, 'z') + "\x1a"
                                 "c",
       {std::string(255, 'z')}},
      {"\x1f"
       "GEN 1:1  In\tthe\x01",
       {"\x1f"
        "GEN 1:1  In\tthe\x01"}},
  };
  for (const auto& c : cases) {
    Put(root_ / "t.txt", c.bytes);
    File file;
    ASSERT_EQ(OpenFile(file, Dos("T.TXT"), OpenMode::kRead), kOk);
    EXPECT_EQ(ReadAllLines(file), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(CloseFile(file), kOk);
  }
}

// The plain reading of the line rules, to compare the buffered reader with.
std::vector<std::string> PlainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] != 26) {
    std::string line;
    while (i < bytes.size() && bytes[i] != 13 && bytes[i] != 10 && bytes[i] != 26) {
      if (line.size() < 255) line += bytes[i];
      ++i;
    }
    if (i < bytes.size() && bytes[i] != 26) {
      if (bytes[i] == 13 && i + 1 < bytes.size() && bytes[i + 1] == 10) ++i;
      ++i;
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_F(FilesTest, LongFilesReadAcrossBufferBoundariesLikeThePlainRules) {
  std::mt19937 random(7);
  const char* ends[] = {"\r\n", "\r", "\n"};
  std::string bytes;
  while (bytes.size() < 600'000) {
    const std::size_t length = random() % 320;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('a' + random() % 26);
    bytes += ends[random() % 3];
  }
  bytes +=
      "tail\x1a"
      "after the end\r\n";
  Put(root_ / "long.txt", bytes);
  File file;
  ASSERT_EQ(OpenFile(file, Dos("LONG.TXT"), OpenMode::kRead), kOk);
  EXPECT_EQ(ReadAllLines(file), PlainLines(bytes));
  EXPECT_EQ(CloseFile(file), kOk);
}

}  // namespace
}  // namespace platform
