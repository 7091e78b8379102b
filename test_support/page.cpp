/*
 * Packs the text page into 16-bit cells, character in the low byte and attribute in the high byte,
 * and reads it back as bytes, rows or UTF-8 drawings. A snapshot comes from the backend's
 * presented page or straight from memory, while the free functions work on the live page itself.
 * All cell access by column and row goes through one index function, so coordinates count from 1
 * throughout.
 */
#include "test_support/page.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace test_support {

namespace {

// Row by row and zero-based: (1, 1) gives 0, (1, 2) gives 80 and (80, 25) gives 1999. Nothing is
// range-checked here, so callers must stay on the page.
std::size_t CellIndex(int column, int row) {
  const int index = (row - 1) * platform::kColumns + (column - 1);
  return static_cast<std::size_t>(index);
}

}  // namespace

Page Page::Of(platform::HeadlessBackend& backend) {
  Page page;
  for (int row = 1; row <= platform::kRows; ++row) {
    for (int column = 1; column <= platform::kColumns; ++column) {
      page.cells[CellIndex(column, row)] = static_cast<std::uint16_t>(
          backend.CharAt(column, row) | backend.AttrAt(column, row) << 8);
    }
  }
  page.cursorColumn = backend.cursorColumn();
  page.cursorRow = backend.cursorRow();
  page.at = backend.NowMilliseconds();
  return page;
}

// Cursor and time stay 0, so comparing this with a page from Of also compares those zeros.
Page Page::OfTextPage() {
  Page page;
  std::copy_n(platform::TextPage(), platform::kCells, page.cells.begin());
  return page;
}

std::uint8_t Page::Char(int column, int row) const {
  return static_cast<std::uint8_t>(cells[CellIndex(column, row)] & 0xFF);
}

std::uint8_t Page::Attr(int column, int row) const {
  return static_cast<std::uint8_t>(cells[CellIndex(column, row)] >> 8);
}

std::string Page::Row(int row) const {
  std::string text(platform::kColumns, ' ');
  for (int column = 1; column <= platform::kColumns; ++column) {
    const std::uint8_t ch = Char(column, row);
    if (ch != 0) text[static_cast<std::size_t>(column - 1)] = static_cast<char>(ch);
  }
  return text;
}

// The run stops at the row's end: Text(78, row, 10) gives three characters.
std::string Page::Text(int column, int row, int length) const {
  return Row(row).substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length));
}

std::vector<std::string> Page::Rows() const {
  std::vector<std::string> rows;
  rows.reserve(platform::kRows);
  for (int row = 1; row <= platform::kRows; ++row) rows.push_back(Row(row));
  return rows;
}

std::vector<std::uint8_t> Page::Attrs() const {
  std::vector<std::uint8_t> attrs;
  attrs.reserve(platform::kCells);
  for (const std::uint16_t cell : cells) attrs.push_back(static_cast<std::uint8_t>(cell >> 8));
  return attrs;
}

bool Page::AllAttr(int column, int row, int length, std::uint8_t attr) const {
  for (int c = column; c < column + length; ++c) {
    if (Attr(c, row) != attr) return false;
  }
  return true;
}

std::string Page::Drawn(int x1, int y1, int x2, int y2) const {
  std::string out;
  for (int row = y1; row <= y2; ++row) {
    for (int column = x1; column <= x2; ++column) {
      platform::AppendUtf8(out, platform::Cp437ToUnicode(Char(column, row)));
    }
    out.push_back('\n');
  }
  return out;
}

std::string Page::Picture(int x1, int y1, int x2, int y2) const {
  std::string out;
  for (int row = y1; row <= y2; ++row) {
    std::string line = Drawn(x1, row, x2, row);
    line.pop_back();  // its newline
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased and just its leading newline remains.
    line.erase(line.find_last_not_of(' ') + 1);
    out += '\n' + line;
  }
  return out;
}

void PrintTo(const Page& page, std::ostream* out) {
  *out << "page at " << page.at << " ms, cursor (" << page.cursorColumn << ", " << page.cursorRow
       << "):\n"
       << page.Drawn(1, 1, platform::kColumns, platform::kRows);
}

std::uint16_t& CellAt(int column, int row) {
  return platform::TextPage()[CellIndex(column, row)];
}

std::uint8_t CharAt(int column, int row) {
  return static_cast<std::uint8_t>(CellAt(column, row) & 0xFF);
}

std::uint8_t AttrAt(int column, int row) {
  return static_cast<std::uint8_t>(CellAt(column, row) >> 8);
}

// Unlike Page::Row, this keeps character 0 as a zero byte.
std::string TextAt(int column, int row, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(CharAt(column + i, row)));
  return out;
}

// Goes through Drawn, not Page::Picture, so trailing blanks stay and each row ends with a newline.
std::string Picture(int x1, int y1, int x2, int y2) {
  return Page::OfTextPage().Drawn(x1, y1, x2, y2);
}

void PaintPattern() {
  for (int i = 0; i < platform::kCells; ++i) {
    // Letters repeat after 26 cells and attributes after 256, but the pair only after 3328, more
    // than the page's 2000 cells. Cell 26 is 'a' again, with attribute 182 instead of 0.
    const int ch = 'a' + i % 26;
    const int attr = (i * 7) % 256;
    platform::TextPage()[i] = static_cast<std::uint16_t>(ch | attr << 8);
  }
}

}  // namespace test_support
