/*
 * Looks Strong's numbers up in one lexicon and prints an entry for each. All numbers are brought
 * to their normal form first, then the folders are tried in order for a lexicon, and only then is
 * anything printed, so a malformed number or a missing lexicon leaves the output empty. A number
 * the lexicon lacks does not stop the rest. Statuses are the plain values 0, 1 and 2.
 */
#include "tools/find/definitions.h"

#include <optional>
#include <string>
#include <string_view>

#include "platform/locale_text.h"
#include "platform/standard_streams.h"
#include "text/lexicon.h"

namespace find {
namespace {

// An empty data path means the current directory; "./" keeps the message from showing a blank
// where the folder belongs.
std::string FolderName(const std::string& dataPath) {
  return dataPath.empty() ? "./" : dataPath;
}

// The lexicon of the first folder that has one; `unreadable` says why the first lexicon there
// that could not be read could not.
std::optional<text::Lexicon> FirstLexicon(const LexiconFolders& folders, std::string& unreadable) {
  for (const std::string& dataPath : folders.dataPaths) {
    std::error_code why;
    if (std::optional<text::Lexicon> lexicon = text::ReadLexicon(dataPath, &why)) return lexicon;
    // A folder without a lexicon is the ordinary case and is passed over in silence. Any other
    // failure is remembered, the first one only, and the search goes on: if a later folder has a
    // readable lexicon, that one is used and the failure is not reported.
    if (why != std::errc::no_such_file_or_directory && unreadable.empty()) {
      unreadable = "veradyne-find: the lexicon in " + FolderName(dataPath) + " (" +
                   std::string(text::kLexiconFileName) + ") cannot be read: " +
                   (why == std::errc::file_too_large
                        ? "over " + std::to_string(text::kLargestLexicon >> 20) +
                              " MiB, more than a lexicon holds"
                        : why.message()) +
                   "\n";
    }
  }
  return std::nullopt;
}

std::string NoLexiconMessage(const LexiconFolders& folders) {
  const std::string file = " (" + std::string(text::kLexiconFileName) + ")";
  // Only the first folder is named, even when several were tried; the check keeps an empty list
  // from being indexed.
  const std::string first = FolderName(folders.dataPaths.empty() ? "" : folders.dataPaths[0]);
  if (folders.named) {
    return "veradyne-find: no lexicon in " + first + file +
           ": veradyne-import --lexicon DIR writes it\n";
  }
  return "veradyne-find: no lexicon in " + first + file +
         " nor in a listed translation: -t kjv-strongs names the King James text with its "
         "Strong's numbers and lexicon; veradyne-import --lexicon DIR writes one\n";
}

}  // namespace

int WriteDefinitions(const std::vector<std::string>& numbers, const LexiconFolders& folders,
                     OutputStream& out, OutputStream& error) {
  std::vector<std::string> normal;
  for (const std::string& number : numbers) {
    // Different spellings of a number, such as "G25" and "G0025", become one here; the lookup and
    // the message for a missing entry both use that form.
    const std::optional<std::string> n = text::NormalStrongsNumber(number);
    if (!n) {
      error.Append("veradyne-find: '" + number +
                   "' is no Strong's number (G or H and its digits, such as G25 or H0430)\n");
      return 2;
    }
    normal.push_back(*n);
  }
  std::string unreadable;
  const std::optional<text::Lexicon> lexicon = FirstLexicon(folders, unreadable);
  if (!lexicon) {
    // A lexicon that is there but could not be read explains more than "no lexicon", so its
    // message goes first.
    error.Append(unreadable.empty() ? NoLexiconMessage(folders) : unreadable);
    return 2;
  }
  const platform::Charset charset = platform::LocaleCharset();
  int code = 0;
  for (const std::string& number : normal) {
    const text::LexiconEntry* entry = lexicon->Find(number);
    if (entry == nullptr) {
      error.Append("veradyne-find: " + number + " is not in the lexicon\n");
      // Stays 1 even when later numbers are found: of three numbers with the second missing, two
      // entries are printed and the status is 1.
      code = 1;
      continue;
    }
    // The entry's text is the dictionary's: its control characters are shown, not obeyed.
    const auto shown = [charset](const std::string& text) {
      return platform::Utf8ToLocale(platform::EscapeControls(text), charset);
    };
    std::string line = entry->number;
    // A word in letters the locale cannot show is left out whole, and the transliteration then
    // follows the number directly.
    if (!entry->word.empty() && platform::CharsetHolds(entry->word, charset)) {
      line += " " + platform::EscapeControls(entry->word);
    }
    line += " " + shown(entry->transliteration);
    if (!entry->pronunciation.empty()) line += " (" + shown(entry->pronunciation) + ")";
    line += "\n";
    // An empty definition or derivation gives no line, not an indented blank one.
    for (const std::string* text : {&entry->definition, &entry->derivation}) {
      if (!text->empty()) line += "  " + shown(*text) + "\n";
    }
    out.Append(line);
    out.EndRecord();
  }
  return code;
}

}  // namespace find
