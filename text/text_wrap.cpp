/*
 * Cuts text into lines without copying it: the callback gets offsets into the text passed in.
 * Paragraphs are wrapped one at a time, their offsets shifted back to the whole text.
 */
#include "text/text_wrap.h"

#include <algorithm>

namespace text {

void WrapText(std::string_view text, int width,
              const std::function<void(std::size_t start, std::size_t length)>& line) {
  // The width must be 1 or more, as a cut word moves pos on by it.
  const auto columns = static_cast<std::size_t>(width);
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos == text.size()) break;
    std::size_t end = pos + columns;
    std::size_t next = end;
    if (end >= text.size()) {
      end = next = text.size();
    } else {
      // The search starts at end itself, so a word that exactly fills the width stays whole.
      std::size_t blank = end;
      while (blank > pos && text[blank] != ' ') --blank;
      if (blank > pos) end = next = blank;
    }
    line(pos, end - pos);
    pos = next;
  }
}

void WrapParagraphs(std::string_view text, int width,
                    const std::function<void(std::size_t start, std::size_t length)>& line) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (at != 0) line(at, 0);
    WrapText(text.substr(at, end - at), width,
             [&](std::size_t start, std::size_t length) { line(at + start, length); });
    at = end + 1;
  }
}

}  // namespace text
