// Reading keys for the results screens.
#pragma once

#include <cstdint>

namespace results {

// One keystroke; an extended key is taken whole (its 0 and its scan code).
struct Key {
  std::uint8_t code = 0;
  bool extended = false;
};

Key ReadWholeKey();

}  // namespace results
