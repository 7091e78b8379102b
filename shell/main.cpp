/*
 * Answers the help and version options at once, or else sets up the terminal and runs the program,
 * whose result becomes the exit status. Only the first argument is compared here; the full set
 * goes to SetArguments before VeradyneMain runs.
 */
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/standard_streams.h"
#include "platform/terminal.h"
#include "shell/program.h"

namespace {

constexpr const char* kUsage =
    "usage: veradyne [i]\n"
    "A full-screen searcher for the King James Bible; see veradyne(1) for its keys.\n"
    "  i          print the title, version and revision lines and end\n"
    "  -h, --help this text\n"
    "  --version  the version\n"
    "Exit status: 0 every normal end; 1 a changed program, no terminal to run in, or\n"
    "memory running out; 128 + N the signal N that ended it (SIGTERM, SIGHUP, SIGINT,\n"
    "Esc or Ctrl+C at a terminal too small).\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before the screen is touched: no terminal needed, nothing drawn, nothing saved.
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return platform::FinishStandardOutput("veradyne", 0);
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("veradyne (veradyne) %s\n", VERADYNE_VERSION);
    return platform::FinishStandardOutput("veradyne", 0);
  }
  platform::SetArguments(argc, argv);
  shell::EndOnMemoryExhaustion();
  platform::TerminalBackend terminal;
  // The backend is passed by address, so the terminal has to outlive the run: as a local of main
  // it still exists when VeradyneMain returns and Exit is called.
  platform::SetBackend(&terminal);
  platform::Exit(shell::VeradyneMain());
}
