// Text broken into lines of a width, as the text windows and the finder show it.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace text {

// Breaks text into lines of at most width characters at blanks (a longer word is cut), each
// handed to line as its start and length.
void WrapText(std::string_view text, int width,
              const std::function<void(std::size_t start, std::size_t length)>& line);

// The same for each paragraph of text (its lines, '\n' between), an empty line (length 0)
// between paragraphs.
void WrapParagraphs(std::string_view text, int width,
                    const std::function<void(std::size_t start, std::size_t length)>& line);

}  // namespace text
