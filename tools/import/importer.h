// The import: a source's books into one code page 437 text file per book in a data directory.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/import/code_page.h"
#include "tools/import/verse_text.h"

namespace importer {

struct ImportOptions {
  std::string source;     // an installed module's name, or the path of an OSIS file
  std::string directory;  // the data directory, created when missing
  bool ascii = false;     // letters beyond ASCII in their ASCII form
  bool strongs = false;   // each tagged word followed by its Strong's numbers ("<G0025>")
};

struct ImportReport {
  int books = 0;
  long verses = 0;
  long emptyVerses = 0;  // verses without text in the source, not written
  Conversion conversion;
  std::vector<std::string> passedOver;  // books of the source outside the 66
  MarkupCounts markup;                  // the elements of markup in the source's verses
  // What the side data keeps: spans of the words of Christ (one a verse they stand in), notes
  // and headings.
  long redSpans = 0;
  long notes = 0;
  long headings = 0;
};

// True when `source` names an OSIS file rather than a module: an existing file, or a name that
// ends in ".xml".
bool IsOsisFileName(const std::string& source);

// Imports the source. Each book is first written under a temporary name and all are renamed
// into place only when every book was written, so a failed or interrupted import leaves the
// directory as it was; what the verses carry beside their words (the words of Christ, the
// translators' words, the divine name, notes and headings) is then written beside them as side
// data (SIDE.DAT), replaced whole. `progress`, when given, gets a line that is rewritten book by
// book. False with a message in `error` when nothing was imported.
bool ImportScripture(const ImportOptions& options, ImportReport& report, std::string& error,
                     std::ostream* progress);

}  // namespace importer
