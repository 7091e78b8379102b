// A one-line field over a text longer than itself: up to 255 characters edited in a few cells,
// the view sliding along to keep the cursor in sight. Typing inserts (Ins switches to
// overwriting), Backspace and Del delete, Left, Right, Home and End move, Ctrl+Y empties it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/short_string.h"
#include "tui/read_whole_key.h"

namespace tui {

// How the editing of a scrolling field ended.
enum class FieldEnd : std::uint8_t { kEnter, kEsc, kKey };

// Edits text in `width` cells at (column, row) of the output rectangle, with the cursor at
// character `cursor` (from 0; kept through the call), until Enter, Esc (the text stays; the
// caller decides) or one of the extended keys in stopKeys (given back in `stoppedBy`). Pre:
// 1 <= width <= 80.
FieldEnd EditScrollingField(std::uint16_t column, std::uint16_t row, std::uint8_t width,
                            String255& text, std::size_t& cursor,
                            std::initializer_list<std::uint8_t> stopKeys, Key& stoppedBy);

}  // namespace tui
