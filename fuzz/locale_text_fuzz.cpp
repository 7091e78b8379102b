// Text between the locale and code page 437: a charset byte, then the text. What converts must
// come back byte for byte through UTF-8, and printed text in ASCII must be ASCII.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/locale_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const auto charset = static_cast<platform::Charset>(input.Byte() % 3);
  const std::string_view text = input.Rest();

  std::string cp437;
  std::string problem;
  if (platform::LocaleToCp437(text, charset, cp437, problem)) {
    fuzz::Require(problem.empty(), "a problem told for text that converted");
    std::string back;
    fuzz::Require(platform::LocaleToCp437(platform::Cp437ToLocale(cp437, platform::Charset::kUtf8),
                                          platform::Charset::kUtf8, back, problem) &&
                      back == cp437,
                  "code page 437 text does not come back through UTF-8",
                  [&] { return fuzz::Quoted(text); });
  } else {
    fuzz::Require(!problem.empty(), "a refusal without its reason",
                  [&] { return fuzz::Quoted(text); });
  }
  for (const char c : platform::Cp437ToLocale(text, platform::Charset::kAscii)) {
    fuzz::Require(static_cast<unsigned char>(c) < 0x80, "printed ASCII text beyond ASCII",
                  [&] { return fuzz::Quoted(text); });
  }
  return 0;
}
