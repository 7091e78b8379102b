#include "platform/monochrome.h"

namespace platform {
namespace {

constexpr int kBlack = 0;
constexpr int kRed = 4;
constexpr int kLightGrey = 7;
constexpr int kWhite = 15;
constexpr int kBright = 8;

}  // namespace

MonochromeLook MonochromeLookOf(std::uint8_t attr) {
  const int foreground = attr & 0x0F;
  const int background = attr >> 4 & 0x07;
  const bool bright = (foreground & kBright) != 0;
  MonochromeLook look;
  look.blink = (attr & 0x80) != 0;
  if (background == kLightGrey || background == kRed) {
    // Black on them is the blank column of a shadow, which stays blank.
    look.reverse = foreground != kBlack;
    look.bold = bright;
    look.underline = foreground != kBlack && !bright;
  } else if (background == kBlack) {
    look.bold = bright;
    look.underline = bright;
  } else {
    look.bold = foreground == kWhite;
    // Red on a window's background (the words of Christ in a passage) is underlined.
    look.underline = (foreground & ~kBright) == kRed;
  }
  return look;
}

}  // namespace platform
