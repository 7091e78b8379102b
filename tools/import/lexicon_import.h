// Strong's Greek and Hebrew lexicons from their installed SWORD modules into one lexicon file
// in a translation's data folder.
#pragma once

#include <string>
#include <string_view>

#include "text/lexicon.h"

namespace importer {

// One entry of a lexicon module in its TEI markup, with the letter of its language ('G' or
// 'H') and the key it is filed under ("00025"). False when it is no numbered entry.
bool ParseLexiconEntry(std::string_view raw, char language, std::string_view key,
                       text::LexiconEntry& entry);

struct LexiconReport {
  long greek = 0;
  long hebrew = 0;
};

// Writes DIR/STRONGS.LEX from the installed Greek and Hebrew lexicon modules (those whose
// configuration says GreekDef or HebrewDef), replacing the file whole. False with a message
// when neither is installed or the file cannot be written.
bool ImportLexicon(const std::string& directory, LexiconReport& report, std::string& error);

}  // namespace importer
