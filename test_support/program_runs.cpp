/*
 * Prepares a directory with book data and settings, then runs the whole program in it headless.
 */
#include "test_support/program_runs.h"

#include "platform/integrity.h"
#include "platform/platform.h"
#include "settings/config_record.h"
#include "shell/program.h"
#include "test_support/fresh_kit.h"

namespace test_support {

void FreshProgram() {
  FreshKit();
}

std::filesystem::path ConfigPath(const TempDir& dir) {
  return dir.path() / "veradyne.CFG";
}

void WriteDataDirAndConfig(const TempDir& dir) {
  dir.Write("data/GEN.TXT", "Genesis\r\n\x1FGEN 1:1  In the beginning.\r\n");
  settings::ConfigRecord record{};
  record.DataPath.Assign((dir.path() / "data").string() + "/");
  // The settings file is the record's bytes exactly as they lie in memory.
  dir.Write("veradyne.CFG", std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

int RunProgram(const TempDir& dir, platform::HeadlessBackend& screen,
               const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"veradyne"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers lead into the strings of words, so words must not change from here on and must
  // outlive the run.
  for (auto& w : words) argv.push_back(w.data());
  // The closing null pointer is not counted in the number of arguments passed below.
  argv.push_back(nullptr);
  platform::SetIntegrityCheckForTesting(false);
  return platform::RunHeadless(screen, [&] {
    FreshProgram();
    // Set after FreshProgram, which puts the executable path back as at load.
    platform::SetArguments(static_cast<int>(words.size()), argv.data());
    platform::SetExecutablePath((dir.path() / "veradyne").string());
    return shell::VeradyneMain();
  });
}

}  // namespace test_support
