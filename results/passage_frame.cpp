/*
 * Scrolls and draws lines of text in a framed window. ShowScrollingLines runs the whole loop: it
 * redraws, waits for a key and passes an extended one through Scrolled to get the next first line.
 * DrawLines keeps no position itself, so a caller with its own loop holds `scroll` and hands it
 * in.
 */
#include "results/passage_frame.h"

#include <algorithm>

#include "base/text.h"
#include "platform/key_codes.h"
#include "tui/colours.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"

namespace results::passage {
namespace {

constexpr std::uint16_t kBottomRow = kY2 - kY1 + 1;
constexpr char kMoreAbove = 24;  // arrows
constexpr char kMoreBelow = 25;

}  // namespace

int LastScroll(int lineCount) {
  return lineCount > kTextRows ? lineCount - kTextRows : 0;
}

int Scrolled(int scroll, std::uint8_t scan, int lineCount) {
  using namespace platform::key;
  switch (scan) {
    case kUp:
      scroll -= 1;
      break;
    case kDown:
      scroll += 1;
      break;
    case kPgUp:
      scroll -= kTextRows;
      break;
    case kPgDn:
      scroll += kTextRows;
      break;
    case kHome:
      scroll = 0;
      break;
    case kEnd:
      scroll = LastScroll(lineCount);
      break;
    default:
      break;
  }
  // Steps may overshoot: with 40 lines, PgUp from 5 gives -12 and ends at 0, PgDn from 20 gives 37
  // and ends at 23.
  return std::clamp(scroll, 0, LastScroll(lineCount));
}

void DrawLines(int scroll, int lineCount, const std::function<void(int index)>& drawLine) {
  for (int r = 0; r < kTextRows; ++r) {
    const auto row = static_cast<std::uint16_t>(kFirstTextRow + r);
    tui::SetColors(tui::Role::PassageText);
    tui::GotoCell(2, row);
    tui::WriteRepeated(kX2 - kX1 - 1, ' ');
    const int index = scroll + r;
    // Goes on rather than stopping, so the rows after the last line are blanked too.
    if (index >= lineCount) continue;
    tui::GotoCell(kTextColumn, row);
    drawLine(index);
  }
  tui::SetColors(tui::Role::PassageText);
  // Columns 47 to 49; a blank where no arrow is due wipes one left by an earlier draw.
  tui::GotoCell(kX2 - kX1 - 3, kBottomRow);
  tui::WriteChar(scroll > 0 ? kMoreAbove : ' ');
  tui::WriteChar(' ');
  tui::WriteChar(scroll < LastScroll(lineCount) ? kMoreBelow : ' ');
}

bool ShowScrollingLines(std::string_view title, char closeLetter, int lineCount,
                        const std::function<void(int index)>& drawLine) {
  const tui::CursorHidden noCursor;  // the window takes no typing
  tui::Window window;
  if (!tui::OpenWindow({kX1, kY1, kX2, kY2}, kStyle, window)) return false;
  tui::SetWindowTitle(title, tui::Role::Title, window);
  int scroll = 0;
  for (;;) {
    tui::ActivateWindow(window);
    DrawLines(scroll, lineCount, drawLine);
    tui::DeactivateWindow(window);
    const tui::Key key = tui::ReadWholeKey();
    // Scan codes overlap letters (Up is 72, also 'H'), so extended keys never reach the closing
    // test.
    if (key.extended) {
      scroll = Scrolled(scroll, key.code, lineCount);
    } else if (key.code == platform::key::kEsc ||
               base::UpperChar(static_cast<char>(key.code)) == closeLetter) {
      break;
    }
  }
  tui::CloseWindow(window);
  return true;
}

void TitleWithReference(search::FoundList head, std::int32_t current, tui::Window& window) {
  // Steps this function's own copy of `head`; `current` must be an entry of the list, as its node
  // is read next.
  search::SkipFound(head, current);
  tui::SetWindowTitle(search::NodeAt(head)->Reference.view(), tui::Role::Title, window);
}

}  // namespace results::passage
