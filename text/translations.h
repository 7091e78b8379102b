// The list of imported translations, kept in a text file beside the settings file (found by the
// same rule): one translation a line, its short name, a tab, its title, a tab, its data path.
// A relative data path is relative to the list's own directory. The list is replaced whole when
// written; a line that is not sound is passed over, the rest kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace text {

struct Translation {
  std::string name;      // short name in lower case: "kjv", "web", "rv1909"
  std::string title;     // the title in UTF-8: "King James Version"
  std::string dataPath;  // the directory of its book files, ending in '/'
  bool operator==(const Translation&) const = default;
};
using TranslationList = std::vector<Translation>;

// The list file that goes with the settings file `settingsName` (its name with ".translations"
// in place of ".CFG"), beside the program.
std::string TranslationsBesideName(const std::string& settingsName);
// The list file this user reads and writes in place of `besideName`, by the settings' rule.
std::string TranslationsFileName(const std::string& besideName);

// A list file's text read line by line: the entries of its sound lines, the relative data
// paths taken against `directory` (ending in '/'), and why each other line is passed over:
// not three fields, a field empty, a name that is no short name or is listed above, a control
// character. A byte-order mark before the first line is passed over.
struct ListLineFault {
  int line = 0;
  std::string why;
};
struct ParsedTranslations {
  TranslationList list;
  std::vector<ListLineFault> faults;
};
ParsedTranslations ParseTranslations(std::string_view text, const std::string& directory);
// The text of a list file in `directory`: a data path inside that directory written relative.
std::string FormatTranslations(const TranslationList& list, const std::string& directory);

// A list file as read: the entries of its sound lines, and a message ("FILE line N: why") for
// each line passed over or for a file that cannot be read.
struct TranslationsRead {
  TranslationList list;
  std::vector<std::string> faults;
  bool found = false;  // the file is there
  bool whole = false;  // it was read to its end and every line is an entry
};
TranslationsRead ReadTranslationsFile(const std::string& fileName);
// The user's list (the entries of its sound lines); for a user without one, the installed
// default list (its paths made absolute), or none. The messages of the file read go to
// `faults` when it is given.
TranslationList ReadTranslations(const std::string& besideName,
                                 std::vector<std::string>* faults = nullptr);
// Replaces the file whole with the list, making its directory; the system's error of the first
// step that failed, or none.
std::error_code WriteTranslationsFile(const std::string& fileName, const TranslationList& list);

// Whether the text holds a control character: below a space, DEL, or U+0080 to U+009F in UTF-8.
bool HoldsControlCharacter(std::string_view text);
// Whether `name` may be a short name: 1 to 16 of a-z, 0-9, '-' and '_'.
bool IsShortName(std::string_view name);
// Adds the entry, or replaces the one of the same name in its place.
void PutTranslation(TranslationList& list, const Translation& entry);
// The entry of that name, or null.
const Translation* FindTranslation(const TranslationList& list, std::string_view name);
// The entry whose data path names the same folder as `dataPath` (text::SameFolder), or null.
const Translation* TranslationAtPath(const TranslationList& list, std::string_view dataPath);

}  // namespace text
