#include "text/text_wrap.h"

namespace text {

void WrapText(std::string_view text, int width,
              const std::function<void(std::size_t start, std::size_t length)>& line) {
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
      std::size_t blank = end;
      while (blank > pos && text[blank] != ' ') --blank;
      if (blank > pos) end = next = blank;
    }
    line(pos, end - pos);
    pos = next;
  }
}

}  // namespace text
