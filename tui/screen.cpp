/*
 * Writes characters and colours straight into the cells of the text page. Positions are 1-based
 * and relative to the active output rectangle; they are turned into a linear cell index, clipped
 * to the page and then stored or copied. One shared state holds the write position, the current
 * attribute, the cursor switch and a descriptor for each adapter. Writing text moves the write
 * position on, and the hardware cursor with it while following is on, whereas filling, saving and
 * restoring rectangles leave it alone. Colours must be set before the writes they are meant for.
 */
#include "tui/screen.h"

#include <algorithm>
#include <cstring>

#include "base/short_string.h"
#include "platform/platform.h"

namespace tui {
namespace {

constexpr std::uint16_t kMonoPort = 0x3B4;

constexpr ScreenDescriptor kMonochrome = {80, 25, 1, 1, 80, 25, 0xB000, 16};
constexpr ScreenDescriptor kColour = {80, 25, 1, 1, 80, 25, 0xB800, 16};

// The descriptors hold their values from load on, so that no write can divide by a zero width.
ScreenState LoadState() {
  ScreenState state;
  state.descriptors[0] = kMonochrome;
  state.descriptors[1] = kColour;
  return state;
}

ScreenState gScreen = LoadState();

ScreenDescriptor& Active() {
  // Adapter 1 is the monochrome one in slot 0; every other value selects the colour slot.
  return gScreen.descriptors[gScreen.ActiveAdapter == 1 ? 0 : 1];
}

std::uint16_t Cell(std::uint8_t ch) {
  // The character is the low byte and the attribute the high one: 'A' (0x41) with attribute 0x1F
  // gives 0x1F41.
  return static_cast<std::uint16_t>(ch | (gScreen.CurrentAttr << 8));
}

// Clips the run of count cells from cell index start to the page: the first cell inside it
// (first), how many lie inside (n) and how many were cut off in front (skip).
struct Run {
  std::int32_t first = 0;
  std::int32_t n = 0;
  std::int32_t skip = 0;
};

Run Clip(std::int32_t start, std::int32_t count) {
  Run run;
  // The sum is taken in 64 bits so that a large start and count cannot overflow. A run of 10 from
  // -3 gives skip 3, first 0 and n 7.
  const std::int64_t end = std::min<std::int64_t>(std::int64_t{start} + count, platform::kCells);
  run.skip = start < 0 ? -start : 0;
  run.first = start + run.skip;
  if (end > run.first) {
    run.n = static_cast<std::int32_t>(end - run.first);
  } else {
    // With nothing inside, first goes back to 0 so that the pointers callers form from it stay
    // within the page.
    run.first = 0;
    run.skip = 0;
  }
  return run;
}

void FillRun(std::int32_t start, std::int32_t count, std::uint16_t cell) {
  const Run run = Clip(start, count);
  std::fill_n(platform::TextPage() + run.first, run.n, cell);
}

// Advances the write position by count cells, wrapping at the screen width.
void Advance(std::uint32_t count) {
  const std::uint32_t columns = ActiveDescriptor().Columns;
  std::uint32_t x = gScreen.WriteX + count;
  std::uint32_t y = gScreen.WriteY;
  // Column 80 of 80 is still on the line. From column 78, 5 characters give 83, which becomes
  // column 3 one row down.
  if (x > columns) {
    y += (x - 1) / columns;
    x = ((x - 1) % columns) + 1;
  }
  gScreen.WriteX = static_cast<std::uint16_t>(x);
  gScreen.WriteY = static_cast<std::uint16_t>(y);
  if (gScreen.CursorFollow) PlaceCursor();
}

std::int32_t Extent(std::uint16_t first, std::uint16_t last) {
  // Both ends count, so 5 to 9 is 5 cells; a reversed pair gives 0 and the loops over it do
  // nothing.
  const std::int32_t n = static_cast<std::int32_t>(last) - first + 1;
  return n > 0 ? n : 0;
}

}  // namespace

const ScreenState& Screen() {
  return gScreen;
}

const ScreenDescriptor& ActiveDescriptor() {
  return Active();
}

void ResetScreen() {
  gScreen = LoadState();
}

void ScreenStartup() {
  gScreen.CurrentAttr = 7;
  gScreen.WriteX = 1;
  gScreen.WriteY = 1;
  gScreen.CursorFollow = true;
  gScreen.descriptors[0] = kMonochrome;
  gScreen.descriptors[1] = kColour;
  // The adapter is told from the port of its CRT controller. Everything that asks for the active
  // descriptor depends on this choice.
  gScreen.ActiveAdapter = platform::CrtControllerPort() == kMonoPort ? 1 : 2;
}

void GotoCell(std::uint16_t x, std::uint16_t y) {
  gScreen.WriteX = x;
  gScreen.WriteY = y;
  if (gScreen.CursorFollow) PlaceCursor();
}

void SetOutputRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2) {
  ScreenDescriptor& d = Active();
  d.RectLeft = x1;
  d.RectTop = y1;
  d.RectRight = x2;
  d.RectBottom = y2;
  // Comes after the new edges are stored, because the cursor's place is worked out from them.
  GotoCell(1, 1);
}

bool SetCursorFollow(bool on) {
  const bool was = gScreen.CursorFollow;
  gScreen.CursorFollow = on;
  return was;
}

void SetColors(std::uint8_t fg, std::uint8_t bg) {
  // The mask 0x8F keeps the blink bit and the four colour bits of fg; bg goes into the upper half.
  // Yellow 14 on blue 1 gives 0x1E, and blinking red 132 on light grey 7 gives 0xF4.
  gScreen.CurrentAttr = static_cast<std::uint8_t>((fg & 0x8F) | ((bg * 16) & 0xFF));
}

void SetColors(Role role) {
  const ColourPair colours = ColoursOf(role);
  SetColors(colours.fg, colours.bg);
}

void SetAttribute(std::uint8_t attr) {
  gScreen.CurrentAttr = attr;
}

void SetForeground(std::uint8_t fg) {
  gScreen.CurrentAttr = static_cast<std::uint8_t>((gScreen.CurrentAttr & 0xF0) | (fg & 0x8F));
}

void SetBackground(std::uint8_t bg) {
  gScreen.CurrentAttr =
      static_cast<std::uint8_t>((gScreen.CurrentAttr & 0x0F) | ((bg * 16) & 0xFF));
}

std::uint8_t GetBackground() {
  // The colour stays in its place in the attribute, without the blink bit: blue comes back as
  // 0x10, not 1.
  return static_cast<std::uint8_t>(gScreen.CurrentAttr & 0x70);
}

void WriteChar(std::uint8_t ch) {
  FillRun(CellAddress(gScreen.WriteX, gScreen.WriteY), 1, Cell(ch));
  Advance(1);
}

void WriteText(std::string_view s) {
  // The text is copied first, as a text of at most 255 characters.
  const String255 copy(s);
  const Run run =
      Clip(CellAddress(gScreen.WriteX, gScreen.WriteY), static_cast<std::int32_t>(copy.size()));
  std::uint16_t* page = platform::TextPage() + run.first;
  for (std::int32_t i = 0; i < run.n; ++i) {
    // When the front of the text is cut off, skip makes the first visible cell take its own
    // character and not the first of the text.
    page[i] = Cell(static_cast<std::uint8_t>(copy.text[run.skip + i]));
  }
  // Moves by the full length, including characters that were clipped, so later writes land where
  // they would have anyway.
  Advance(static_cast<std::uint32_t>(copy.size()));
}

void WriteRepeated(std::uint16_t count, std::uint8_t ch) {
  FillRun(CellAddress(gScreen.WriteX, gScreen.WriteY), count, Cell(ch));
  Advance(count);
}

void FillRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              std::uint8_t ch) {
  const std::int32_t width = Extent(x1, x2);
  const std::int32_t height = Extent(y1, y2);
  const std::int32_t columns = ActiveDescriptor().Columns;
  const std::uint16_t cell = Cell(ch);
  std::int32_t row = CellAddress(x1, y1);
  // One row down is a whole page width further in the linear index, whatever the width of the
  // rectangle.
  for (std::int32_t r = 0; r < height; ++r, row += columns) FillRun(row, width, cell);
}

void ClearScreen() {
  const ScreenDescriptor& d = ActiveDescriptor();
  const std::int32_t cells = static_cast<std::int32_t>(d.Columns) * d.Rows;
  // Starts at cell 0 of the page, not of the output rectangle, and uses the current colours; the
  // write position then goes to the rectangle's corner.
  FillRun(0, cells, Cell(' '));
  GotoCell(1, 1);
}

std::uint32_t SaveImageSize(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2,
                            std::uint16_t y2) {
  // Two bytes for each cell and 4 for the width and height in front: 10 by 5 cells need 104 bytes.
  return static_cast<std::uint32_t>(Extent(x1, x2) * Extent(y1, y2) * 2 + 4);
}

void SaveRect(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
              void* buffer) {
  // The buffer must hold SaveImageSize bytes for the same corners. The size is stored with the
  // cells, so restoring needs only a corner.
  const SaveImage head = {static_cast<std::uint16_t>(Extent(x1, x2)),
                          static_cast<std::uint16_t>(Extent(y1, y2))};
  const std::int32_t width = head.Width;
  const std::int32_t height = head.Height;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  std::memcpy(bytes, &head, sizeof head);
  const std::int32_t columns = ActiveDescriptor().Columns;
  std::uint8_t* out = bytes + sizeof head;
  std::int32_t row = CellAddress(x1, y1);
  for (std::int32_t r = 0; r < height; ++r, row += columns, out += width * 2) {
    // Cells off the page are saved as zero.
    std::memset(out, 0, static_cast<std::size_t>(width) * 2);
    const Run run = Clip(row, width);
    // Skipped cells keep their room in the buffer, so each saved row has the full width and the
    // columns stay aligned.
    std::memcpy(out + run.skip * 2, platform::TextPage() + run.first,
                static_cast<std::size_t>(run.n) * 2);
  }
}

void RestoreRect(std::uint16_t x, std::uint16_t y, const void* buffer) {
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  SaveImage head;
  // Copied out rather than read through a cast pointer, so the buffer needs no particular
  // alignment.
  std::memcpy(&head, bytes, sizeof head);
  const std::int32_t width = head.Width;
  const std::int32_t height = head.Height;
  const std::int32_t columns = ActiveDescriptor().Columns;
  const std::uint8_t* in = bytes + sizeof head;
  std::int32_t row = CellAddress(x, y);
  for (std::int32_t r = 0; r < height; ++r, row += columns, in += width * 2) {
    // Clipped anew, since the image may go back at another place than it came from; cells that
    // fall off the page are passed over.
    const Run run = Clip(row, width);
    std::memcpy(platform::TextPage() + run.first, in + run.skip * 2,
                static_cast<std::size_t>(run.n) * 2);
  }
}

std::int32_t CellAddress(std::uint16_t x, std::uint16_t y) {
  const ScreenDescriptor& d = ActiveDescriptor();
  const std::int32_t column = static_cast<std::int32_t>(d.RectLeft) + x - 1;
  const std::int32_t row = static_cast<std::int32_t>(d.RectTop) + y - 1;
  // With the rectangle's corner at column 10, row 5 of an 80-column page, position (1, 1) is 4 *
  // 80 + 9 = 329. The result may lie off the page, even below 0, so it goes through Clip before
  // any access.
  return (row - 1) * d.Columns + (column - 1);
}

void PlaceCursor() {
  const ScreenDescriptor& d = ActiveDescriptor();
  // The hardware cursor takes 1-based page positions, so the rectangle's corner is added and 1
  // taken off.
  platform::SetHardwareCursor(d.RectLeft + gScreen.WriteX - 1, d.RectTop + gScreen.WriteY - 1);
}

}  // namespace tui
