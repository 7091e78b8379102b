// veradyne-find --define: entries of the Strong's lexicon beside the book files.
#pragma once

#include <string>
#include <vector>

#include "tools/find/output_stream.h"

namespace find {

// Writes the entry of each number ("G0025", "G25", "h430") from the lexicon in dataPath's
// folder: the number, the original word where the locale's character set holds its letters,
// the transliteration and the pronunciation on one line, then the definition and the
// derivation indented. Returns 0 when every number was found, 1 when one was not (said on
// error), 2 when a number is malformed or there is no lexicon.
int WriteDefinitions(const std::vector<std::string>& numbers, const std::string& dataPath,
                     OutputStream& out, OutputStream& error);

}  // namespace find
