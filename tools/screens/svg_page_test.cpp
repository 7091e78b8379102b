/*
 * Checks PageToSvg by building small pages of cells and searching the SVG text for the exact
 * elements they must give. Each test starts from BlankPage, changes a few cells or the cursor, and
 * then looks for an element or counts elements with Count. The expected coordinates follow from
 * cells 10 wide and 20 high, so a change of cell size or of element layout means new strings here.
 */
#include "tools/screens/svg_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace screens {
namespace {

// Each cell is a space (0x20) under attribute 0x07, light grey on black. With one attribute
// throughout, each row is a single run and the blank page gives exactly 25 background rectangles.
std::vector<std::uint16_t> BlankPage() {
  return std::vector<std::uint16_t>(platform::kCells, 0x0720);
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SvgPage, CellsInTheirColoursAndGlyphs) {
  std::vector<std::uint16_t> page = BlankPage();
  page[0] = 0x1E00 | '&';            // yellow on blue, escaped
  page[1] = 0x1E00 | 0x91;           // the code page's ae ligature
  // Index 81 is 1 * 80 + 1, so the cell starts at x 10, y 20 and its letter is anchored at x 10 +
  // 5 = 15, y 20 + 15 = 35.
  page[81] = 0x4F00 | 'A';           // white on red, column 2 of row 2
  page[2 * 80 + 5] = 0x2000 | 0xDF;  // upper half block: a rectangle, no letter
  const std::string svg = PageToSvg(page.data(), Cursor::kHidden, 1, 1);
  EXPECT_NE(svg.find("<text x=\"5\" y=\"15\" fill=\"#FFFF55\">&amp;</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"15\" y=\"15\" fill=\"#FFFF55\">&#xE6;</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"15\" y=\"35\" fill=\"#FFFFFF\">A</text>"), std::string::npos);
  // The first two cells share attribute 0x1E and so form one run: a single background 20 wide, not
  // two of 10.
  EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"20\" height=\"20\" fill=\"#0000AA\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"10\" y=\"20\" width=\"10\" height=\"20\" fill=\"#AA0000\"/>"),
            std::string::npos);
  EXPECT_NE(svg.find("<rect x=\"50\" y=\"40\" width=\"10\" height=\"10\" fill=\"#000000\"/>"),
            std::string::npos);
  // Only the two glyphs of the first row and the A are letters; spaces and the half block must add
  // no text element.
  EXPECT_EQ(Count(svg, "<text"), 3);
}

TEST(SvgPage, FrameCharactersAreDrawnAsLines) {
  struct Case {
    std::uint8_t code;
    int lines;
  };
  // Single lines one rectangle per arm, double lines two.
  const Case cases[] = {{196, 2}, {179, 2}, {218, 2}, {205, 4}, {186, 4}, {201, 4}, {206, 8}};
  // Code 196 has a left and a right single arm, hence 2 rectangles; 206 has four double arms,
  // hence 8.
  for (const Case& c : cases) {
    std::vector<std::uint16_t> page = BlankPage();
    page[0] = static_cast<std::uint16_t>(0x0700 | c.code);
    const std::string svg = PageToSvg(page.data(), Cursor::kHidden, 1, 1);
    // The changed cell keeps attribute 0x07, so it does not split its row's background. The unary
    // plus prints the code as a number instead of a character.
    EXPECT_EQ(Count(svg, "<rect"), 25 + c.lines) << +c.code;  // a background per row
    EXPECT_EQ(Count(svg, "<text"), 0) << +c.code;
  }
}

TEST(SvgPage, TheCursorShowsAsBlockOrBar) {
  const std::vector<std::uint16_t> page = BlankPage();
  // Column 3, row 2 starts at x 20, y 20; the bar lies 3 above the cell's bottom, at 20 + 20 - 3 =
  // 37.
  EXPECT_NE(PageToSvg(page.data(), Cursor::kBar, 3, 2)
                .find("<rect x=\"20\" y=\"37\" width=\"10\" height=\"2\" fill=\"#AAAAAA\"/>"),
            std::string::npos);
  EXPECT_NE(PageToSvg(page.data(), Cursor::kBlock, 3, 2).find("fill-opacity=\"0.75\""),
            std::string::npos);
  EXPECT_EQ(Count(PageToSvg(page.data(), Cursor::kHidden, 3, 2), "<rect"), 25);
}

}  // namespace
}  // namespace screens
