#include "tools/screens/svg_page.h"

#include <cstdio>
#include <string_view>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace screens {
namespace {

constexpr int kCellWidth = 10;
constexpr int kCellHeight = 20;
constexpr int kLine = 2;  // stroke of a frame line
constexpr int kGap = 3;   // from the middle of a cell to each line of a double line

// The PC's text palette.
constexpr const char* kPalette[16] = {
    "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
    "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF",
};

// A frame character by its four arms: 0 none, 1 single, 2 double.
struct Arms {
  char32_t glyph;
  std::uint8_t left, right, up, down;
};

constexpr Arms kBoxes[] = {
    {0x2500, 1, 1, 0, 0}, {0x2502, 0, 0, 1, 1}, {0x250C, 0, 1, 0, 1}, {0x2510, 1, 0, 0, 1},
    {0x2514, 0, 1, 1, 0}, {0x2518, 1, 0, 1, 0}, {0x251C, 0, 1, 1, 1}, {0x2524, 1, 0, 1, 1},
    {0x252C, 1, 1, 0, 1}, {0x2534, 1, 1, 1, 0}, {0x253C, 1, 1, 1, 1}, {0x2550, 2, 2, 0, 0},
    {0x2551, 0, 0, 2, 2}, {0x2552, 0, 2, 0, 1}, {0x2553, 0, 1, 0, 2}, {0x2554, 0, 2, 0, 2},
    {0x2555, 2, 0, 0, 1}, {0x2556, 1, 0, 0, 2}, {0x2557, 2, 0, 0, 2}, {0x2558, 0, 2, 1, 0},
    {0x2559, 0, 1, 2, 0}, {0x255A, 0, 2, 2, 0}, {0x255B, 2, 0, 1, 0}, {0x255C, 1, 0, 2, 0},
    {0x255D, 2, 0, 2, 0}, {0x255E, 0, 2, 1, 1}, {0x255F, 0, 1, 2, 2}, {0x2560, 0, 2, 2, 2},
    {0x2561, 2, 0, 1, 1}, {0x2562, 1, 0, 2, 2}, {0x2563, 2, 0, 2, 2}, {0x2564, 2, 2, 0, 1},
    {0x2565, 1, 1, 0, 2}, {0x2566, 2, 2, 0, 2}, {0x2567, 2, 2, 1, 0}, {0x2568, 1, 1, 2, 0},
    {0x2569, 2, 2, 2, 0}, {0x256A, 2, 2, 1, 1}, {0x256B, 1, 1, 2, 2}, {0x256C, 2, 2, 2, 2},
};

const Arms* BoxOf(char32_t glyph) {
  for (const Arms& box : kBoxes) {
    if (box.glyph == glyph) return &box;
  }
  return nullptr;
}

void Rect(std::string& out, int x, int y, int width, int height, const char* colour,
          double opacity = 1.0) {
  char element[160];
  if (opacity < 1.0) {
    std::snprintf(element, sizeof element,
                  "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\" "
                  "fill-opacity=\"%.2f\"/>\n",
                  x, y, width, height, colour, opacity);
  } else {
    std::snprintf(element, sizeof element,
                  "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y, width,
                  height, colour);
  }
  out += element;
}

// A horizontal line from x1 to x2 and a vertical one from y1 to y2, centred on y or x.
void HorizontalLine(std::string& out, int x1, int x2, int y, const char* colour) {
  Rect(out, x1, y - kLine / 2, x2 - x1, kLine, colour);
}
void VerticalLine(std::string& out, int y1, int y2, int x, const char* colour) {
  Rect(out, x - kLine / 2, y1, kLine, y2 - y1, colour);
}

// How far past the middle of the cell a line of an arm runs, toward the other side. A single
// arm runs to the farther line of a double arm across it. The line of a double arm on one side
// stops at an arm on that side, and runs to the far edge of an arm on the other side when there
// is none on its own (an outer corner).
int SingleReach(std::uint8_t across) {
  return across == 2 ? kGap : 0;
}
int DoubleReach(std::uint8_t ownSide, std::uint8_t otherSide) {
  if (ownSide != 0) return ownSide == 2 ? -kGap : 0;
  return otherSide == 2 ? kGap : 0;
}

// The arms of a frame character in the cell at (x, y), as lines that meet those of the
// neighbouring cells.
void DrawBox(std::string& out, const Arms& box, int x, int y, const char* colour) {
  const int cx = x + kCellWidth / 2;
  const int cy = y + kCellHeight / 2;
  const int right = x + kCellWidth;
  const int bottom = y + kCellHeight;
  const int half = kLine / 2;
  const std::uint8_t vertical = box.up > box.down ? box.up : box.down;
  const std::uint8_t horizontal = box.left > box.right ? box.left : box.right;
  if (box.left == 1) HorizontalLine(out, x, cx + SingleReach(vertical) + half, cy, colour);
  if (box.right == 1) HorizontalLine(out, cx - SingleReach(vertical) - half, right, cy, colour);
  if (box.up == 1) VerticalLine(out, y, cy + SingleReach(horizontal) + half, cx, colour);
  if (box.down == 1) VerticalLine(out, cy - SingleReach(horizontal) - half, bottom, cx, colour);
  const int top = cy - kGap;
  const int low = cy + kGap;
  if (box.left == 2) {
    HorizontalLine(out, x, cx + DoubleReach(box.up, box.down) + half, top, colour);
    HorizontalLine(out, x, cx + DoubleReach(box.down, box.up) + half, low, colour);
  }
  if (box.right == 2) {
    HorizontalLine(out, cx - DoubleReach(box.up, box.down) - half, right, top, colour);
    HorizontalLine(out, cx - DoubleReach(box.down, box.up) - half, right, low, colour);
  }
  const int leftLine = cx - kGap;
  const int rightLine = cx + kGap;
  if (box.up == 2) {
    VerticalLine(out, y, cy + DoubleReach(box.left, box.right) + half, leftLine, colour);
    VerticalLine(out, y, cy + DoubleReach(box.right, box.left) + half, rightLine, colour);
  }
  if (box.down == 2) {
    VerticalLine(out, cy - DoubleReach(box.left, box.right) - half, bottom, leftLine, colour);
    VerticalLine(out, cy - DoubleReach(box.right, box.left) - half, bottom, rightLine, colour);
  }
}

// Blocks and shades as rectangles; false for any other glyph.
bool DrawBlock(std::string& out, char32_t glyph, int x, int y, const char* colour) {
  switch (glyph) {
    case 0x2588:  // full block
      Rect(out, x, y, kCellWidth, kCellHeight, colour);
      return true;
    case 0x2580:  // upper half
      Rect(out, x, y, kCellWidth, kCellHeight / 2, colour);
      return true;
    case 0x2584:  // lower half
      Rect(out, x, y + kCellHeight / 2, kCellWidth, kCellHeight / 2, colour);
      return true;
    case 0x258C:  // left half
      Rect(out, x, y, kCellWidth / 2, kCellHeight, colour);
      return true;
    case 0x2590:  // right half
      Rect(out, x + kCellWidth / 2, y, kCellWidth / 2, kCellHeight, colour);
      return true;
    case 0x2591:
    case 0x2592:
    case 0x2593:  // light, medium and dark shade
      Rect(out, x, y, kCellWidth, kCellHeight, colour, 0.25 * (glyph - 0x2590));
      return true;
    case 0x25A0:  // small square
      Rect(out, x + 2, y + 6, kCellWidth - 4, kCellHeight - 12, colour);
      return true;
    default:
      return false;
  }
}

void AppendEscaped(std::string& out, char32_t glyph) {
  switch (glyph) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    default:
      break;
  }
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
    return;
  }
  char reference[16];
  std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(glyph));
  out += reference;
}

}  // namespace

std::string PageToSvg(const std::uint16_t* cells, Cursor cursor, int cursorColumn, int cursorRow) {
  const int width = platform::kColumns * kCellWidth;
  const int height = platform::kRows * kCellHeight;
  char head[400];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n"
                "<g font-family=\"DejaVu Sans Mono, Consolas, Menlo, monospace\" "
                "font-size=\"16\" text-anchor=\"middle\">\n",
                width, height, width, height);
  std::string backgrounds;
  std::string shapes;
  std::string text;
  for (int row = 0; row < platform::kRows; ++row) {
    const int y = row * kCellHeight;
    for (int column = 0; column < platform::kColumns;) {
      // A run of cells of one attribute: one background and one text element.
      const auto attr = static_cast<std::uint8_t>(cells[row * platform::kColumns + column] >> 8);
      int end = column;
      while (end < platform::kColumns && (cells[row * platform::kColumns + end] >> 8) == attr)
        ++end;
      const char* background = kPalette[attr >> 4 & 0x07];
      const char* foreground = kPalette[attr & 0x0F];
      Rect(backgrounds, column * kCellWidth, y, (end - column) * kCellWidth, kCellHeight,
           background);
      for (int c = column; c < end; ++c) {
        const char32_t glyph = platform::Cp437ToUnicode(
            static_cast<std::uint8_t>(cells[row * platform::kColumns + c] & 0xFF));
        const int x = c * kCellWidth;
        if (const Arms* box = BoxOf(glyph)) {
          DrawBox(shapes, *box, x, y, foreground);
        } else if (!DrawBlock(shapes, glyph, x, y, foreground) && glyph != ' ' && glyph != 0xA0) {
          // One element per letter, so that each keeps its cell whatever the font's advance.
          char element[80];
          std::snprintf(element, sizeof element, "<text x=\"%d\" y=\"%d\" fill=\"%s\">",
                        x + kCellWidth / 2, y + 15, foreground);
          text += element;
          AppendEscaped(text, glyph);
          text += "</text>\n";
        }
      }
      column = end;
    }
  }
  if (cursor != Cursor::kHidden && cursorColumn >= 1 && cursorColumn <= platform::kColumns &&
      cursorRow >= 1 && cursorRow <= platform::kRows) {
    const auto attr = static_cast<std::uint8_t>(
        cells[(cursorRow - 1) * platform::kColumns + cursorColumn - 1] >> 8);
    const int x = (cursorColumn - 1) * kCellWidth;
    const int y = (cursorRow - 1) * kCellHeight;
    if (cursor == Cursor::kBlock) {
      Rect(shapes, x, y, kCellWidth, kCellHeight, kPalette[attr & 0x0F], 0.75);
    } else {
      Rect(shapes, x, y + kCellHeight - 3, kCellWidth, 2, kPalette[attr & 0x0F]);
    }
  }
  return head + backgrounds + shapes + text + "</g>\n</svg>\n";
}

}  // namespace screens
