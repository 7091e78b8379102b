/*
 * Asks for one extended criterion in a modal window: the help is drawn once, then a loop runs the
 * field editor, which hands control back on F2, F3, Enter or Esc. Text and switches are edited as
 * local copies, and the caller's remembered choice is written only after the parser accepts the
 * text. A refusal puts the parser's message under the field and the cursor at the fault.
 */
#include "search_screens/extended_dialog.h"

#include <string>

#include "base/text.h"
#include "tui/dialog.h"
#include "tui/screen.h"
#include "tui/scrolling_field.h"

namespace search_screens {
namespace {

using tui::WriteAt;

constexpr tui::WindowStyle kDialogStyle = {tui::Role::Dialog, tui::Role::SearchShadow};
// Places count from 1 inside the window, which opens at column 1 and row 2, so field row 4 is row
// 5 of the screen.
constexpr std::uint16_t kFieldColumn = 3;
constexpr std::uint16_t kFieldRow = 4;
constexpr std::uint8_t kFieldWidth = 74;
constexpr std::uint16_t kMessageRow = 5;  // right under the field
constexpr std::uint16_t kCaseColumn = 29;
constexpr std::uint16_t kStatusRow = 20;

// The explanation starts where the example ends, so its leading blanks line it up: 15 letters and
// 4 blanks, or 17 and 2, both come to 19.
void WriteExample(std::uint16_t row, std::string_view example, std::string_view explanation) {
  tui::SetColors(tui::Role::DialogBright);
  WriteAt(3, row, example);
  tui::SetColors(tui::Role::Dialog);
  tui::WriteText(explanation);
}

// Both texts are 18 wide, so either one fully covers the other.
void WriteCase(bool exactCase) {
  tui::SetColors(tui::Role::Dialog);
  WriteAt(kCaseColumn, kStatusRow, exactCase ? "[F2] Case: exact  " : "[F2] Case: ignored");
}

void WriteAccents(bool exactAccents) {
  tui::SetColors(tui::Role::Dialog);
  WriteAt(kCaseColumn, kStatusRow + 1,
          exactAccents ? "[F3] Accents: exact " : "[F3] Accents: folded");
}

// The parser's message, or a blank row.
void WriteMessage(std::string_view message) {
  // Cut and padded to exactly 74, so a short message wipes the whole of a longer one before it.
  std::string row(message.substr(0, kFieldWidth));
  row.resize(kFieldWidth, ' ');
  tui::SetColors(tui::Role::DialogBright);
  WriteAt(kFieldColumn, kMessageRow, row);
}

// "Fields: red: added: ... mynote:, as red:kingdom", from the table of fields.
std::string FieldsLine() {
  std::string line = "Fields:";
  for (const search::extended::FieldInfo& info : search::extended::kFields) {
    line += " " + std::string(info.name) + ":";
  }
  return line + ", as red:kingdom";
}

}  // namespace

bool AskExtendedCriterion(ExtendedChoice& remembered, search::extended::Criterion& parsed,
                          bool& given, const search::extended::FormsOf* forms) {
  given = false;
  tui::Window window;
  if (!tui::OpenDialog({1, 2, 78, 22}, kDialogStyle, "Extended Search Criterion", window)) {
    return false;
  }
  WriteAt(3, 6, "Terms: love anywhere, =love the whole word, love* its start, *love its end");
  WriteAt(3, 7, "\"love of money\" a phrase, also across verses; !love: none in the window.");
  WriteAt(3, 8, "& means and, | means or, taken from the left, so use ()'s when mixing.");
  WriteAt(3, 9, "a NEAR/3 b: within 3 words, BEFORE/3 in this order; /lov(e|ed)/ a regex.");
  tui::SetColors(tui::Role::DialogHeading);
  WriteAt(33, 10, "Examples");
  WriteExample(12, "\"love of money\"", "    these words in this order, also across two verses");
  WriteExample(14, "=faith & =works", "    both whole words: neither faithful nor workers");
  WriteExample(16, "shepherd & !sheep", "  a shepherd and no sheep in any verse of the window");
  WriteExample(18, "=LORD & !=Lord", "     with [F2] case exact: LORD, and nowhere Lord");
  tui::SetColors(tui::Role::Dialog);
  WriteAt(3, 19, FieldsLine());
  tui::SetColors(tui::Role::Dialog);
  WriteAt(3, kStatusRow, "Use up to 255 letters.");
  WriteAt(64, kStatusRow, "[Esc] Aborts");

  String255 text = remembered.criterion;
  base::TrimSpaces(text, text);
  bool exactCase = remembered.exactCase;
  bool exactAccents = remembered.exactAccents;
  tui::FieldPlace place{text.length, false};
  for (;;) {
    WriteCase(exactCase);
    WriteAccents(exactAccents);
    tui::SetColors(tui::Role::Field);
    tui::Key stoppedBy;
    const tui::FieldEnd end = tui::EditScrollingField(kFieldColumn, kFieldRow, kFieldWidth, text,
                                                      place, {kCaseKey, kAccentsKey}, stoppedBy);
    if (end == tui::FieldEnd::kKey) {
      (stoppedBy.code == kAccentsKey ? exactAccents : exactCase) ^= true;
      continue;
    }
    // Trimmed before the test, so a field of blanks counts as empty, and before the parse, so the
    // column reported fits the text edited next.
    base::TrimSpaces(text, text);
    if (end == tui::FieldEnd::kEsc || text.empty()) break;
    const search::extended::ParseError error =
        search::extended::ParseCriterion(text.view(), exactCase, parsed, !exactAccents, forms);
    if (!error.failed()) {
      remembered.criterion = text;
      remembered.exactCase = exactCase;
      remembered.exactAccents = exactAccents;
      given = true;
      break;
    }
    WriteMessage(error.Describe());
    // Columns count from 1 and the cursor from 0: column 6 in "love of" gives cursor 5, on the o
    // of "of".
    place.cursor = error.column - 1u;
  }
  // Esc and an empty field end here too: true says that the window opened, and `given` tells the
  // rest.
  tui::CloseDialog(window);
  return true;
}

}  // namespace search_screens
