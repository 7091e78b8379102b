/*
 * Counts the found references by book, draws one bar line per book and lets the user pick a book.
 * CountBooks walks the list once into Bars; ShowBookBars then alternates Draw and ReadWholeKey,
 * with a ListModel of its own for the highlight among the books. The caller's list is changed only
 * on Enter, when its Current takes the first entry stored for the chosen book.
 */
#include "results/book_bars_window.h"

#include <string>

#include "platform/key_codes.h"
#include "text/book_table.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"

namespace results {
namespace {

using namespace platform::key;

// Where the text window stands: over the help panel, beside the list.
constexpr std::uint16_t kX1 = 28;
constexpr std::uint16_t kY1 = 3;
constexpr std::uint16_t kX2 = 78;
constexpr std::uint16_t kY2 = 22;
// Window-relative: a book a row from row 3 to the row above the bottom frame.
constexpr std::uint16_t kFirstRow = 3;
// 22 - 3 - 2 = 17 rows, window rows 3 to 19, with the bottom frame at row 20.
constexpr std::int32_t kRows = kY2 - kY1 - 2;
constexpr std::uint16_t kBottomRow = kY2 - kY1 + 1;
constexpr std::uint16_t kBarWidth = 36;  // cells; each shows two halves
constexpr std::uint16_t kCountWidth = 6;

constexpr std::uint8_t kFullBlock = 219;
constexpr std::uint8_t kLeftHalfBlock = 221;
constexpr std::uint8_t kMoreAbove = 24;  // arrows
constexpr std::uint8_t kMoreBelow = 25;

struct BookCount {
  int book = 0;                 // 1 to 66
  std::int32_t count = 0;       // references in it
  std::int32_t firstEntry = 0;  // position of its first reference in the list, from 1
};

struct Bars {
  BookCount books[text::kBooks];
  int bookCount = 0;
  std::int32_t largest = 0;
};

// The counts in book order, whatever the order of the list.
void CountBooks(search::FoundList head, Bars& bars, int& bookOfCurrent, std::int32_t current) {
  // Indexed by book number, so slot 0 stays unused and reading the slots upward gives book order.
  BookCount byBook[text::kBooks + 1] = {};
  std::int32_t entry = 1;
  for (search::FoundList node = head; node != memory::kNil;
       node = search::NodeAt(node)->Next, ++entry) {
    const int book = text::BookWithCode(search::NodeAt(node)->Reference.view().substr(0, 3));
    // The entry is not counted, but the loop header still advances its position, so firstEntry
    // remains a position in the whole list.
    if (book == 0) continue;
    if (byBook[book].count++ == 0) byBook[book].firstEntry = entry;
    if (entry == current) bookOfCurrent = book;
  }
  for (int book = 1; book <= text::kBooks; ++book) {
    if (byBook[book].count == 0) continue;
    byBook[book].book = book;
    // Packs the books present to the front: books 1, 2 and 43 land at indexes 0, 1 and 2.
    bars.books[bars.bookCount++] = byBook[book];
    if (byBook[book].count > bars.largest) bars.largest = byBook[book].count;
  }
}

// "GEN ████████▌   123": the bar in halves of a cell, at least one half for any count.
void DrawBar(const BookCount& entry, std::int32_t largest) {
  tui::WriteText(text::BookCatalogue()[entry.book].Code.view());
  tui::WriteChar(' ');
  // Rounds up, in 64 bits so that the count times 72 cannot overflow: count 1 with largest 5 gives
  // (72 + 4) / 5 = 15 halves, seven full cells and a half one. The divisor is at least 1, as Draw
  // comes here only for a counted book.
  const std::int64_t halves =
      (static_cast<std::int64_t>(entry.count) * kBarWidth * 2 + largest - 1) / largest;
  const auto full = static_cast<std::uint16_t>(halves / 2);
  tui::WriteRepeated(full, kFullBlock);
  std::uint16_t used = full;
  if (halves % 2 != 0) {
    tui::WriteChar(kLeftHalfBlock);
    ++used;
  }
  // Pads the bar to 36 cells so the counts line up; there are at most 72 halves, so used never
  // exceeds the width.
  tui::WriteRepeated(static_cast<std::uint16_t>(kBarWidth - used), ' ');
  std::string count = std::to_string(entry.count);
  if (count.size() < kCountWidth) count.insert(0, kCountWidth - count.size(), ' ');
  tui::WriteText(count);
}

void Draw(const Bars& bars, const tui::ListModel& books) {
  const std::int32_t top = tui::TopEntry(books);
  for (std::int32_t r = 0; r < kRows; ++r) {
    const auto row = static_cast<std::uint16_t>(kFirstRow + r);
    tui::SetColors(tui::Role::List);
    tui::GotoCell(2, row);
    // Blanked before the index test, so rows past the last book are cleared too.
    tui::WriteRepeated(kX2 - kX1 - 1, ' ');
    const std::int32_t index = top + r;
    if (index > books.Total) continue;
    tui::SetColors(index == books.Current ? tui::Role::Highlight : tui::Role::List);
    tui::GotoCell(3, row);
    tui::WriteChar(' ');
    DrawBar(bars.books[index - 1], bars.largest);
    tui::WriteChar(' ');
  }
  tui::SetColors(tui::Role::List);
  tui::GotoCell(kX2 - kX1 - 3, kBottomRow);
  tui::WriteChar(top > 1 ? kMoreAbove : ' ');
  tui::WriteChar(' ');
  // top + kRows is the first book below the window: with 20 books and top 1, 18 <= 20 shows the
  // arrow.
  tui::WriteChar(top + kRows <= books.Total ? kMoreBelow : ' ');
}

}  // namespace

bool ShowBookBars(search::FoundList head, tui::ListModel& list) {
  Bars bars;
  int bookOfCurrent = 0;
  CountBooks(head, bars, bookOfCurrent, list.Current);
  tui::ListModel books{bars.bookCount};
  books.Rows = kRows;
  for (int i = 0; i < bars.bookCount; ++i) {
    if (bars.books[i].book == bookOfCurrent) books.Current = i + 1;
  }
  const std::string title = std::to_string(list.Total) + " Found in " +
                            std::to_string(bars.bookCount) +
                            (bars.bookCount == 1 ? " Book" : " Books");
  const tui::CursorHidden noCursor;  // the window takes no typing
  tui::Window window;
  if (!tui::OpenDialog({kX1, kY1, kX2, kY2}, {tui::Role::List, tui::Role::ResultsShadow}, title,
                       window)) {
    return false;
  }
  for (;;) {
    Draw(bars, books);
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended) {
      tui::MoveInList(books, key.code);
    } else if (key.code == kEnter) {
      // Current counts from 1 and the array from 0; with no book counted there is no element to
      // read, and the list's highlight stays.
      if (books.Total > 0) list.Current = bars.books[books.Current - 1].firstEntry;
      break;
    } else if (key.code == kEsc) {
      break;
    }
  }
  tui::CloseDialog(window);
  return true;
}

}  // namespace results
