// The batch front end of the search engine: one search from the command line, with no window,
// the references printed one per line.
#pragma once

#include <string>
#include <vector>

namespace find {

inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kUsageError = 2;
// A book file that cannot be opened: the searcher's failure line, and this code.
inline constexpr int kBookMissing = 1;

// Runs `veradyne-find [-n VERSES] [-b CODES] [-d DATADIR] CRITERION` (arguments without the
// program name): the references go to output, one per line, a message about bad arguments to
// error. Returns the exit code; a book file that cannot be opened gives the searcher's failure
// line on the console.
int FindReferences(const std::vector<std::string>& arguments, std::string& output,
                   std::string& error);

}  // namespace find
