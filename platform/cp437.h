// Code page 437, the character set of the text page, the scripture files and the settings.
#pragma once

#include <cstdint>

namespace platform {

// The glyph a code shows on the screen: 0 is a blank, 1 to 31 and 127 their graphic forms.
char32_t Cp437ToUnicode(std::uint8_t code);
// The code that shows `ch`, or -1 when code page 437 has no such glyph. Control characters have
// none, so typed or imported text never turns into codes 1 to 31 by accident.
int UnicodeToCp437(char32_t ch);
// The code of a typed character: as UnicodeToCp437, and a capital letter code page 437 lacks
// (Á, Í, Ó, Ú, Ÿ, ...) as its small letter there, which searches find without regard to case.
int TypedToCp437(char32_t ch);

}  // namespace platform
