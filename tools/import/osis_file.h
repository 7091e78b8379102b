// Scripture from an OSIS XML file.
#pragma once

#include <string>

#include "tools/import/source.h"

namespace importer {

// Reads the OSIS file at `path` and hands its books to `sink` as each one ends. Verses may be
// containers or milestones; a canonical title standing before a verse opens that verse. False
// with a message in `error` when the file cannot be read or is not OSIS, or when the sink stopped.
bool ReadOsisFile(const std::string& path, const BookSink& sink, std::string& error);

}  // namespace importer
