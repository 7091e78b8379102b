// Near forms in ASCII of characters beyond it: letters by their base letters ("æ" as "ae",
// "é" as "e"), punctuation and symbols by their look ("—" as "-", "“" as "\"").
#pragma once

namespace platform {

// The ASCII form of a Latin letter with an accent or a ligature, or nullptr.
const char* AsciiLetterOf(char32_t ch);
// The ASCII form of a punctuation mark or symbol, or nullptr.
const char* AsciiSymbolOf(char32_t ch);

}  // namespace platform
