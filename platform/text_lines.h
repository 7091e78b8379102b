// Text lines of an open file: read up to CR, CR LF or LF, with character 26 ending the text;
// written with CR LF.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace platform {

// Writes `line` followed by CR LF.
int WriteTextLine(File& file, std::string_view line);
// True when no more text can be read: physical end, or character 26 next.
bool AtEndOfText(File& file);
// Reads one text line into out (at most 255 characters kept; the rest of a longer line is
// passed over). Pre: !AtEndOfText(file).
int ReadTextLine(File& file, char* out, std::uint8_t& length);

}  // namespace platform
