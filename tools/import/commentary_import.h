// A commentary module into a side data file of its own: each entry once, with the range of
// verses it covers, as plain code page 437 text; the verses it cites as links of its first verse.
#pragma once

#include <string>

#include "tools/import/commentary_module.h"

namespace importer {

struct CommentaryReport {
  long moduleEntries = 0;  // the module's entries, each once
  long keys = 0;           // the verse keys that hold them
  long kept = 0;           // the entries with text, written
  long references = 0;     // the references in the entries
  long links = 0;          // of them, those that name verses of the 66 books
};

// The entry's words without markup, single-spaced, a paragraph a line (its divisions, titles and
// lines of verse each beginning one), in UTF-8.
std::string CommentaryText(const std::string& raw);

// Writes the commentary into `file`, replacing it whole; a module found damaged leaves the file
// as it was. False with a message naming the module when nothing was written.
bool ImportCommentary(const CommentaryInfo& module, const std::string& file,
                      CommentaryReport& report, std::string& error);

}  // namespace importer
