// veradyne-command: the command interpreter the searcher runs its viewer through.
//   veradyne-command /C PROGRAM ARGUMENT...
// Ends with the program's own exit status; 127 when it is not found, 126 when it cannot be
// started, 1 without "/C".
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/standard_streams.h"
#include "tools/command/command_line.h"

namespace {

constexpr int kUsageStatus = 1;
constexpr int kNotStartedStatus = 126;
constexpr int kNotFoundStatus = 127;

// The searcher takes the screen back as soon as the interpreter ends, so a message on a
// terminal would vanish unread: it waits for Enter first.
void HoldMessage() {
  if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDERR_FILENO) == 0) return;
  std::fprintf(stderr, "Press Enter to return.\n");
  int c;
  do {
    c = std::getchar();
  } while (c != '\n' && c != EOF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "usage: veradyne-command /C PROGRAM [ARGUMENT...]\n"
        "Runs PROGRAM, found on PATH without regard to case, with the blank-separated\n"
        "arguments; no shell syntax is interpreted. See veradyne-command(1).\n"
        "  /C         run the command line that follows\n"
        "  -h, --help this text\n"
        "  --version  the version\n"
        "Exit status: the program's own; 1 without /C, 126 a program that cannot be\n"
        "started, 127 one that is not found.\n");
    return platform::FinishStandardOutput("veradyne-command", 0);
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("veradyne-command (veradyne) %s\n", VERADYNE_VERSION);
    return platform::FinishStandardOutput("veradyne-command", 0);
  }
  const std::string line = command::JoinArguments(argc, argv);
  std::string_view text;
  if (!command::TakeCommand(line, text)) {
    std::fprintf(stderr,
                 "veradyne-command: no /C before the command line\n"
                 "Try 'veradyne-command --help' for more information.\n");
    return kUsageStatus;
  }
  const std::vector<std::string> words = command::SplitAtBlanks(text);
  if (words.empty()) return 0;

  const std::string program =
      command::FindProgram(words[0], command::SearchPathFrom(std::getenv("PATH")));
  if (program.empty()) {
    // As a shell says it: a name is looked for on PATH, a path is taken as it stands.
    const bool path = words[0].find_first_of("/\\") != std::string::npos ||
                      (words[0].size() >= 2 && words[0][1] == ':');
    std::fprintf(stderr, "veradyne-command: %s: %s\n", platform::EscapeControls(words[0]).c_str(),
                 path ? "no such program" : "command not found on PATH");
    HoldMessage();
    return kNotFoundStatus;
  }

  std::vector<std::string> arguments;
  arguments.push_back(program);
  for (std::string& argument : command::HostArguments(text, 1)) {
    arguments.push_back(std::move(argument));
  }
  std::vector<char*> pointers;
  pointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  std::fflush(nullptr);
  ::execv(program.c_str(), pointers.data());
  std::fprintf(stderr, "veradyne-command: %s: cannot start: %s\n", words[0].c_str(),
               std::strerror(errno));
  HoldMessage();
  return kNotStartedStatus;
}
