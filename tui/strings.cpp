/*
 * Pads titles to a width, saves and restores hardware cursor positions, and sets the cursor shape.
 * A cursor stack has no counter: its newest entry is kept at index 4 and the others shift to make
 * or fill room. The global calls share one stack that lasts until ResetStrings zeroes it.
 */
#include "tui/strings.h"

#include <cstring>

#include "platform/platform.h"

namespace tui {
namespace {

struct StringsState {
  CursorStack global;
};

StringsState gStrings;

constexpr int kTop = 4;

// Puts one space in front of a text shorter than the capacity.
void PutInFront(String255& text) {
  // The regions overlap, hence memmove; the caller makes sure there is room for one more
  // character.
  std::memmove(text.text + 1, text.text, text.length);
  text.text[0] = ' ';
  ++text.length;
}

}  // namespace

// A justification other than the three named ones copies the text without padding.
void PadText(std::string_view source, String255& destination, std::uint8_t width,
             std::uint8_t justification) {
  // Built aside first: source may be a view of destination.
  String255 text(source);
  // The int keeps comparisons signed: at width 0 the centring bound is -1 and nothing is added.
  const auto length = [&text] { return static_cast<int>(text.length); };
  if (justification == JustifyLeft) {
    while (length() < width) text.Append(" ");
  }
  if (justification == JustifyCentre) {
    // Stopping one short leaves an odd space to the next loop: "abc" in 8 grows to 5 and 7, then
    // gets one more in front.
    while (length() < width - 1) {
      PutInFront(text);
      text.Append(" ");
    }
  }
  if (justification == JustifyCentre || justification == JustifyRight) {
    while (length() < width) PutInFront(text);
  }
  destination = text;
}

void PushCursor(CursorStack& stack) {
  for (int i = 0; i < kTop; ++i) {
    stack.column[i] = stack.column[i + 1];
    stack.row[i] = stack.row[i + 1];
  }
  int column = 0;
  int row = 0;
  platform::GetHardwareCursor(column, row);
  stack.column[kTop] = static_cast<std::uint8_t>(column);
  stack.row[kTop] = static_cast<std::uint8_t>(row);
}

void PopCursor(CursorStack& stack) {
  const int column = stack.column[kTop];
  const int row = stack.row[kTop];
  // An entry never pushed holds (0, 0), which is off the screen: the cursor stays.
  if (column >= 1 && column <= platform::kColumns && row >= 1 && row <= platform::kRows) {
    platform::SetHardwareCursor(column, row);
  }
  // Index 0 is not cleared, so the oldest entry is copied upwards and further pops keep returning
  // it.
  for (int i = kTop; i > 0; --i) {
    stack.column[i] = stack.column[i - 1];
    stack.row[i] = stack.row[i - 1];
  }
}

void PushCursorGlobal() {
  PushCursor(gStrings.global);
}

void PopCursorGlobal() {
  PopCursor(gStrings.global);
}

void GetCursorShape(std::uint16_t& shape) {
  shape = platform::GetCursorShape();
}

void SetCursorShape(std::uint16_t shape) {
  platform::SetCursorShape(shape);
}

void SetCursorLines(std::uint8_t startLine, std::uint8_t endLine) {
  SetCursorShape(static_cast<std::uint16_t>(startLine << 8 | endLine));
}

void ResetStrings() {
  gStrings = StringsState{};
}

}  // namespace tui
