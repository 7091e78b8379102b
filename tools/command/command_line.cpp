/*
 * Takes a command line of the form "/C program arguments" apart and matches its DOS names to files
 * of the host. JoinArguments makes one line of the argument vector, TakeCommand cuts off the "/C",
 * and FindProgram and HostArguments then resolve the program and the words after it. SplitAtBlanks
 * and HostArguments share one division into words, so a word's index means the same in both.
 * Nothing is kept between calls: each lookup asks the file system anew.
 */
#include "tools/command/command_line.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/ascii.h"
#include "platform/dos_names.h"

namespace command {

namespace fs = std::filesystem;

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Directories can carry execute permission too, hence the test for a regular file. A missing path
// gives false through the error code, not an exception.
bool IsProgramFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// A DOS drive, a backslash or a slash makes the name a path rather than a name to look up.
bool IsPathForm(std::string_view name) {
  return name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
         (name.size() >= 2 && name[1] == ':');
}

std::string FindByPath(std::string_view name) {
  // The name as given wins over its translation by HostPath.
  if (IsProgramFile(fs::path(name))) return std::string(name);
  std::string host = platform::HostPath(name);
  if (IsProgramFile(host)) return host;
  return {};
}

// The program in `directory` called `name`: the exact spelling first, then the first in byte
// order of those spelt in another case.
std::string FindInDirectory(const fs::path& directory, std::string_view name) {
  const fs::path exact = directory / name;
  if (IsProgramFile(exact)) return exact.string();
  std::error_code error;
  fs::directory_iterator it(directory, error);
  if (error) return {};
  std::string best;
  for (const fs::directory_entry& entry : it) {
    const std::string entryName = entry.path().filename().string();
    // Names are compared first, so the file system is asked only about entries that match.
    if (!platform::SameIgnoringCase(entryName, name) || !IsProgramFile(entry.path())) continue;
    // Directory order is unspecified; taking the least name makes the result repeatable: "VIEW"
    // wins over "View", since 'I' sorts before 'i'.
    if (best.empty() || entryName < best) best = entryName;
  }
  return best.empty() ? std::string() : (directory / best).string();
}

std::string FindByName(std::string_view name, std::string_view searchPath) {
  std::size_t start = 0;
  // The bound is inclusive so that an empty last entry counts: "/bin:" gives "/bin", then start is
  // 5, the size, and the empty entry there means the current folder. An empty searchPath is one
  // such entry.
  while (start <= searchPath.size()) {
    std::size_t end = searchPath.find(':', start);
    if (end == std::string_view::npos) end = searchPath.size();
    std::string_view directory = searchPath.substr(start, end - start);
    if (directory.empty()) directory = ".";
    std::string found = FindInDirectory(fs::path(directory), name);
    if (!found.empty()) return found;
    start = end + 1;
  }
  return {};
}

std::string FindOne(std::string_view name, std::string_view searchPath) {
  return IsPathForm(name) ? FindByPath(name) : FindByName(name, searchPath);
}

// Where each word of a command stands: from its first character to the blank after it.
struct WordSpan {
  std::size_t start = 0;
  std::size_t end = 0;
};

std::vector<WordSpan> WordSpans(std::string_view command) {
  std::vector<WordSpan> spans;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && IsBlank(command[i])) ++i;
    const std::size_t start = i;
    while (i < command.size() && !IsBlank(command[i])) ++i;
    // Blanks at the end leave i equal to start, which is no word.
    if (i > start) spans.push_back({start, i});
  }
  return spans;
}

}  // namespace

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

bool TakeCommand(std::string_view text, std::string_view& command) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  // No blank is needed after the "/C": "/CLESS X" gives "LESS X". The result is a view into text
  // and must not outlive it; on false, command is left untouched.
  if (text.size() < 2 || text[0] != '/' || platform::UpperChar(text[1]) != 'C') return false;
  command = text.substr(2);
  return true;
}

std::vector<std::string> SplitAtBlanks(std::string_view command) {
  std::vector<std::string> words;
  for (const WordSpan& span : WordSpans(command)) {
    words.emplace_back(command.substr(span.start, span.end - span.start));
  }
  return words;
}

std::string FindProgram(std::string_view name, std::string_view searchPath) {
  if (name.empty()) return {};
  std::string found = FindOne(name, searchPath);
  // The whole name is tried before its extension is dropped, so a host file really called
  // "view.exe" is preferred to "view".
  if (!found.empty()) return found;
  // A DOS program name may carry its extension; the host program has none.
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    const std::string_view extension = name.substr(dot);
    if (platform::SameIgnoringCase(extension, ".EXE") ||
        platform::SameIgnoringCase(extension, ".COM")) {
      found = FindOne(name.substr(0, dot), searchPath);
    }
  }
  return found;
}

std::vector<std::string> HostArguments(std::string_view command, std::size_t first) {
  // Bounds the file system lookups: a run holds at most 16 words.
  constexpr std::size_t kLongestRun = 16;
  const auto names = [](const std::string& text) {
    std::error_code error;
    return fs::exists(fs::path(platform::HostPath(text)), error);
  };
  const std::vector<WordSpan> words = WordSpans(command);
  // Both indexes are inclusive; the text is cut from the command itself, which keeps the blanks
  // between words.
  const auto wordsFrom = [&](std::size_t from, std::size_t to) {
    return std::string(command.substr(words[from].start, words[to].end - words[from].start));
  };
  std::vector<std::string> arguments;
  for (std::size_t i = first; i < words.size(); ++i) {
    std::string argument = wordsFrom(i, i);
    if (!names(argument)) {
      for (std::size_t j = i + 1; j < words.size() && j - i < kLongestRun; ++j) {
        // The words with the blanks that stand between them, tabs as tabs.
        const std::string run = wordsFrom(i, j);
        if (names(run)) {
          argument = run;
          i = j;
        }
      }
    }
    arguments.push_back(HostArgument(argument));
  }
  return arguments;
}

std::string SearchPathFrom(const char* path) {
  if (path != nullptr && *path != '\0') return path;
  // With no buffer, confstr returns the size needed, counting the terminating null, which the
  // resize below drops again.
  const std::size_t length = ::confstr(_CS_PATH, nullptr, 0);
  if (length == 0) return "/bin:/usr/bin";
  std::string standard(length, '\0');
  ::confstr(_CS_PATH, standard.data(), length);
  standard.resize(length - 1);
  return standard;
}

std::string HostArgument(const std::string& argument) {
  std::string host = platform::HostPath(argument);
  std::error_code error;
  if (host != argument && fs::exists(fs::path(host), error)) return host;
  return argument;
}

}  // namespace command
