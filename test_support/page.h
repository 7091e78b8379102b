// One picture of the text page for the tests: the characters and attributes of the 80 x 25
// cells, the cursor and the virtual time, taken from a headless run or from the live page.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace test_support {

struct Page {
  std::array<std::uint16_t, platform::kCells> cells{};  // character | attribute << 8
  int cursorColumn = 0;
  int cursorRow = 0;
  std::uint64_t at = 0;  // virtual milliseconds when taken

  // The page as the backend last presented it.
  static Page Of(platform::HeadlessBackend& backend);
  // The page in memory as it is now; the kit's own tests draw without presenting.
  static Page OfTextPage();

  std::uint8_t Char(int column, int row) const;
  std::uint8_t Attr(int column, int row) const;
  // The 80 characters of row 1..25 as bytes, character 0 as a blank.
  std::string Row(int row) const;
  std::string Text(int column, int row, int length) const;
  // Every row as Row gives it, and every attribute, row by row.
  std::vector<std::string> Rows() const;
  std::vector<std::uint8_t> Attrs() const;
  // True when every cell of the run has the attribute.
  bool AllAttr(int column, int row, int length, std::uint8_t attr) const;
  // The rectangle's rows, each ended by a newline, the code page's glyphs in UTF-8, so that a
  // dialog compares with a raw multi-line literal of it as it shows.
  std::string Drawn(int x1, int y1, int x2, int y2) const;
  // The rectangle's rows as Drawn gives them, each begun by a newline and without the blanks at
  // its end, so that a whole dialog compares with a raw literal that opens with R"( and a
  // line break and carries no trailing spaces.
  std::string Picture(int x1, int y1, int x2, int y2) const;

  bool operator==(const Page& other) const = default;
};

// GTest shows a page that differs as it is drawn.
void PrintTo(const Page& page, std::ostream* out);

// The live page's cells, to read and to paint.
std::uint16_t& CellAt(int column, int row);
std::uint8_t CharAt(int column, int row);
std::uint8_t AttrAt(int column, int row);
// The characters of count cells of the live page from (column, row), as bytes.
std::string TextAt(int column, int row, int count);
// The live page's rectangle drawn, as Page::Drawn.
std::string Picture(int x1, int y1, int x2, int y2);
// Fills the live page with a pattern that differs from cell to cell in character and
// attribute, so that a misplaced copy shows.
void PaintPattern();

}  // namespace test_support
