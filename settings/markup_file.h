// Whether the text windows show the words of Christ and the translators' words in their
// colours, kept in a small text file of its own beside the settings file (found by the same
// rule), never in the settings record: one line, "shown" or "hidden". Replaced whole when
// written.
#pragma once

#include <string>

namespace settings {

// The file that goes with the settings file `settingsName` (its name with ".markup" in place
// of ".CFG"), beside the program.
std::string MarkupBesideName(const std::string& settingsName);

// What the file says; shown when it is missing, cannot be read or says neither.
bool ReadMarkupShown(const std::string& fileName);
// Replaces the file whole, making its directory; the DOS error code of the first step that
// failed, or 0.
int WriteMarkupShown(const std::string& fileName, bool shown);

}  // namespace settings
