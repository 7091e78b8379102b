/*
 * Draws the fixed text of each dialog, reads the answer through a one-line field and hands it back
 * through a reference. Both questions keep one order: open the window, write the text, switch to
 * the field colours, edit, close. Their bool tells only whether the window opened, so a caller
 * learns of Esc from a zero count or an empty criterion. Positions count from the window's corner:
 * column 3, row 4 of a window opened at 10, 5 is screen column 12, row 8.
 */
#include "search_screens/search_dialogs.h"

#include <cstdint>

#include "base/whole_number.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"
#include "tui/screen.h"

namespace search_screens {
namespace {

using tui::WriteAt;

// Every dialog window has the same style: yellow on green, blue shadow, blank frame,
// half-block shadow, a centred white title.
constexpr tui::WindowStyle kDialogStyle = {tui::Role::Dialog, tui::Role::SearchShadow};
constexpr tui::WindowStyle kInvalidStyle = {tui::Role::Dialog, tui::Role::SearchShadow,
                                            tui::Role::AlarmTitle};

// An example criterion in white, then its explanation in yellow on the same row.
void WriteExample(std::uint16_t row, std::string_view example, std::string_view explanation) {
  tui::SetColors(tui::Role::DialogBright);
  WriteAt(3, row, example);
  tui::SetColors(tui::Role::Dialog);
  tui::WriteText(explanation);
}

}  // namespace

bool AskVerseCount(std::uint8_t& count) {
  // Cleared before the window is tried, so a false return leaves no stale count.
  count = 0;
  tui::Window window;
  if (!tui::OpenDialog({10, 5, 70, 17}, kDialogStyle, "Number of Verses", window)) return false;
  WriteAt(3, 4, "Enter the number of verses: ");
  WriteAt(3, 6, "For example, if you enter 1, all the words you specify");
  WriteAt(3, 7, "for searching must lie in one verse of the text.  If you,");
  WriteAt(3, 8, "say, enter 5, the specified search words must lie within");
  WriteAt(3, 9, "5 adjacent verses (the higher the number, the more likely");
  WriteAt(3, 10, "you will find a match).  Enter a number from 1 to 9.");
  WriteAt(45, 12, "[Esc] Aborts");
  tui::SetColors(tui::Role::Field);
  String255 text;
  // The prompt is 28 characters long from column 3, so the field follows it directly at column 31.
  tui::EditNewField(31, 4, 3, false, text);
  std::int32_t number = 0;
  const bool converted = base::ConvertWholeNumber(text.view(), number);
  tui::CloseDialog(window);
  // The range is tested on the 32-bit number, before it is narrowed: 257 fits the field and would
  // become 1 as a byte.
  count = (converted && number >= 1 && number <= 9) ? static_cast<std::uint8_t>(number) : 0;
  return true;
}

bool AskCriterion(String255& remembered, String255& criterion) {
  criterion = "";
  tui::Window window;
  if (!tui::OpenDialog({1, 2, 78, 22}, kDialogStyle, "Search Criterion", window)) return false;
  WriteAt(3, 6, "Enter a search criterion using words, ()'s, &'s and |'s.  & means \"and\"");
  WriteAt(3, 7, "and | means \"or\".  If you mix &'s and |'s you must use ()'s as well.");
  tui::SetColors(tui::Role::DialogHeading);
  WriteAt(33, 9, "Examples");
  WriteExample(11, "love & brother & sister",
               "    will search for a verse that has the words love");
  WriteAt(3, 12, "and brother and sister.  Verses with only love and brother won't qualify.");
  WriteExample(14, "love & (brother | sister)", "  will search for a verse that has the word love");
  WriteAt(3, 15, "and also has the word brother, or the word sister, or both.");
  WriteExample(17, "(love & brother) | sist", "    will search for a verse that has the word love");
  WriteAt(3, 18, "and the word brother, or for a verse that has the text sist in it.");
  WriteAt(3, 20, "Use up to 74 letters.                                        [Esc] Aborts");
  tui::SetColors(tui::Role::Field);
  // A copy is edited, because Esc empties the text and must not wipe what is remembered.
  String255 text = remembered;
  tui::EditField(3, 4, 74, false, text);
  if (!text.empty()) remembered = text;
  tui::CloseDialog(window);
  criterion = text;
  return true;
}

bool ShowInvalidCriterion() {
  return tui::MessageBox({23, 7, 67, 14}, kInvalidStyle, "Invalid Search Criterion",
                         {{3, 4, "Sorry, that search criterion was invalid."},
                          {3, 5, "Make sure that your brackets matched."},
                          {3, 7, "Press [Esc]."}},
                         tui::Dismiss::Esc);
}

}  // namespace search_screens
