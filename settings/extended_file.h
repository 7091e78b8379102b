// The last extended criterion, kept in a small text file of its own beside the settings file
// (found by the same rule), never in the settings record: the criterion on its first line, and
// "exact case" on a second when the case of letters counted. Replaced whole when written.
#pragma once

#include <string>

#include "base/short_string.h"

namespace settings {

struct ExtendedMemory {
  String255 criterion;  // empty: none given yet
  bool exactCase = false;
};

// The file that goes with the settings file `settingsName` (its name with ".extended" in place
// of ".CFG"), beside the program.
std::string ExtendedBesideName(const std::string& settingsName);
// The file this user reads and writes in place of `besideName`, by the settings' rule.
std::string ExtendedFileName(const std::string& besideName);

// What the file holds; nothing remembered when it is missing or cannot be read.
ExtendedMemory ReadExtendedFile(const std::string& fileName);
// Replaces the file whole, making its directory; the DOS error code of the first step that
// failed, or 0.
int WriteExtendedFile(const std::string& fileName, const ExtendedMemory& memory);

}  // namespace settings
