/*
 * Joins the one or two bytes of a keystroke into a Key.
 */
#include "tui/read_whole_key.h"

#include "platform/platform.h"

namespace tui {

Key ReadWholeKey() {
  Key key;
  key.code = platform::ReadKey();
  if (key.code == 0) {
    key.extended = true;
    key.code = platform::ReadKey();
  }
  return key;
}

}  // namespace tui
