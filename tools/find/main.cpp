// veradyne-find: the search engine from the command line.
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/platform.h"
#include "tools/find/find.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  platform::IgnoreBrokenPipe();
  find::OutputStream output([](std::string_view bytes) {
    return platform::WriteStandardStream(platform::kStandardOutput, bytes);
  });
  find::OutputStream error([](std::string_view bytes) {
    return platform::WriteStandardStream(platform::kStandardError, bytes);
  });
  const int code = find::FindReferences(arguments, output, error);
  // Ends through the platform, which prints the console lines (the failure line) last.
  platform::Exit(code);
}
