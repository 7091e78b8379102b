/*
 * Lays out an installed program in a temporary directory and checks which settings file is read:
 * the user's when it holds a whole record, otherwise the installed defaults. The program's path
 * and XDG_CONFIG_HOME steer the search, and both belong to the whole process, so the fixture sets
 * them before each test and puts them back after it.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "test_support/temp_dir.h"

namespace settings {
namespace {

// An installed program, <prefix>/bin/veradyne, with default settings installed in
// <prefix>/share/veradyne/ and a user whose configuration directory is apart from both.
class InstalledSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    // Only the path is set; no program file is needed, just its directory.
    platform::SetExecutablePath(dir_.Name("prefix/bin/veradyne"));
    std::filesystem::create_directories(dir_.path() / "prefix/bin");
    ::setenv("XDG_CONFIG_HOME", dir_.Name("config").c_str(), 1);
    ConfigRecord defaults{};
    // A relative path on purpose, so the tests can see it made absolute.
    defaults.DataPath.Assign("kjv/");
    defaults.ViewerCommand.Assign("MORE");
    dir_.Write("prefix/share/veradyne/veradyne.CFG",
               std::string(reinterpret_cast<const char*>(&defaults), sizeof defaults));
  }
  void TearDown() override {
    // A variable that was not set before is removed, not left empty.
    if (savedConfigHome_) {
      ::setenv("XDG_CONFIG_HOME", savedConfigHome_->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    platform::ResetMachine();
  }

  std::optional<ConfigRecord> Read() const {
    return ReadSettings(dir_.Name("prefix/bin/veradyne.CFG"), platform::OpenMode::kRead);
  }

  test_support::TempDir dir_;
  // Runs when the fixture is constructed, before SetUp changes the variable. The value is copied
  // into a string, as the pointer from getenv may not outlive a later setenv.
  std::optional<std::string> savedConfigHome_ = [] {
    const char* value = std::getenv("XDG_CONFIG_HOME");
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }();
};

TEST_F(InstalledSettingsFile, WithoutAUserFileTheInstalledDefaultsAreRead) {
  const std::optional<ConfigRecord> record = Read();
  ASSERT_TRUE(record.has_value());
  // The relative kjv/ now stands under the installed data directory.
  EXPECT_EQ(record->DataPath.str(), dir_.Name("prefix/share/veradyne/kjv/"));
  EXPECT_EQ(record->ViewerCommand.view(), "MORE");
}

// A user file that holds no whole record gives way to the installed defaults, and is left as
// it is; a whole one is read in their place.
TEST_F(InstalledSettingsFile, AUserFileOfTheWrongSizeGivesTheInstalledDefaults) {
  for (const std::size_t size :
       {std::size_t{0}, sizeof(ConfigRecord) - 1, sizeof(ConfigRecord) + 1}) {
    const std::string bytes(size, 'x');
    dir_.Write("config/veradyne/veradyne.CFG", bytes);
    const std::optional<ConfigRecord> record = Read();
    ASSERT_TRUE(record.has_value()) << size << " bytes";
    EXPECT_EQ(record->DataPath.str(), dir_.Name("prefix/share/veradyne/kjv/")) << size << " bytes";
    EXPECT_EQ(record->ViewerCommand.view(), "MORE") << size << " bytes";
    // Falling back must not repair or replace the user's file.
    EXPECT_EQ(dir_.Read("config/veradyne/veradyne.CFG"), bytes) << size << " bytes";
  }
  ConfigRecord own{};
  own.DataPath.Assign("/home/kjv/");
  dir_.Write("config/veradyne/veradyne.CFG",
             std::string(reinterpret_cast<const char*>(&own), sizeof own));
  const std::optional<ConfigRecord> record = Read();
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->DataPath.view(), "/home/kjv/");
  // Empty, not MORE: a whole user record is taken as it is, with no gaps filled from the defaults.
  EXPECT_EQ(record->ViewerCommand.view(), "");
}

}  // namespace
}  // namespace settings
