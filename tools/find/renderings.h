// --renderings: the English words a Strong's number tags in a translation, with their counts.
#pragma once

#include <string>

#include "text/library.h"
#include "tools/find/output_stream.h"

namespace find {

// Each word tagged with the number ("G4100", "g4100", "<G4100>") in the library's books, in
// small letters without the marks around it, a tab and how often, the most frequent first.
// 0 when it printed any, 1 for none, 2 for a number that is no Strong's number (said on error).
int WriteRenderings(const std::string& number, const text::Library& library, OutputStream& out,
                    OutputStream& error);

}  // namespace find
