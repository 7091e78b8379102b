// What the shell's tests share: a private directory standing in for the program's own, and a
// headless run of the whole program in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace shell::testing {

// A fresh temporary directory; the executable path points at "veradyne" inside it, so the
// configuration file is <dir>/veradyne.CFG. Removed again at the end.
class ProgramDir {
 public:
  ProgramDir();
  ~ProgramDir();
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::filesystem::path& path() const { return dir_; }
  std::filesystem::path ConfigPath() const { return dir_ / "veradyne.CFG"; }
  // Writes a file (bytes as given) and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  // A configuration record whose data path is <dir>/data/ (with a GEN.TXT there), so that
  // Enter in the book selection dialog is accepted.
  void WriteDataDirAndConfig() const;

 private:
  std::filesystem::path dir_;
};

// Runs the real program headless in `dir` with `arguments` (without the program name).
int RunProgram(const ProgramDir& dir, platform::HeadlessBackend& screen,
               const std::vector<std::string>& arguments = {});

}  // namespace shell::testing
