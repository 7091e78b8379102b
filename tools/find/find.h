// The batch front end of the search engine: one search from the command line, with no window,
// the references printed one per line.
#pragma once

#include <string>
#include <vector>

namespace find {

inline constexpr int kFound = 0;
inline constexpr int kNothingFound = 1;
inline constexpr int kUsageError = 2;

// Runs `veradyne-find [-n VERSES] [-b CODES] [-d DATADIR] CRITERION` (arguments without the
// program name): the references go to output, one per line, a message about bad arguments to
// error. Returns the exit code; a book file that cannot be opened ends the program with the
// engine's failure line.
int FindReferences(const std::vector<std::string>& arguments, std::string& output,
                   std::string& error);

}  // namespace find
