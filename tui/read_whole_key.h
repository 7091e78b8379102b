// Reading one keystroke whole, an extended key with its scan code.
#pragma once

#include <cstdint>

namespace tui {

// One keystroke: an ordinary code from 1 to 255, or an extended key's scan code.
struct Key {
  std::uint8_t code = 0;
  bool extended = false;
};

// Reads one keystroke; an extended key is taken whole (its 0 and its scan code), so that
// nothing of it is left for the next reader of the keyboard.
Key ReadWholeKey();

}  // namespace tui
