#include "tools/find/definitions.h"

#include <optional>

#include "platform/locale_text.h"
#include "text/lexicon.h"

namespace find {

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
  std::error_code why;
  const std::optional<text::Lexicon> lexicon = text::ReadLexicon(dataPath, &why);
  if (!lexicon) {
    const std::string folder = dataPath.empty() ? "./" : dataPath;
    if (why == std::errc::no_such_file_or_directory) {
      error.Append("veradyne-find: no lexicon in " + folder + " (" +
                   std::string(text::kLexiconFileName) +
                   "): veradyne-import --lexicon DIR writes it\n");
    } else {
      error.Append("veradyne-find: the lexicon in " + folder + " (" +
                   std::string(text::kLexiconFileName) + ") cannot be read: " + why.message() +
                   "\n");
    }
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
      line += " " + entry->word;
    }
    line += " " + platform::Utf8ToLocale(entry->transliteration, charset);
    if (!entry->pronunciation.empty()) {
      line += " (" + platform::Utf8ToLocale(entry->pronunciation, charset) + ")";
    }
    line += "\n";
    for (const std::string* text : {&entry->definition, &entry->derivation}) {
      if (!text->empty()) line += "  " + platform::Utf8ToLocale(*text, charset) + "\n";
    }
    out.Append(line);
    out.EndRecord();
  }
  return code;
}

}  // namespace find
