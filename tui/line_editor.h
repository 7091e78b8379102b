// The one-line field editor: insert and overwrite typing, cursor keys, deleting, Ctrl+Q Y.
#pragma once

#include <cstdint>

#include "base/short_string.h"

namespace tui {

// Edits text in the field at (column, row) of the output rectangle until Enter or Esc (which
// empties it); returns it trimmed. Pre: 1 <= width <= 254.
void EditField(std::uint16_t column, std::uint16_t row, std::uint8_t width, bool upperCase,
               String255& text);
// The same with an empty starting text.
void EditNewField(std::uint16_t column, std::uint16_t row, std::uint8_t width, bool upperCase,
                  String255& text);

}  // namespace tui
