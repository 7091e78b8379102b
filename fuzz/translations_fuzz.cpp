// The list of translations: any text. Every entry read has a short name, a title and a data
// path ending in a separator, none with a control character, and no name twice; every other
// line is passed over by its number, in order. The entries written again read back the same,
// with nothing passed over.
#include <string>

#include "fuzz/fuzz_support.h"
#include "text/translations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input input(data, size);
  const std::string_view text = input.Rest();
  const text::ParsedTranslations parsed = text::ParseTranslations(text, "/home/x/");
  for (const text::Translation& entry : parsed.list) {
    fuzz::Require(text::IsShortName(entry.name) && !entry.title.empty() &&
                      !text::HoldsControlCharacter(entry.title) &&
                      !text::HoldsControlCharacter(entry.dataPath) &&
                      (entry.dataPath.ends_with('/') || entry.dataPath.ends_with('\\')),
                  "an entry read is sound", [&] { return fuzz::Quoted(text); });
    fuzz::Require(text::FindTranslation(parsed.list, entry.name) == &entry, "a name once",
                  [&] { return fuzz::Quoted(text); });
  }
  int last = 0;
  for (const text::ListLineFault& fault : parsed.faults) {
    fuzz::Require(fault.line > last && !fault.why.empty(), "faults by line, in order",
                  [&] { return fuzz::Quoted(text); });
    last = fault.line;
  }
  const std::string written = text::FormatTranslations(parsed.list, "/home/x/");
  const text::ParsedTranslations again = text::ParseTranslations(written, "/home/x/");
  fuzz::Require(again.list == parsed.list && again.faults.empty(),
                "the entries written read back the same",
                [&] { return fuzz::Quoted(text) + " wrote " + fuzz::Quoted(written); });
  return 0;
}
