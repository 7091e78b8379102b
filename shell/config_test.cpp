/*
 * Checks how the settings file is named, read and saved, through real files in a temporary
 * directory. One fixture runs the program from a directory of its own, with the settings beside
 * it; the other lays out an installed program and a separate home, to see which of three places is
 * read and which is written. Both set the executable path first, because LoadConfig and SaveConfig
 * take the file name from it. The expected bytes follow the record's layout: three texts of 256
 * bytes, each led by its length, then 66 flags, 834 in all.
 */
#include "shell/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "platform/disk_steps.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "test_support/program_runs.h"

namespace shell {
namespace {

TEST(ConfigFileName, ReplacesADosExtensionOrAppends) {
  const struct {
    const char* executable;
    const char* expected;
  } cases[] = {
      {"C:\\X\\PROG.COM", "C:\\X\\PROG.CFG"},
      {"C:\\BIN\\SEARCH.EXE", "C:\\BIN\\SEARCH.CFG"},
      {"build/veradyne", "build/veradyne.CFG"},
      {"/usr/local/bin/veradyne", "/usr/local/bin/veradyne.CFG"},
      {"/opt/v1.2/veradyne", "/opt/v1.2/veradyne.CFG"},
      {"ab/cd", "ab/cd.CFG"},
  };
  for (const auto& c : cases) {
    const auto name = ConfigFileNameFor(c.executable);
    ASSERT_TRUE(name.has_value()) << c.executable;
    EXPECT_EQ(*name, c.expected) << c.executable;
  }
  EXPECT_FALSE(ConfigFileNameFor("abcd").has_value());
  EXPECT_FALSE(ConfigFileNameFor("").has_value());
}

// The file is the record's memory image, so these bytes can be written as a file or compared with
// one.
std::string RecordBytes(const ConfigRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before and after each test, so that no executable path or write limit set by one
    // reaches the next.
    platform::ResetMachine();
    platform::SetExecutablePath((dir.path() / "veradyne").string());
  }
  void TearDown() override { platform::ResetMachine(); }

  std::string Bytes() const { return dir.Read("veradyne.CFG"); }

  test_support::TempDir dir;
};

TEST_F(ConfigFile, FirstRunUsesDefaultsAndWritesTheRecord) {
  const ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.DataPath.view(), "C:\\QORVEX\\KJV\\");
  EXPECT_TRUE(config.ViewerCommand.empty());
  EXPECT_TRUE(config.LastCriterion.empty());
  for (auto f : config.Selection.flag) EXPECT_EQ(f, 0);

  SaveConfig(config);
  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.size(), 834u);
  // The length byte: the default path has 14 characters. Everything from byte 15 on must be zero,
  // the unused space behind the texts included.
  EXPECT_EQ(bytes[0], 14);
  EXPECT_EQ(bytes.substr(1, 14), "C:\\QORVEX\\KJV\\");
  EXPECT_EQ(bytes.find_first_not_of('\0', 15), std::string::npos);
}

TEST_F(ConfigFile, WrongSizesAreIgnoredWhole) {
  for (std::size_t size : {833u, 835u}) {
    std::string bytes(size, '\0');
    // Set so that a file read in part would show: the flag would come through as 1.
    bytes[768] = 1;  // Genesis selected
    dir.Write("veradyne.CFG", bytes);
    const ConfigRecord config = LoadConfig();
    EXPECT_EQ(config.Selection.flag[0], 0) << size;
    EXPECT_EQ(config.DataPath.view(), kDefaultDataPath) << size;
    SaveConfig(config);
    // Saving puts a file of the right size in place of the bad one.
    EXPECT_EQ(Bytes().size(), 834u) << size;
  }
}

TEST_F(ConfigFile, LoadAndSaveUnchangedWritesTheSameBytes) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(834, '\0');
  for (auto& b : bytes) b = static_cast<char>(random());
  bytes[0] = 5;    // short texts: the bytes behind their lengths must survive
  bytes[256] = 0;  // no viewer
  bytes[512] = 3;
  dir.Write("veradyne.CFG", bytes);
  ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.DataPath.view(), bytes.substr(1, 5));
  EXPECT_EQ(config.LastCriterion.view(), bytes.substr(513, 3));
  String255 remembered;
  remembered.Assign(config.LastCriterion);
  // Assigning the same criterion back must change only its length and text, not the random bytes
  // behind them.
  KeepCriterion(config, remembered);
  SaveConfig(config);
  EXPECT_EQ(Bytes(), bytes);
}

TEST_F(ConfigFile, CriterionTravelsBetweenRuns) {
  ConfigRecord record{};
  record.LastCriterion.Assign("love & brother");
  dir.Write("veradyne.CFG", RecordBytes(record));

  ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.LastCriterion.view(), "love & brother");
  KeepCriterion(config, String255(""));  // a run that entered nothing keeps the stored one
  SaveConfig(config);
  // Read again from the disk, so the check is on what was saved and not on the record in memory.
  config = LoadConfig();
  EXPECT_EQ(config.LastCriterion.view(), "love & brother");

  KeepCriterion(config, String255("faith"));
  SaveConfig(config);
  EXPECT_EQ(LoadConfig().LastCriterion.view(), "faith");
}

TEST_F(ConfigFile, ReadOnlyFileIsIgnoredAndLeftAlone) {
  std::string bytes(834, '\0');
  // A valid path, "X:\" with its length 3, which would be seen if the file were read after all.
  bytes[0] = 3;
  bytes[1] = 'X';
  bytes[2] = ':';
  bytes[3] = '\\';
  const auto path = dir.Write("veradyne.CFG", bytes);
  // Reading alone would still be allowed; it is the opening for reading and writing that fails.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.DataPath.view(), kDefaultDataPath);
  SaveConfig(config);
  EXPECT_EQ(Bytes(), bytes);
}

// A disk that fills while the settings are saved leaves the old record as it was, and nothing
// beside it.
TEST_F(ConfigFile, AFullDiskAtTheEndLeavesTheOldRecord) {
  ConfigRecord record{};
  record.DataPath.Assign("/home/ann/kjv/");
  record.Selection.flag[0] = 1;
  const std::string old = RecordBytes(record);
  dir.Write("veradyne.CFG", old);
  ConfigRecord config = LoadConfig();
  config.DataPath.Assign("/elsewhere/");
  // Room for nothing, for one byte, and for one byte less than the whole record of 834.
  for (const std::size_t room : {0u, 1u, 833u}) {
    platform::LimitWrites(room);
    SaveConfig(config);
    platform::UnlimitWrites();
    EXPECT_EQ(Bytes(), old) << room;
    // Counts the directory's entries: one means that the failed save left no second file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << room;
  }
  // With the limit lifted the same record is saved, so the failures above came from the lack of
  // room.
  SaveConfig(config);
  EXPECT_EQ(Bytes().substr(1, 11), "/elsewhere/");
}

// An installed program: <prefix>/bin/veradyne with its default settings in
// <prefix>/share/veradyne/, and a user whose home is apart from both.
class InstalledSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    platform::SetExecutablePath((dir.path() / "prefix/bin/veradyne").string());
    std::filesystem::create_directories(dir.path() / "prefix/bin");
    std::filesystem::create_directories(dir.path() / "prefix/share/veradyne");
    const char* home = std::getenv("HOME");
    // Stays without a value when HOME was not set, so that TearDown can unset it again instead of
    // leaving it empty.
    if (home != nullptr) savedHome = home;
    ::setenv("HOME", (dir.path() / "home").c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    if (savedHome) {
      ::setenv("HOME", savedHome->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
    platform::ResetMachine();
  }
  // With XDG_CONFIG_HOME unset, the user's settings go under .config in the home directory.
  std::string UserFile() const { return dir.Read("home/.config/veradyne/veradyne.CFG"); }

  test_support::TempDir dir;
  std::optional<std::string> savedHome;
};

TEST_F(InstalledSettings, TheDefaultsInstalledWithTheProgramNameTheInstalledText) {
  ConfigRecord defaults{};
  // A relative path in the installed record is taken from that record's own directory, which makes
  // it prefix/share/veradyne/kjv/ once loaded.
  defaults.DataPath.Assign("kjv/");
  defaults.Selection.flag[0] = 1;
  dir.Write("prefix/share/veradyne/veradyne.CFG", RecordBytes(defaults));
  ::setenv("XDG_CONFIG_HOME", (dir.path() / "config").c_str(), 1);
  const ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.DataPath.str(), (dir.path() / "prefix/share/veradyne/kjv/").string());
  EXPECT_EQ(config.Selection.flag[0], 1);
  SaveConfig(config);
  // The save goes to the user's directory, here the one XDG_CONFIG_HOME names, and not beside the
  // program.
  EXPECT_EQ(dir.Read("config/veradyne/veradyne.CFG").size(), 834u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefix/bin/veradyne.CFG"));
}

TEST_F(InstalledSettings, TheUsersOwnSettingsAreCreatedOnFirstSaveAndReadFromThenOn) {
  ConfigRecord config = LoadConfig();  // no defaults installed: the built-in ones
  EXPECT_EQ(config.DataPath.view(), kDefaultDataPath);
  config.ViewerCommand.Assign("LESS");
  SaveConfig(config);
  ASSERT_EQ(UserFile().size(), 834u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefix/bin/veradyne.CFG"));

  // Installed only after the user's file exists. The two differ in viewer and data path, which
  // shows whose record was loaded.
  ConfigRecord defaults{};
  defaults.DataPath.Assign("kjv/");
  dir.Write("prefix/share/veradyne/veradyne.CFG", RecordBytes(defaults));
  config = LoadConfig();  // the user's own, not the installed defaults
  EXPECT_EQ(config.ViewerCommand.view(), "LESS");
  EXPECT_EQ(config.DataPath.view(), kDefaultDataPath);
}

// A user's file that cannot be written is passed over for the installed defaults, not for the
// built-in path that refuses every search, and left as it is at the end.
TEST_F(InstalledSettings, AReadOnlyUserFileGivesTheInstalledDefaults) {
  ConfigRecord defaults{};
  defaults.DataPath.Assign("kjv/");
  // Set in the installed record alone, so that this flag, like the path, tells it from the user's
  // own.
  defaults.Selection.flag[65] = 1;
  dir.Write("prefix/share/veradyne/veradyne.CFG", RecordBytes(defaults));
  ConfigRecord own{};
  own.DataPath.Assign("/mine/");
  dir.Write("home/.config/veradyne/veradyne.CFG", RecordBytes(own));
  const std::string path = (dir.path() / "home/.config/veradyne/veradyne.CFG").string();
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);

  ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.DataPath.str(), (dir.path() / "prefix/share/veradyne/kjv/").string());
  EXPECT_EQ(config.Selection.flag[65], 1);
  config.ViewerCommand.Assign("MORE");
  SaveConfig(config);
  // SaveConfig reports nothing, so only the unchanged bytes show that the read-only file was left
  // alone.
  EXPECT_EQ(UserFile(), RecordBytes(own));
}

TEST_F(InstalledSettings, AFileBesideTheProgramIsStillTheOneUsed) {
  ConfigRecord beside{};
  beside.DataPath.Assign("/portable/kjv/");
  dir.Write("prefix/bin/veradyne.CFG", RecordBytes(beside));
  ConfigRecord config = LoadConfig();
  EXPECT_EQ(config.DataPath.view(), "/portable/kjv/");
  config.ViewerCommand.Assign("MORE");
  SaveConfig(config);
  // The viewer is the second text: its length is byte 256 and its letters start at byte 257.
  EXPECT_EQ(dir.Read("prefix/bin/veradyne.CFG").substr(257, 4), "MORE");
  // With a file beside the program, not even the user's directory is made.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "home/.config"));
}

}  // namespace
}  // namespace shell
