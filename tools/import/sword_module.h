// Scripture from an installed SWORD module, read through libsword.
#pragma once

#include <string>
#include <vector>

#include "tools/import/source.h"

namespace importer {

struct ModuleInfo {
  std::string name;          // "engKJV2006eb"
  std::string abbreviation;  // "KJV"
  std::string description;   // "King James Version"
};

// The installed Bible modules, sorted by name.
std::vector<ModuleInfo> BibleModules();

// The installed Bible module that `wanted` names: its name in any case, or else an abbreviation
// that only one module has. False with a message in `error` when none or several match.
bool FindBibleModule(const std::string& wanted, std::string& name, std::string& error);
// The same, with all the module tells of itself.
bool FindBibleModule(const std::string& wanted, ModuleInfo& found, std::string& error);

// Reads the module's verses in its own order and hands its books to `sink` one by one. Markup
// is stripped from the raw entries, so no option filter (Strong's numbers, footnotes, headings,
// red letters) touches the text. False with a message in `error` when the module is missing or
// the sink stopped.
// With strongs, each word tagged with Strong's numbers is followed by them ("loved <G0025>").
bool ReadSwordModule(const std::string& name, const BookSink& sink, std::string& error,
                     bool strongs = false);

// Whether the installed module's words carry Strong's numbers (its OSIS markup has them).
bool HasStrongsNumbers(const std::string& name);

}  // namespace importer
