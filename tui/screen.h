// The screen driver: writes cells straight into the text page inside a current output
// rectangle, keeps the write position, the attribute and whether the cursor follows.
#pragma once

#include <cstdint>
#include <string_view>

namespace tui {

struct ScreenDescriptor {
  std::uint16_t Columns;
  std::uint16_t Rows;
  std::uint16_t RectLeft;
  std::uint16_t RectTop;
  std::uint16_t RectRight;
  std::uint16_t RectBottom;
  std::uint16_t VideoSegment;
  std::uint8_t CursorBottomLine;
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
  std::uint8_t ActiveAdapter = 2;
  std::uint8_t CurrentAttr = 7;
  std::uint16_t WriteX = 1;
  std::uint16_t WriteY = 1;
  bool CursorFollow = true;
};

ScreenState& Screen();
// The descriptor of the active adapter.
ScreenDescriptor& ActiveDescriptor();

// Back to the state at program load, before ScreenStartup; tests call it between runs.
void ResetScreen();
void ScreenStartup();
void GotoCell(std::uint16_t x, std::uint16_t y);
void SetOutputRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2);
void SetColors(std::uint8_t fg, std::uint8_t bg);
void SetForeground(std::uint8_t fg);
void SetBackground(std::uint8_t bg);
std::uint8_t GetBackground();
void WriteChar(std::uint8_t ch);
void WriteText(std::string_view s);
void WriteRepeated(std::uint16_t count, std::uint8_t ch);
void FillRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint8_t ch);
void ClearScreen();
std::uint32_t SaveImageSize(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2);
// buffer: at least SaveImageSize bytes; holds Width, Height (16 bits each), then the cells.
void SaveRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2, void* buffer);
void RestoreRect(std::uint16_t x, std::uint16_t y, const void* buffer);
// Cell index in the page of (x, y) relative to the output rectangle; may lie outside the page.
std::int32_t CellAddress(std::uint16_t x, std::uint16_t y);
void PlaceCursor();

}  // namespace tui
