/*
 * Empties a verse window by zeroing its counts and lines together.
 */
#include "search/verse_window.h"

#include <cstring>

namespace search {

void ClearWindow(VerseWindow& window) {
  std::memset(static_cast<void*>(&window), 0, sizeof(VerseWindow));
}

}  // namespace search
