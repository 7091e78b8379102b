/*
 * Sets up a private directory with the files the program expects and runs the real main routine in
 * it on a headless screen. A test first writes its files, then calls RunProgram, which resets
 * process-wide state, and afterwards reads back what the program saved. The directory lasts as
 * long as its ProgramDir object, so several runs can share one configuration.
 */
#include "shell/test_support.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/arena.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/program.h"

namespace shell::testing {

ProgramDir::ProgramDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "veradyne-shell-XXXXXX").string();
  // mkdtemp fills in the X's in place, so the pattern has to be a writable string.
  dir_ = mkdtemp(pattern.data());
}

ProgramDir::~ProgramDir() {
  // With an error code, remove_all reports a failure without throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::filesystem::path ProgramDir::Write(const std::string& name, const std::string& bytes) const {
  auto file = dir_ / name;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

std::string ProgramDir::Read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void ProgramDir::WriteDataDirAndConfig() const {
  Write("data/GEN.TXT", "Genesis\r\n\x1FGEN 1:1  In the beginning.\r\n");
  ConfigRecord record{};
  record.DataPath.Assign((dir_ / "data").string() + "/");
  Write("veradyne.CFG", std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

int RunProgram(const ProgramDir& dir, platform::HeadlessBackend& screen,
               const std::vector<std::string>& arguments) {
  std::vector<std::string> words{"veradyne"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers lead into words, which must stay unchanged until the run ends; the closing null
  // is not counted in the argument count.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  platform::ResetArenas();
  platform::SetIntegrityCheckForTesting(false);
  return platform::RunHeadless(screen, [&] {
    platform::SetArguments(static_cast<int>(words.size()), argv.data());
    platform::SetExecutablePath((dir.path() / "veradyne").string());
    return shell::VeradyneMain();
  });
}

}  // namespace shell::testing
