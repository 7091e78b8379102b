// How a PC text attribute shows on a terminal without colours, or when the user asks for none
// (NO_COLOR): what the colours set apart stays apart. Light grey and red backgrounds (window
// titles, the current line of a list, the criterion's words in a passage, the notices flashed
// in place of a title) are reverse video; a bright colour there is bold, a dark one (the red of
// a notice) underlined. Bright text on black (the fields of the search dialogs) is underlined
// and bold. On the window backgrounds white text is bold, red text (the words of Christ in a
// passage) underlined and every other colour plain. The blink bit blinks.
#pragma once

#include <cstdint>

namespace platform {

struct MonochromeLook {
  bool reverse = false;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool operator==(const MonochromeLook&) const = default;
};

MonochromeLook MonochromeLookOf(std::uint8_t attr);

}  // namespace platform
