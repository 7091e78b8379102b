// The DOS devices a file name may stand for: the printer (PRN, LPT1), which appends to a spool
// file, and NUL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class Device : std::uint8_t { kNone, kPrinter, kNull };

// The device a DOS name stands for, known by the base name of its last component with or
// without an extension ("prn", "C:\\NUL.TXT"); kNone for any other name.
Device DeviceNamed(std::string_view dosName);

// The printer spool beside the program at `executablePath`: that path with ".PRN" in place of
// a four-character extension, or appended when its file name has none.
std::string PrinterSpoolNameFor(std::string executablePath);
// The printer spool: beside the program, or, for an installed program or one whose directory
// the user may not write, the same name in the user's state directory.
std::string PrinterSpoolPath();

}  // namespace platform
