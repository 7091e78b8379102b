// The colour of every role on the program's screens, one row per role: the only place that
// names PC text colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tui {

// What a pair of colours is used for.
enum class Role : std::uint8_t {
  Panel,           // help panels, the path and viewer bars, the fields edited on them
  List,            // the book and result lists, the None Found message
  Highlight,       // the current line of a list
  Title,           // window titles
  HelpTitle,       // the titles of the help panels
  AlarmTitle,      // the title of the invalid-criterion message
  Notice,          // a short notice flashed in place of a title
  Dialog,          // the search dialogs, the progress window, the I/O error message
  DialogBright,    // the save dialog; the example criteria
  DialogHeading,   // a heading inside a dialog ("Examples")
  Field,           // the fields of the search dialogs
  BooksShadow,     // the shadows of the book selection screen
  ResultsShadow,   // the shadows of the results screen and its dialogs
  SearchShadow,    // the shadows of the search dialogs and the progress window
  PassageText,     // the text window of the results: the verses
  PassageHeading,  // its verse references
  PassageWord,     // the criterion's words in the verses
  PassageRed,      // the words of Christ in the verses
  PassageAdded,    // the words the translators added
  PassageTitle,    // the headings before a verse
};

// A foreground (128 added for blinking) and a background, as SetColors takes them.
struct ColourPair {
  std::uint8_t fg;
  std::uint8_t bg;
};

// One row of the colour table.
struct ColourRow {
  Role role;
  ColourPair colours;
};

namespace pc {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;
inline constexpr std::uint8_t kBlink = 128;
}  // namespace pc

// The table, in the order of Role.
inline constexpr ColourRow kColourTable[] = {
    {Role::Panel, {pc::kWhite, pc::kBlue}},
    {Role::List, {pc::kYellow, pc::kBlue}},
    {Role::Highlight, {pc::kYellow, pc::kRed}},
    {Role::Title, {pc::kWhite, pc::kLightGrey}},
    {Role::HelpTitle, {pc::kYellow, pc::kLightGrey}},
    {Role::AlarmTitle, {pc::kWhite, pc::kRed}},
    {Role::Notice, {pc::kBlink | pc::kRed, pc::kLightGrey}},
    {Role::Dialog, {pc::kYellow, pc::kGreen}},
    {Role::DialogBright, {pc::kWhite, pc::kGreen}},
    {Role::DialogHeading, {pc::kBlue, pc::kGreen}},
    {Role::Field, {pc::kYellow, pc::kBlack}},
    {Role::BooksShadow, {pc::kGreen, pc::kGreen}},
    {Role::ResultsShadow, {pc::kRed, pc::kRed}},
    {Role::SearchShadow, {pc::kBlue, pc::kBlue}},
    {Role::PassageText, {pc::kWhite, pc::kBlue}},
    {Role::PassageHeading, {pc::kYellow, pc::kBlue}},
    {Role::PassageWord, {pc::kYellow, pc::kRed}},
    {Role::PassageRed, {pc::kLightRed, pc::kBlue}},
    {Role::PassageAdded, {pc::kLightCyan, pc::kBlue}},
    {Role::PassageTitle, {pc::kLightGreen, pc::kBlue}},
};

// The colours of a role.
constexpr ColourPair ColoursOf(Role role) {
  return kColourTable[static_cast<std::size_t>(role)].colours;
}

static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kColourTable); ++i) {
        if (static_cast<std::size_t>(kColourTable[i].role) != i) return false;
      }
      return true;
    }(),
    "the colour table lists every role once, in the order of Role");

}  // namespace tui
