// The bundled command interpreter: takes "/C" and a command line, runs the one program it
// names with plain blank-separated arguments. No shell syntax: pipes, redirection, variables,
// quotes and ";" are ordinary characters of an argument.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// The arguments as one line, joined with blanks (the line may arrive whole or in words).
std::string JoinArguments(int argc, char** argv);
// The command behind a leading "/C" (either case, blanks before it allowed); false without it.
bool TakeCommand(std::string_view text, std::string_view& command);
// The words of the command, split at blanks and tabs.
std::vector<std::string> SplitAtBlanks(std::string_view command);
// Host path of the program `name`, found as DOS would without regard to case: a DOS or POSIX
// path, or a name looked up in the directories of `searchPath`. Empty when not found.
std::string FindProgram(std::string_view name, std::string_view searchPath);
// The directories programs are looked up in: PATH as set, or when it is unset or empty the
// system's default path, which holds no "." (as the C library and the shells have it).
std::string SearchPathFrom(const char* path);
// An argument that names an existing file or directory in DOS form becomes its host path;
// any other argument stays as it is.
std::string HostArgument(const std::string& argument);
// The arguments of the command's words from word `first` on (0 is the program), each through
// HostArgument; words that together, with the blanks or tabs between them, name an existing
// file or directory while the first alone names none (a data path with a blank or a tab in
// it) are one argument, the longest such run.
std::vector<std::string> HostArguments(std::string_view command, std::size_t first);

}  // namespace command
