#include "platform/devices.h"

#include "platform/ascii.h"
#include "platform/places.h"
#include "platform/platform.h"

namespace platform {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

}  // namespace

Device DeviceNamed(std::string_view dosName) {
  if (dosName.empty() || IsSeparator(dosName.back())) return Device::kNone;
  std::size_t start = dosName.size();
  while (start > 0 && !IsSeparator(dosName[start - 1]) && dosName[start - 1] != ':') --start;
  std::string_view base = dosName.substr(start);
  base = base.substr(0, base.find('.'));
  if (SameIgnoringCase(base, "PRN") || SameIgnoringCase(base, "LPT1")) return Device::kPrinter;
  if (SameIgnoringCase(base, "NUL")) return Device::kNull;
  return Device::kNone;
}

// Named like the configuration file: ".PRN" replaces an extension of a dot and three
// characters, and is appended to a name without one ("prog.1.2" gives "prog.1.2.PRN"). Kept
// where the settings are, with the user's state in place of their configuration.
std::string PrinterSpoolNameFor(std::string path) {
  if (path.empty()) return path;
  const std::size_t n = path.size();
  const bool extension =
      n >= 4 && path[n - 4] == '.' && path.find_first_of("./\\", n - 3) == std::string::npos;
  if (extension) path.resize(n - 4);
  return path + ".PRN";
}

std::string PrinterSpoolPath() {
  const std::string beside = PrinterSpoolNameFor(ExecutablePath());
  return beside.empty() ? beside : OwnFilePath(beside, UserStateDirectory());
}

}  // namespace platform
