#include "search_screens/search_dialogs.h"

#include <cstdint>

#include "base/whole_number.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "tui/line_editor.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace search_screens {
namespace {

constexpr std::uint8_t kYellow = 14;
constexpr std::uint8_t kGreen = 2;
constexpr std::uint8_t kWhite = 15;
constexpr std::uint8_t kBlue = 1;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kLightGrey = 7;
constexpr std::uint8_t kRed = 4;

// Every dialog window has the same style: yellow on green, blue shadow, blank frame,
// half-block shadow, a centred white title.
void OpenDialog(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
                std::string_view title, std::uint8_t titleBackground, tui::Window& window) {
  tui::OpenWindow(x1, y1, x2, y2, kYellow, kGreen, kBlue, kBlue, 2, 3, window);
  tui::SetWindowTitle(title, tui::JustifyCentre, kWhite, titleBackground, window);
  tui::ActivateWindow(window);
  tui::SetColors(kYellow, kGreen);
}

void CloseDialog(tui::Window& window) {
  tui::DeactivateWindow(window);
  tui::CloseWindow(window);
}

void WriteAt(std::uint16_t column, std::uint16_t row, std::string_view text) {
  tui::GotoCell(column, row);
  tui::WriteText(text);
}

// An example criterion in white, then its explanation in yellow on the same row.
void WriteExample(std::uint16_t row, std::string_view example, std::string_view explanation) {
  tui::SetColors(kWhite, kGreen);
  WriteAt(3, row, example);
  tui::SetColors(kYellow, kGreen);
  tui::WriteText(explanation);
}

}  // namespace

void AskVerseCount(std::uint8_t& count) {
  tui::Window window;
  OpenDialog(10, 5, 70, 17, "Number of Verses", kLightGrey, window);
  WriteAt(3, 4, "Enter the number of verses: ");
  WriteAt(3, 6, "For example, if you enter 1, all the words you specify");
  WriteAt(3, 7, "for searching must lie in one verse of the text.  If you,");
  WriteAt(3, 8, "say, enter 5, the specified search words must lie within");
  WriteAt(3, 9, "5 adjacent verses (the higher the number, the more likely");
  WriteAt(3, 10, "you will find a match).  Enter a number from 1 to 9.");
  WriteAt(45, 12, "[Esc] Aborts");
  tui::SetColors(kYellow, kBlack);
  String255 text;
  tui::EditNewField(31, 4, 3, false, text);
  std::int32_t number = 0;
  const bool converted = base::ConvertWholeNumber(text.view(), number);
  CloseDialog(window);
  count = (converted && number >= 1 && number <= 9) ? static_cast<std::uint8_t>(number) : 0;
}

void AskCriterion(String255& remembered, String255& criterion) {
  tui::Window window;
  OpenDialog(1, 2, 78, 22, "Search Criterion", kLightGrey, window);
  WriteAt(3, 6, "Enter a search criterion using words, ()'s, &'s and |'s.  & means \"and\"");
  WriteAt(3, 7, "and | means \"or\".  If you mix &'s and |'s you must use ()'s as well.");
  tui::SetColors(kBlue, kGreen);
  WriteAt(33, 9, "Examples");
  WriteExample(11, "love & brother & sister",
               "    will search for a verse that has the words love");
  WriteAt(3, 12, "and brother and sister.  Verses with only love and brother won't qualify.");
  WriteExample(14, "love & (brother | sister)", "  will search for a verse that has the word love");
  WriteAt(3, 15, "and also has the word brother, or the word sister, or both.");
  WriteExample(17, "(love & brother) | sist", "    will search for a verse that has the word love");
  WriteAt(3, 18, "and the word brother, or for a verse that has the text sist in it.");
  WriteAt(3, 20, "Use up to 74 letters.                                        [Esc] Aborts");
  tui::SetColors(kYellow, kBlack);
  String255 text = remembered;
  tui::EditField(3, 4, 74, false, text);
  if (!text.empty()) remembered = text;
  CloseDialog(window);
  criterion = text;
}

void ShowInvalidCriterion() {
  tui::Window window;
  OpenDialog(23, 7, 67, 14, "Invalid Search Criterion", kRed, window);
  WriteAt(3, 4, "Sorry, that search criterion was invalid.");
  WriteAt(3, 5, "Make sure that your brackets matched.");
  WriteAt(3, 7, "Press [Esc].");
  for (;;) {
    const std::uint8_t key = platform::ReadKey();
    if (key == platform::key::kEsc) break;
    // An extended key is read whole, whatever its second code.
    if (key == 0) platform::ReadKey();
  }
  CloseDialog(window);
}

}  // namespace search_screens
