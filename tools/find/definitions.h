// veradyne-find --define: entries of the Strong's lexicon beside the book files.
#pragma once

#include <string>
#include <vector>

#include "tools/find/output_stream.h"

namespace find {

// Where --define looks for the lexicon: data paths in order, the first with a lexicon used.
// `named` when the user named them (-d, -t); else they are the searcher's data path and the
// listed translations, and a message that finds none names the tagged King James text.
struct LexiconFolders {
  std::vector<std::string> dataPaths;
  bool named = false;
};

// Writes the entry of each number ("G0025", "G25", "h430") from the lexicon of the first of
// the folders that has one: the number, the original word where the locale's character set
// holds its letters, the transliteration and the pronunciation on one line, then the
// definition and the derivation indented. Returns 0 when every number was found, 1 when one
// was not (said on error), 2 when a number is malformed or there is no lexicon.
int WriteDefinitions(const std::vector<std::string>& numbers, const LexiconFolders& folders,
                     OutputStream& out, OutputStream& error);

}  // namespace find
