#include "platform/platform.h"
#include "platform/terminal.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  shell::EndOnMemoryExhaustion();
  platform::TerminalBackend terminal;
  platform::SetBackend(&terminal);
  platform::Exit(shell::VeradyneMain());
}
