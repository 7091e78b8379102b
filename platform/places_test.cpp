/*
 * Tries the choice of file locations against a throwaway prefix and home, so that the real ones
 * stay untouched. The fixture names an executable inside the prefix and points HOME at the
 * temporary home, and each test starts as a program that is not installed. Install turns it into
 * an installed one by creating the data directory. The last test follows the same choice through
 * OpenFile to the printer spool.
 */
#include "platform/places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/text_lines.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A prefix with bin/ for the program, a home with its own configuration and state, and the
// environment pointing at them.
class PlacesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/veradyne-places-XXXXXX";
    // mkdtemp writes the final name into its argument, hence the modifiable array.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "prefix/bin");
    fs::create_directories(root_ / "home");
    // No file is created there; the path alone determines the program and data directories.
    SetExecutablePath((root_ / "prefix/bin/veradyne").string());
    // The variables must be saved before the lines below change them, or TearDown would restore
    // the test's own values.
    SaveVariable("HOME");
    SaveVariable("XDG_CONFIG_HOME");
    SaveVariable("XDG_STATE_HOME");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_STATE_HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value.has_value()) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
    // Drops the executable path set in SetUp, which would otherwise carry over into later tests.
    ResetMachine();
    // A test may have taken away write permission, which remove_all needs to delete anything
    // inside bin/.
    fs::permissions(root_ / "prefix/bin", fs::perms::owner_all);
    fs::remove_all(root_);
  }
  void SaveVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // nullopt marks a variable that was unset, so that TearDown unsets it again instead of leaving
    // it empty.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::string Bin(const std::string& name) const { return (root_ / "prefix/bin" / name).string(); }
  std::string Home(const std::string& name) const { return (root_ / "home" / name).string(); }
  // The directory can stay empty, since OwnFilePath only asks whether it exists.
  void Install() const { fs::create_directories(root_ / "prefix/share/veradyne"); }

  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(PlacesTest, UserDirectoriesFollowTheXdgVariables) {
  EXPECT_EQ(UserConfigDirectory(), Home(".config/veradyne/"));
  EXPECT_EQ(UserStateDirectory(), Home(".local/state/veradyne/"));
  ::setenv("XDG_CONFIG_HOME", "/elsewhere/config", 1);
  ::setenv("XDG_STATE_HOME", "/elsewhere/state", 1);
  EXPECT_EQ(UserConfigDirectory(), "/elsewhere/config/veradyne/");
  EXPECT_EQ(UserStateDirectory(), "/elsewhere/state/veradyne/");
  // A relative value is not a base directory and is passed over.
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(UserConfigDirectory(), Home(".config/veradyne/"));
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  // With neither variable usable the result is empty, not a path relative to the current
  // directory.
  EXPECT_EQ(UserConfigDirectory(), "");
}

TEST_F(PlacesTest, TheInstalledDataDirectoryIsBesideTheProgramsBin) {
  EXPECT_EQ(InstalledDataDirectory(), (root_ / "prefix/share/veradyne/").string());
  EXPECT_EQ(InstalledDataPath("kjv/"), (root_ / "prefix/share/veradyne/kjv/").string());
  EXPECT_EQ(InstalledDataPath("/srv/kjv/"), "/srv/kjv/");
  // A DOS path comes back unchanged, backslashes included.
  EXPECT_EQ(InstalledDataPath("C:\\QORVEX\\KJV\\"), "C:\\QORVEX\\KJV\\");
}

TEST_F(PlacesTest, AWritableProgramDirectoryKeepsTheFileBesideTheProgram) {
  EXPECT_EQ(OwnFilePath(Bin("veradyne.CFG"), UserConfigDirectory()), Bin("veradyne.CFG"));
}

TEST_F(PlacesTest, AnInstalledProgramKeepsTheFileInTheUsersDirectory) {
  Install();
  // The program's directory is still writable here, so it is the installation that sends the file
  // to the user's directory.
  EXPECT_EQ(OwnFilePath(Bin("veradyne.CFG"), UserConfigDirectory()),
            Home(".config/veradyne/veradyne.CFG"));
  EXPECT_EQ(OwnFilePath(Bin("veradyne.PRN"), UserStateDirectory()),
            Home(".local/state/veradyne/veradyne.PRN"));
  // Without a home there is nowhere else to go.
  EXPECT_EQ(OwnFilePath(Bin("veradyne.CFG"), ""), Bin("veradyne.CFG"));
}

TEST_F(PlacesTest, AFileAlreadyBesideTheProgramStaysInUse) {
  Install();
  // The file stands in capitals but is asked for in small letters: the lookup ignores the case,
  // and the path is returned as asked.
  std::ofstream(Bin("VERADYNE.CFG")) << "settings";
  EXPECT_EQ(OwnFilePath(Bin("veradyne.CFG"), UserConfigDirectory()), Bin("veradyne.CFG"));
}

TEST_F(PlacesTest, AnUnwritableProgramDirectoryKeepsTheFileInTheUsersDirectory) {
  // Read and search permission stay, so that looking for the file beside the program still works.
  fs::permissions(root_ / "prefix/bin", fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(Bin("").c_str(), W_OK) == 0) {
    GTEST_SKIP() << "this user may write any directory (root); the package test runs as another";
  }
  EXPECT_EQ(OwnFilePath(Bin("veradyne.CFG"), UserConfigDirectory()),
            Home(".config/veradyne/veradyne.CFG"));
}

TEST_F(PlacesTest, MakeDirectoriesCreatesTheMissingOnesPrivately) {
  const std::string deep = Home(".config/veradyne");
  // Neither .config nor the folder below it exists yet, so both have to be created; the closing
  // slash must make no difference.
  EXPECT_TRUE(MakeDirectories(deep + "/"));
  EXPECT_TRUE(MakeDirectories(deep));  // there already
  struct stat info;
  ASSERT_EQ(::stat(deep.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  std::ofstream(Home("file")) << "x";
  // mkdir on "file" reports EEXIST, which is passed over, and the step to "below" then fails
  // because its parent is no directory.
  EXPECT_FALSE(MakeDirectories(Home("file/below")));
}

TEST_F(PlacesTest, TheInstalledProgramsPrinterSpoolIsInTheUsersState) {
  Install();
  File file;
  // The state directory does not exist yet, so opening the printer has to create it as well as the
  // spool.
  ASSERT_EQ(OpenFile(file, "PRN", OpenMode::kAppend), kOk);
  ASSERT_EQ(WriteTextLine(file, "GEN 1:1"), kOk);
  // Closing first makes sure that the line has reached the disk file before it is read back.
  ASSERT_EQ(CloseFile(file), kOk);
  std::ifstream spool(Home(".local/state/veradyne/veradyne.PRN"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(spool)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "GEN 1:1\r\n");
  EXPECT_FALSE(fs::exists(Bin("veradyne.PRN")));
}

}  // namespace
}  // namespace platform
