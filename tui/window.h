// Framed, shadowed, titled windows over saved backgrounds; their frame and shadow styles and the
// style record a dialog opens its window with.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/short_string.h"
#include "tui/colours.h"

namespace tui {

// The ring drawn round a window; any other number draws none.
enum class FrameStyle : std::uint8_t { Double = 0, Single = 1, Blank = 2 };

// The shadow right of and below a window: light, medium or dark shade characters, the
// half-block shadow, or none.
enum class ShadowStyle : std::uint8_t { Light = 0, Medium = 1, Dark = 2, HalfBlock = 3, None = 4 };

// A window's screen rectangle, frame included.
struct Rect {
  std::uint16_t x1;
  std::uint16_t y1;
  std::uint16_t x2;
  std::uint16_t y2;
};

// A window's colours: a role's, or a foreground and background by number.
struct WindowColours {
  constexpr WindowColours(Role role) : pair(ColoursOf(role)) {}
  constexpr WindowColours(std::uint8_t fg, std::uint8_t bg) : pair{fg, bg} {}
  ColourPair pair;
};

// How a window looks: its colours, its frame and its shadow.
struct WindowStyle {
  WindowColours text;        // frame and interior
  WindowColours shadow;      // the shadow's colours
  Role title = Role::Title;  // the title row
  FrameStyle frame = FrameStyle::Blank;
  ShadowStyle shadowStyle = ShadowStyle::HalfBlock;
};

// A framed, shadowed window over a saved background; the dialog that opens it owns it.
struct Window {
  std::uint8_t AdapterIndex = 0;      // the adapter at opening; its screen size deactivates
  std::uint8_t Frame = 0;             // as FrameStyle numbers it
  std::uint8_t Shadow = 0;            // as ShadowStyle numbers it
  std::uint8_t ShadowWidth = 0;       // columns right of X2 that the shadow covers
  std::uint8_t ShadowDepth = 0;       // rows below Y2 that the shadow covers
  std::uint8_t TextColor = 0;         // foreground of frame and interior
  std::uint8_t TextBackground = 0;    // background of frame and interior
  std::uint8_t ShadowColor = 0;       // foreground of the shade characters
  std::uint8_t ShadowBackground = 0;  // background of the shadow
  std::uint8_t TitleColor = 0;        // foreground of the title row
  std::uint8_t TitleBackground = 0;   // background of the title row
  std::uint16_t SaveSize = 0;         // bytes of each save buffer, room for the widest shadow
  std::uint16_t X1 = 0;               // screen column of the top-left cell, frame included
  std::uint16_t Y1 = 0;               // screen row of that cell
  std::uint16_t X2 = 0;               // screen column of the bottom-right cell
  std::uint16_t Y2 = 0;               // screen row of that cell
  String255 Title;                    // the title as drawn, padded; empty for none
  std::uint8_t* Saved = nullptr;      // in the run-time heap: what lies beneath, or when
                                      // hidden the window's own image
};

// Back to the state at program load for the whole kit: screen driver and cursor stack.
void ResetKit();
// Saves the screen beneath and draws frame, interior and shadow; the title row stays blank.
// False, with nothing drawn, when the run-time heap has no room for the save buffer: the
// program then ends with "Out of memory." (the shell does that).
[[nodiscard]] bool OpenWindow(const Rect& rect, const WindowStyle& style, Window& w);
// Sets and draws the title row: text padded to the interior width under the justification.
void SetWindowTitle(std::string_view text, std::uint8_t justification, std::uint8_t color,
                    std::uint8_t background, Window& w);
// The same centred, in the colours of a role.
void SetWindowTitle(std::string_view text, Role role, Window& w);
// Makes the window the output rectangle: writing relative to its top-left frame corner.
void ActivateWindow(const Window& w);
// Makes the whole screen the output rectangle again.
void DeactivateWindow(const Window& w);
// Takes the window off the screen, keeping its image for ShowWindow. False, with nothing
// changed, when the heap has no room for the image.
[[nodiscard]] bool HideWindow(Window& w);
// Puts a hidden window back over the current screen, its shadow composed anew. False, with
// nothing changed, when the heap has no room to save what lies beneath.
[[nodiscard]] bool ShowWindow(Window& w);
// Puts back what the window covered and releases its buffer; a window not open is left alone.
void CloseWindow(Window& w);
// Draws a frame ring in the current attribute; the hardware cursor stays where it was.
void DrawFrame(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
               std::uint8_t style);
// Draws the shadow of the rectangle in the current attribute.
void DrawShadow(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                std::uint8_t style);
// Draws the title row: the title in its colours, or blanks in the interior's colours.
void DrawTitle(Window& w);

}  // namespace tui
