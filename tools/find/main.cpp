// veradyne-find: the search engine from the command line.
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/standard_streams.h"
#include "tools/find/find.h"

namespace {

int Run(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  find::OutputStream output([](std::string_view bytes) {
    return platform::WriteStandardStream(platform::kStandardOutput, bytes);
  });
  // Messages echo arguments and name files: no control character of theirs reaches the
  // terminal.
  find::OutputStream error([](std::string_view bytes) {
    return platform::WriteStandardStream(platform::kStandardError, platform::EscapeControls(bytes));
  });
  return find::FindReferences(arguments, output, error);
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  platform::IgnoreBrokenPipe();
  int code = 2;
  // Memory running out is trouble like any other, with a message instead of an abort.
  try {
    code = Run(argc, argv);
  } catch (const std::bad_alloc&) {
    constexpr std::string_view kMessage = "veradyne-find: out of memory\n";
    platform::WriteStandardStream(platform::kStandardError, kMessage);
  }
  // Ends through the platform, which prints the console lines (the failure line) last.
  platform::Exit(code);
}
