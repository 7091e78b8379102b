// The configuration record: a choice of key script, then the bytes of the settings file (834
// of them for a record the program takes; any other size is ignored). The whole program runs
// headless with the keys; it must end normally and leave a whole record behind, or end on a
// book file missing from the data path with the failure line.
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/arena.h"
#include "platform/headless.h"
#include "platform/integrity.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace {

// Every script ends with more Esc keys than dialogs can be open, so the program ends. None
// opens the viewer (V, or Enter in the results list).
constexpr const char* kScripts[] = {
    "<Esc>",
    "<Enter>2<Enter><Enter><Esc><Esc><Esc><Esc><Esc>",
    "P<End>x<Enter><Enter><Esc><Esc><Esc><Esc><Esc>",
    "<BkSp><Down><PgDn><End><Home><Esc><Esc><Esc><Esc>",
    "<Enter>1<Enter><Enter><Down>S<Esc><Esc><Esc><Esc><Esc>",
    "A<Enter>9<Enter>e<Enter><Esc><Esc><Esc><Esc><Esc>",
    "N<Space><Enter>3<Enter>the & (a|e)<Enter><End>P<Esc><Esc><Esc><Esc><Esc>",
    "I<Up><PgUp><Enter>$9<Enter>x<Enter><Esc><Esc><Esc><Esc><Esc>",
};
constexpr std::size_t kScriptCount = sizeof kScripts / sizeof kScripts[0];

// The data directory the seeds' data path names: one for every fuzzing process, the same two
// books in each, written anew only when missing.
constexpr const char* kDataDirectory = "/tmp/veradyne-fuzz-data/";

void MakeDataDirectory() {
  static const bool made = [] {
    const std::filesystem::path d = kDataDirectory;
    std::filesystem::create_directories(d);
    const std::pair<const char*, const char*> books[] = {
        {"GEN.TXT",
         "Genesis\r\n\x1FGEN 1:1  In the beginning God created the heaven and the earth.\r\n"
         "\x1FGEN 1:2  And the earth was without form, and void.\r\n"},
        {"EXO.TXT",
         "Exodus\r\n\x1F"
         "EXO 1:1  Now these are the names of the children.\r\n"},
    };
    for (const auto& [name, text] : books) {
      std::error_code error;
      if (std::filesystem::exists(d / name, error)) continue;
      // Written beside and renamed, so that another process never reads half a book.
      const std::filesystem::path part = fuzz::PrivateDirectory() / name;
      fuzz::WriteFile(part, text);
      std::filesystem::rename(part, d / name, error);
    }
    return true;
  }();
  (void)made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::uint8_t choice = input.Byte();
  MakeDataDirectory();
  const std::filesystem::path& dir = fuzz::PrivateDirectory();
  const std::filesystem::path config = dir / "veradyne.CFG";
  fuzz::WriteFile(config, input.Rest());

  platform::HeadlessBackend screen;
  screen.Type(kScripts[choice % kScriptCount]);
  std::string program = "veradyne";
  char* argv[] = {program.data(), nullptr};
  platform::ResetArenas();
  platform::SetIntegrityCheckForTesting(false);
  const int code = platform::RunHeadless(screen, [&] {
    platform::SetArguments(1, argv);
    platform::SetExecutablePath((dir / "veradyne").string());
    return shell::VeradyneMain();
  });
  fuzz::Require(!screen.ranOutOfKeys(), "the program still waited for keys at the end");
  const std::vector<std::string>& printed = screen.printedLines();
  const bool bookMissing = std::any_of(printed.begin(), printed.end(), [](const std::string& line) {
    return line.starts_with("Veradyne Software Subsystem failed.");
  });
  if (code == 1 && bookMissing) return 0;
  fuzz::Require(code == 0, "exit code", [&] { return std::to_string(code); });
  std::error_code error;
  fuzz::Require(std::filesystem::file_size(config, error) == 834, "the settings file's size");
  return 0;
}
