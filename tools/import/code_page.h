// Verse text in the searcher's character set, code page 437.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace importer {

// Counts what the conversion had to change.
struct Conversion {
  long transliterated = 0;  // characters code page 437 lacks, written in a near form
  long asciiLetters = 0;    // letters written in their ASCII form on request
  // Each character written in a near form: that form ("" for a combining accent left out)
  // and how many times.
  struct NearForm {
    std::string written;
    long times = 0;
  };
  std::map<char32_t, NearForm> nearForms;
};

// The UTF-8 text as code page 437 bytes, all of them printable. A character the code page lacks
// is written in a near form (curly quotes as straight ones, dashes as "-", accented letters as
// their base letter), or as "?" when it has none. With `ascii`, letters the code page has but an
// ordinary keyboard lacks are written in ASCII too ("æ" as "ae").
// With `places` (byte offsets in utf8), each is moved to the same place in the text returned.
std::string ToCodePage437(std::string_view utf8, bool ascii, Conversion& conversion,
                          std::vector<std::size_t>* places = nullptr);

}  // namespace importer
