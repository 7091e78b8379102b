// veradyne-find: the search engine from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/locale_text.h"
#include "platform/platform.h"
#include "tools/find/find.h"

int main(int argc, char** argv) {
  platform::SetArguments(argc, argv);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string output;
  std::string error;
  const int code = find::FindReferences(arguments, output, error);
  // What is printed comes from the book files, in code page 437.
  output = platform::Cp437ToLocale(output, platform::LocaleCharset());
  std::fwrite(output.data(), 1, output.size(), stdout);
  std::fputs(error.c_str(), stderr);
  // Ends through the platform, which prints the console lines (the failure line) last.
  platform::Exit(code);
}
