#include "tools/find/definitions.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/locale_text.h"
#include "text/lexicon.h"

namespace find {
namespace {

// The locale's text with its control characters written as \xHH, so that no byte of the
// lexicon file reaches the terminal as a control: C0 and DEL, and C1 as the locale writes it
// (two bytes in UTF-8, one in Latin-1).
std::string Escaped(std::string_view text, platform::Charset charset) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0U;
    unsigned control = 0x100;  // none
    if (byte < 0x20 || byte == 0x7F) {
      control = byte;
    } else if (charset == platform::Charset::kUtf8 && byte == 0xC2 && next >= 0x80 &&
               next <= 0x9F) {
      control = next;
      ++at;
    } else if (charset == platform::Charset::kLatin1 && byte >= 0x80 && byte <= 0x9F) {
      control = byte;
    }
    if (control == 0x100) {
      out += text[at];
    } else {
      out += "\\x";
      out += kDigits[control >> 4];
      out += kDigits[control & 0xF];
    }
  }
  return out;
}

}  // namespace

int WriteDefinitions(const std::vector<std::string>& numbers, const std::string& dataPath,
                     OutputStream& out, OutputStream& error) {
  std::vector<std::string> normal;
  for (const std::string& number : numbers) {
    const std::optional<std::string> n = text::NormalStrongsNumber(number);
    if (!n) {
      error.Append("veradyne-find: '" + number +
                   "' is no Strong's number (G or H and its digits, such as G25 or H0430)\n");
      return 2;
    }
    normal.push_back(*n);
  }
  const std::optional<text::Lexicon> lexicon = text::ReadLexicon(dataPath);
  if (!lexicon) {
    const std::string folder = dataPath.empty() ? "./" : dataPath;
    error.Append("veradyne-find: no lexicon in " + folder + " (" +
                 std::string(text::kLexiconFileName) +
                 "): veradyne-import --lexicon DIR writes it\n");
    return 2;
  }
  const platform::Charset charset = platform::LocaleCharset();
  int code = 0;
  for (const std::string& number : normal) {
    const text::LexiconEntry* entry = lexicon->Find(number);
    if (entry == nullptr) {
      error.Append("veradyne-find: " + number + " is not in the lexicon\n");
      code = 1;
      continue;
    }
    std::string line = entry->number;
    if (!entry->word.empty() && platform::CharsetHolds(entry->word, charset)) {
      line += " " + Escaped(entry->word, charset);
    }
    line += " " + Escaped(platform::Utf8ToLocale(entry->transliteration, charset), charset);
    if (!entry->pronunciation.empty()) {
      line += " (" + Escaped(platform::Utf8ToLocale(entry->pronunciation, charset), charset) + ")";
    }
    line += "\n";
    for (const std::string* text : {&entry->definition, &entry->derivation}) {
      if (!text->empty()) {
        line += "  " + Escaped(platform::Utf8ToLocale(*text, charset), charset) + "\n";
      }
    }
    out.Append(line);
    out.EndRecord();
  }
  return code;
}

}  // namespace find
