// A one-line field over a text longer than itself: up to 255 characters edited in a few cells,
// the view sliding along to keep the cursor in sight. Its keys are the line editor's: typing
// overwrites (Ins switches to inserting, a thin cursor), Backspace and Del delete, Ctrl+Q Y cuts
// the text at the cursor, Left, Right, Home and End move, Up and PgUp two and three characters
// right, Down and PgDn left. Control codes type nothing: a criterion has no use for them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/short_string.h"
#include "tui/read_whole_key.h"

namespace tui {

// How the editing of a scrolling field ended.
enum class FieldEnd : std::uint8_t { kEnter, kEsc, kKey };

// Where the cursor stands (a character index from 0) and whether typing inserts: the caller
// keeps it between the calls of one dialog, and starts it as overwriting.
struct FieldPlace {
  std::size_t cursor = 0;
  bool insertMode = false;
};

// Edits text in `width` cells at (column, row) of the output rectangle, from `place` (kept
// through the call), until Enter (also Ctrl+Q Enter), Esc (the text stays; the caller decides)
// or one of the extended keys in stopKeys (given back in `stoppedBy`). The cursor's shape is
// the mode's while editing and as found afterwards. Pre: 1 <= width <= 80.
FieldEnd EditScrollingField(std::uint16_t column, std::uint16_t row, std::uint8_t width,
                            String255& text, FieldPlace& place,
                            std::initializer_list<std::uint8_t> stopKeys, Key& stoppedBy);

}  // namespace tui
