// The screen driver: writes cells straight into the text page inside a current output
// rectangle, keeps the write position, the attribute and whether the cursor follows.
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/colours.h"

namespace tui {

// The geometry of one display adapter and the current output rectangle on it.
struct ScreenDescriptor {
  std::uint16_t Columns;          // cells per row: the row stride and the width that wraps
  std::uint16_t Rows;             // screen rows
  std::uint16_t RectLeft;         // screen column of the output rectangle's top-left cell
  std::uint16_t RectTop;          // screen row of that cell
  std::uint16_t RectRight;        // recorded only: nothing is clipped to it
  std::uint16_t RectBottom;       // recorded only, like RectRight
  std::uint16_t VideoSegment;     // paragraph address of the adapter's text page
  std::uint8_t CursorBottomLine;  // bottom scan line of the line editor's cursor shapes
};

// The head of a SaveImage: Width and Height, then Width x Height cells row by row, each cell
// as in the page; an image of a rectangle takes Width x Height x 2 + 4 bytes.
struct SaveImage {
  std::uint16_t Width;
  std::uint16_t Height;
};
static_assert(sizeof(SaveImage) == 4);

// Driver state; descriptors[0] is the monochrome record (index 1), descriptors[1] the colour one.
struct ScreenState {
  ScreenDescriptor descriptors[2];
  std::uint8_t ActiveAdapter = 2;  // 1 monochrome, 2 colour
  std::uint8_t CurrentAttr = 7;    // the attribute of every cell written
  std::uint16_t WriteX = 1;        // write column, relative to the output rectangle
  std::uint16_t WriteY = 1;        // write row, relative to the output rectangle
  bool CursorFollow = true;        // the hardware cursor follows the write position
};

// The driver state, to read; only the driver's operations change it.
const ScreenState& Screen();
// The descriptor of the active adapter.
const ScreenDescriptor& ActiveDescriptor();

// Back to the state at program load, before ScreenStartup; tests call it between runs.
void ResetScreen();
// Prepares the driver state and chooses the adapter; neither clears nor moves the cursor.
void ScreenStartup();
// Sets the write position, relative to the output rectangle; no bound applies.
void GotoCell(std::uint16_t x, std::uint16_t y);
// Makes the screen rectangle the output rectangle and the write position its (1, 1).
void SetOutputRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2);
// Turns cursor following on or off; returns whether it was on.
bool SetCursorFollow(bool on);
// The attribute of every cell written from now on: foreground (128 added blinks), background.
void SetColors(std::uint8_t fg, std::uint8_t bg);
// The same with the colours of a role.
void SetColors(Role role);
// Sets the whole attribute byte at once, as the half-block shadow composes it.
void SetAttribute(std::uint8_t attr);
// Replaces the foreground; never turns the blink bit off.
void SetForeground(std::uint8_t fg);
// Replaces the background; 8 to 15 set the blink bit, 0 to 7 clear it.
void SetBackground(std::uint8_t bg);
// The background bits of the attribute, left in place (not shifted down).
std::uint8_t GetBackground();
// Writes one cell at the write position and advances it.
void WriteChar(std::uint8_t ch);
// Writes the text from the write position, unclipped, and advances past it.
void WriteText(std::string_view s);
// Writes count cells of ch from the write position and advances past them.
void WriteRepeated(std::uint16_t count, std::uint8_t ch);
// Fills the rectangle (relative to the output rectangle); the position and cursor stay.
void FillRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint8_t ch);
// Blanks the whole page in the current attribute and moves the position to (1, 1).
void ClearScreen();
// Bytes that a SaveImage of the rectangle takes: width x height x 2 + 4.
std::uint32_t SaveImageSize(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2);
// Copies the rectangle into buffer as a SaveImage. Pre: buffer holds SaveImageSize bytes.
void SaveRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, void* buffer);
// Copies a SaveImage back with its top-left cell at (x, y); the size comes from the image.
void RestoreRect(std::uint16_t x, std::uint16_t y, const void* buffer);
// Cell index in the page of (x, y) relative to the output rectangle; may lie outside the page.
std::int32_t CellAddress(std::uint16_t x, std::uint16_t y);
// Moves the hardware cursor to the write position.
void PlaceCursor();

}  // namespace tui
