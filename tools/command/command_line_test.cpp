#include "tools/command/command_line.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "test_support/temp_dir.h"

namespace command {
namespace {

namespace fs = std::filesystem;

// A private directory holding a bin/ folder of stand-in programs.
class Sandbox {
 public:
  Sandbox() { fs::create_directory(dir_ / "bin"); }

  const fs::path& path() const { return dir_; }
  fs::path bin() const { return dir_ / "bin"; }
  // A shell script stand-in, executable.
  fs::path Script(const std::string& name, const std::string& body) const {
    fs::path file = bin() / name;
    // The unnamed stream is flushed and closed at the end of this statement, so the script is
    // whole on disk before it is run.
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    // Adds the owner's rights to those the file has. Without the execute right FindProgram would
    // pass the script over, as it does "plain" below.
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
    return file;
  }
  // A file that does not exist reads as an empty string, so a script that never ran shows up as a
  // mismatch with the expected text.
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

 private:
  // Must stay declared before dir_: members are initialised in this order, and dir_ is taken from
  // temp_.
  test_support::TempDir temp_;
  fs::path dir_ = temp_.path();
};

// The DOS form of a host path: drive C: and backslashes, all in capitals.
std::string DosForm(const fs::path& host) {
  // For example /tmp/a.txt becomes C:\TMP\A.TXT. The folders are capitalised too, so a lookup has
  // to match every part of the path without regard to case.
  std::string dos = "C:" + host.string();
  for (char& c : dos) {
    if (c == '/') c = '\\';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return dos;
}

// Runs the built interpreter with the arguments and PATH (unset when nullopt); gives its exit
// status.
int RunCommand(const std::vector<std::string>& arguments,
               const std::optional<std::string>& searchPath, const fs::path& workDir) {
  const char* build = std::getenv("VERADYNE_BUILD");
  const std::string program = std::string(build ? build : ".") + "/veradyne-command";
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv;
    std::string name = "veradyne-command";
    argv.push_back(name.data());
    // execv wants pointers to writable characters, and the arguments are const. The copies must
    // outlive argv, which points into them.
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (searchPath) {
      ::setenv("PATH", searchPath->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    // The statuses 90 to 92 mark a failed setup in the child, apart from the interpreter's own 0,
    // 1, 126 and 127. _exit leaves without running the test program's exit handlers or flushing
    // its inherited buffers a second time.
    if (::chdir(workDir.c_str()) != 0) ::_exit(90);
    // Not a terminal: a failure message does not wait for Enter.
    if (std::freopen("/dev/null", "r", stdin) == nullptr) ::_exit(92);
    ::execv(program.c_str(), argv.data());
    ::_exit(91);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which equals no status a test expects.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TakeCommand, NeedsSlashC) {
  // The program may follow "/C" directly. A blank after it stays in the command, for SplitAtBlanks
  // to drop later.
  const struct {
    const char* text;
    bool taken;
    const char* command;
  } cases[] = {
      {"/CLESS X", true, "LESS X"},
      {"/c less", true, " less"},
      {"  /C LESS", true, " LESS"},
      {"/C", true, ""},
      {"LESS X", false, ""},
      {"/K LESS", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::string_view command;
    EXPECT_EQ(TakeCommand(c.text, command), c.taken) << c.text;
    if (c.taken) {
      EXPECT_EQ(command, c.command) << c.text;
    }
  }
}

TEST(SplitAtBlanks, BlanksAloneSeparateWords) {
  EXPECT_EQ(SplitAtBlanks("  LESS\t-R  a;b  "), (std::vector<std::string>{"LESS", "-R", "a;b"}));
  // Quotes do not group: "a b" falls into two words, each keeping its quote mark.
  EXPECT_EQ(SplitAtBlanks("\"a b\" $(x) |y"),
            (std::vector<std::string>{"\"a", "b\"", "$(x)", "|y"}));
  // main relies on this empty result to end with status 0 when nothing follows "/C".
  EXPECT_TRUE(SplitAtBlanks("   ").empty());
}

TEST(FindProgram, LooksUpNamesAndPathsWithoutRegardToCase) {
  Sandbox box;
  const fs::path view = box.Script("view", "exit 0");
  box.Script("Other", "exit 0");
  // A newly created file has no execute right, so PLAIN below matches a name but must not count as
  // a program.
  std::ofstream(box.bin() / "plain") << "not a program\n";
  // The first directory does not exist; the lookup has to go on to the next one.
  const std::string searchPath = "/nonexistent:" + box.bin().string();
  // ViEw.EXE finds "view": the DOS ending is dropped when the host file has none.
  const struct {
    std::string name;
    std::string found;
  } cases[] = {
      {"VIEW", view.string()},
      {"view", view.string()},
      {"ViEw.EXE", view.string()},
      {"OTHER", (box.bin() / "Other").string()},
      {"PLAIN", ""},
      {"MISSING", ""},
      {view.string(), view.string()},
      {DosForm(view), view.string()},
      {DosForm(box.bin() / "MISSING"), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindProgram(c.name, searchPath), c.found) << c.name;
}

TEST(HostArgument, DosNamesOfExistingFilesBecomeHostPaths) {
  Sandbox box;
  std::ofstream(box.path() / "gen.txt") << "x";
  const struct {
    std::string argument;
    std::string host;
  } cases[] = {
      {DosForm(box.path() / "gen.txt"), (box.path() / "gen.txt").string()},
      {DosForm(box.path()), box.path().string()},
      {DosForm(box.path() / "none.txt"), DosForm(box.path() / "none.txt")},
      {"-R", "-R"},
      {"+G", "+G"},
  };
  for (const auto& c : cases) EXPECT_EQ(HostArgument(c.argument), c.host) << c.argument;
}

TEST(VeradyneCommand, RunsTheProgramWithItsHostArgumentsAndPassesItsStatusOn) {
  Sandbox box;
  // "$@" keeps the arguments apart, one to a line. Status 7 is none of the interpreter's own, so
  // it can only come from the script.
  box.Script("record",
             "printf '%s\\n' \"$@\" > \"" + (box.path() / "args").string() + "\"\nexit 7");
  std::ofstream(box.path() / "Book.TXT") << "x";
  const std::string line = "/CRECORD -X " + DosForm(box.path() / "BOOK.TXT");
  // As one argument and as several words.
  EXPECT_EQ(RunCommand({line}, box.bin().string(), box.path()), 7);
  EXPECT_EQ(box.Read("args"), "-X\n" + (box.path() / "Book.TXT").string() + "\n");
  // Removed so that the second run cannot pass on the first run's file.
  fs::remove(box.path() / "args");
  EXPECT_EQ(RunCommand({"/C", "RECORD", "-X", DosForm(box.path() / "BOOK.TXT")}, box.bin().string(),
                       box.path()),
            7);
  EXPECT_EQ(box.Read("args"), "-X\n" + (box.path() / "Book.TXT").string() + "\n");
}

// A data path with a blank, two blanks or a tab arrives split at them: the words that together
// name the file are one argument again, with the blanks as they were, in DOS form or host form.
TEST(VeradyneCommand, APathWithABlankStaysOneArgument) {
  Sandbox box;
  box.Script("record", "printf '%s\\n' \"$@\" > \"" + (box.path() / "args").string() + "\"");
  for (const std::string folder : {"My Bible", "My  Bible", "My\tBible"}) {
    fs::create_directory(box.path() / folder);
    std::ofstream(box.path() / folder / "Gen.TXT") << "x";
    const std::string book = (box.path() / folder / "Gen.TXT").string();
    for (const std::string& named : {DosForm(box.path() / folder / "GEN.TXT"), book}) {
      EXPECT_EQ(
          RunCommand({"/CRECORD +10 " + named + " two words"}, box.bin().string(), box.path()), 0);
      EXPECT_EQ(box.Read("args"), "+10\n" + book + "\ntwo\nwords\n") << named;
    }
  }
}

TEST(VeradyneCommand, InterpretsNoShellSyntax) {
  Sandbox box;
  box.Script("record", "printf '%s\\n' \"$@\" > \"" + (box.path() / "args").string() + "\"");
  // A shell would create X, Y, Z, W or V from one of these pieces; here each has to arrive as
  // plain text.
  const std::string line = "/CRECORD ;touch X $(touch Y) `touch Z` |touch W >V $HOME";
  // The system's directories are on PATH so that touch could be found. Otherwise the missing files
  // would prove nothing.
  EXPECT_EQ(RunCommand({line}, box.bin().string() + ":/usr/bin:/bin", box.path()), 0);
  EXPECT_EQ(box.Read("args"), ";touch\nX\n$(touch\nY)\n`touch\nZ`\n|touch\nW\n>V\n$HOME\n");
  for (const char* name : {"X", "Y", "Z", "W", "V", "bin/X", "bin/Y", "bin/Z", "bin/W"}) {
    EXPECT_FALSE(fs::exists(box.path() / name)) << name;
  }
}

TEST(VeradyneCommand, FailsClearlyWithoutAProgram) {
  Sandbox box;
  // Only the first line gets as far as a lookup. Without "/C" the text is refused before it, and a
  // bare "/C" has no word to look up.
  EXPECT_EQ(RunCommand({"/CNOSUCHPROGRAM X"}, box.bin().string(), box.path()), 127);
  EXPECT_EQ(RunCommand({"LESS"}, box.bin().string(), box.path()), 1);
  EXPECT_EQ(RunCommand({"/C"}, box.bin().string(), box.path()), 0);
}

// What is not found is said as a shell says it: the name looked for on PATH, or the path; a
// line without /C as GNU tools say a fault of their arguments.
TEST(VeradyneCommand, SaysWhatItDidNotFind) {
  Sandbox box;
  const char* build = std::getenv("VERADYNE_BUILD");
  const std::string program = std::string(build ? build : ".") + "/veradyne-command";
  const struct {
    std::string line;
    std::string message;
    int status = 127;
  } cases[] = {
      {"/CNOSUCHPROGRAM X", "veradyne-command: NOSUCHPROGRAM: command not found on PATH\n"},
      {"/C/no/such/viewer", "veradyne-command: /no/such/viewer: no such program\n"},
      {"/CC:\\NO\\VIEWER", "veradyne-command: C:\\NO\\VIEWER: no such program\n"},
      {"LESS",
       "veradyne-command: no /C before the command line\n"
       "Try 'veradyne-command --help' for more information.\n",
       1},
  };
  for (const auto& c : cases) {
    const std::string err = (box.path() / "err").string();
    std::string command = "PATH='" + box.bin().string() + "' ";
    command += program + " '" + c.line + "' </dev/null 2>";
    command += err;
    const int status = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.line;
    EXPECT_EQ(box.Read("err"), c.message) << c.line;
  }
}

// Without PATH the default path is searched, never the current folder, where anyone who may
// write there could have left a program of the viewer's name.
TEST(VeradyneCommand, WithoutPathAProgramInTheCurrentFolderIsNotRun) {
  Sandbox box;
  box.Script("planted", "touch \"" + (box.path() / "ran").string() + "\"");
  // The copy keeps the execute right, so a search of the current folder would find and run it.
  fs::copy_file(box.bin() / "planted", box.path() / "planted");
  EXPECT_EQ(SearchPathFrom(nullptr).find('.'), std::string::npos);
  EXPECT_EQ(SearchPathFrom(""), SearchPathFrom(nullptr));
  EXPECT_EQ(SearchPathFrom("/opt/x"), "/opt/x");
  // getenv gives null for an unset PATH and "" for an empty one, so both ways into the default
  // path are run.
  for (const std::optional<std::string>& searchPath :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    EXPECT_EQ(RunCommand({"/CPLANTED"}, searchPath, box.path()), 127);
    EXPECT_FALSE(fs::exists(box.path() / "ran")) << (searchPath ? "PATH empty" : "PATH unset");
  }
  // The default path still finds the system's programs.
  EXPECT_EQ(RunCommand({"/CTRUE"}, std::nullopt, box.path()), 0);
}

}  // namespace
}  // namespace command
