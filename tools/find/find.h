// The batch front end of the search engine: one search from the command line, with no window,
// the references printed one per line.
#pragma once

#include <string>
#include <vector>

#include "tools/find/output_stream.h"

namespace find {

inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;
// Any error: bad arguments, an invalid criterion, a book file that cannot be read.
inline constexpr int kError = 2;

// Runs `veradyne-find [-n VERSES] [-b CODES] [-d DATADIR] CRITERION` (arguments without the
// program name, options as getopt_long takes them): the references go to output, one per line,
// every message to error, both written as they are made and flushed before the return. Returns
// the exit code, as grep's: found, nothing found, or an error (output that cannot be written
// included).
int FindReferences(const std::vector<std::string>& arguments, OutputStream& output,
                   OutputStream& error);

}  // namespace find
