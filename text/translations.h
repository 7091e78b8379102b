// The list of imported translations, kept in a text file beside the settings file (found by the
// same rule): one translation a line, its short name, a tab, its title, a tab, its data path.
// A relative data path is relative to the list's own directory. The list is replaced whole when
// written; a list that cannot be read whole and sound is passed over for the defaults.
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

// The entries of a list file's text, the relative data paths taken against `directory` (ending
// in '/'); nothing when a line is not three fields, a field is empty, a name is not lower case
// or is there twice.
std::optional<TranslationList> ParseTranslations(std::string_view text,
                                                 const std::string& directory);
// The text of a list file in `directory`: a data path inside that directory written relative.
std::string FormatTranslations(const TranslationList& list, const std::string& directory);

// The user's list; for a user without one, or with one that is damaged, the installed default
// list (its paths made absolute), or none.
TranslationList ReadTranslations(const std::string& besideName);
// The list at `fileName` exactly, or nothing when it is missing or damaged.
std::optional<TranslationList> ReadTranslationsFile(const std::string& fileName);
// Replaces the file whole with the list, making its directory; the system's error of the first
// step that failed, or none.
std::error_code WriteTranslationsFile(const std::string& fileName, const TranslationList& list);

// Whether `name` may be a short name: 1 to 16 of a-z, 0-9, '-' and '_'.
bool IsShortName(std::string_view name);
// Adds the entry, or replaces the one of the same name in its place.
void PutTranslation(TranslationList& list, const Translation& entry);
// The entry of that name, or null.
const Translation* FindTranslation(const TranslationList& list, std::string_view name);
// The entry whose data path names the same folder as `dataPath` (text::SameFolder), or null.
const Translation* TranslationAtPath(const TranslationList& list, std::string_view dataPath);

}  // namespace text
