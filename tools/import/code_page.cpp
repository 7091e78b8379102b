#include "tools/import/code_page.h"

#include <algorithm>
#include <utility>

#include "platform/cp437.h"
#include "platform/near_forms.h"
#include "tools/import/utf8.h"

namespace importer {
namespace {

// A byte the searcher can show and match as text: no control code (31 marks a verse start).
bool IsTextByte(int code) {
  return code >= 32 && code != 127;
}

// Combining accents of decomposed text add nothing a search could find.
bool IsCombiningMark(char32_t c) {
  return c >= 0x0300 && c <= 0x036F;
}

}  // namespace

std::string ToCodePage437(std::string_view utf8, bool ascii, Conversion& conversion,
                          std::vector<std::size_t>* places) {
  std::string out;
  out.reserve(utf8.size());
  // Where each character of utf8 begins, and where what it became begins in out.
  std::vector<std::pair<std::size_t, std::size_t>> starts;
  for (std::size_t at = 0; at < utf8.size();) {
    if (places != nullptr) starts.emplace_back(at, out.size());
    const char32_t c = NextCodePoint(utf8, at);
    const int code = platform::UnicodeToCp437(c);
    const char* letter = platform::AsciiLetterOf(c);
    if (code >= 0 && IsTextByte(code) && (code < 128 || !ascii || letter == nullptr)) {
      out += static_cast<char>(code);
      continue;
    }
    if (code >= 128 && letter != nullptr) {
      ++conversion.asciiLetters;
      out += letter;
      continue;
    }
    ++conversion.transliterated;
    Conversion::NearForm& form = conversion.nearForms[c];
    ++form.times;
    if (IsCombiningMark(c)) continue;
    const char* near = letter != nullptr ? letter : platform::AsciiSymbolOf(c);
    form.written = near != nullptr ? near : "?";
    out += form.written;
  }
  if (places == nullptr) return out;
  for (std::size_t& place : *places) {
    const auto start = std::lower_bound(starts.begin(), starts.end(), place,
                                        [](const auto& s, std::size_t p) { return s.first < p; });
    place = start == starts.end() ? out.size() : start->second;
  }
  return out;
}

}  // namespace importer
