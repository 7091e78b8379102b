/*
 * Serves two users of the list of translations: the window that changes the data path, and the
 * banner line that names the translation at that path. The window changes the path only after the
 * chosen folder has passed its checks, and does not touch the banner itself. The banner's row and
 * text are kept in this file's state: NoteTitleLine must record them first, and until then
 * TitleLineDiffers and RewriteTitleLine do nothing. Both then compare the recorded text with the
 * one the path calls for.
 */
#include "shell/translation_choice.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/key_codes.h"
#include "platform/locale_text.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/program.h"
#include "shell/select_books.h"
#include "text/library.h"
#include "tui/dialog.h"
#include "tui/list_model.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/strings.h"
#include "tui/window.h"

namespace shell {
namespace {

constexpr const char* kWindowTitle = "Translations";
constexpr const char* kKingJames = "kjv";
constexpr const char* kTitleStart = "Veradyne Bible Text Searcher (";
constexpr unsigned kInvalidPathPauseMs = 500;

constexpr tui::Rect kWindowRect = {4, 5, 76, 19};
constexpr tui::WindowStyle kWindowStyle = {tui::Role::List, tui::Role::BooksShadow};
constexpr std::uint16_t kTextColumn = 3;
constexpr std::uint16_t kFirstLineRow = 3;
constexpr std::uint16_t kKeysRow = 14;
constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kTitleWidth = 30;
// The line adds up to 2 + 8 + 1 + 30 + 1 + 27 = 69 cells, against the 70 that the check below
// allows. Widening one column by more than a cell means narrowing another.
constexpr std::size_t kPathWidth = 27;
// A line of the list stays inside the window's frame.
static_assert(2 + kNameWidth + 1 + kTitleWidth + 1 + kPathWidth <=
              kWindowRect.x2 - kWindowRect.x1 - kTextColumn + 1);

// Where the first banner line stands and what it says.
struct TitleLineState {
  // Rows count from 1, so 0 means that no banner line has been noted.
  int row = 0;
  std::string shown;
};
TitleLineState gTitle;

// UTF-8 text as the screen shows it: a character code page 437 lacks as "?".
std::string ScreenText(std::string_view utf8) {
  std::string out;
  std::string problem;
  if (platform::LocaleToCp437(utf8, platform::Charset::kUtf8, out, problem)) return out;
  // The failed conversion may have left part of the text behind. The fallback starts again from
  // the UTF-8 bytes.
  out.clear();
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) out += c;
    // Bytes from 80 to BF only continue a character and are dropped, so each character gives one
    // mark: the two bytes C3 A9 become a single "?". In this fallback that holds even for
    // characters the code page has.
    if (byte >= 0xC0) out += '?';  // the first byte of a character beyond ASCII
  }
  return out;
}

// Cuts as well as pads. One byte must be one cell here, so UTF-8 text goes through ScreenText
// first.
std::string Fitted(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A path too long for its column keeps its end, where the translation's own folder is named.
std::string FittedPath(const std::string& path) {
  if (path.size() <= kPathWidth) return Fitted(path, kPathWidth);
  // Three dots and the last 24 characters fill the 27 cells: a path of 40 characters is shown from
  // its 17th on.
  return "..." + path.substr(path.size() - (kPathWidth - 3));
}

// The asterisk marks the translation in use when the window opened; the highlight, set by the
// caller, is a separate thing and moves with the keys.
std::string EntryLine(const text::Translation& entry, bool current) {
  return std::string(current ? "* " : "  ") + Fitted(entry.name, kNameWidth) + " " +
         Fitted(ScreenText(entry.title), kTitleWidth) + " " +
         FittedPath(ScreenText(entry.dataPath));
}

void DrawEntries(const tui::Window& window, const tui::ListModel& list,
                 const text::TranslationList& translations, const text::Translation* current) {
  tui::ActivateWindow(window);
  if (translations.empty()) {
    tui::SetColors(tui::Role::List);
    tui::WriteAt(kTextColumn + 2, kFirstLineRow,
                 "No translation is listed. veradyne-import --all DIR");
    tui::WriteAt(kTextColumn + 2, kFirstLineRow + 1, "imports and lists every installed Bible.");
  }
  const std::int32_t top = tui::TopEntry(list);
  for (std::int32_t line = 1; line <= list.Rows; ++line) {
    const std::int32_t entry = top + line - 1;
    // The number of entries does not change while the window is open, so the lines below the last
    // one hold nothing to wipe out.
    if (entry > list.Total) break;
    const text::Translation& translation = translations[static_cast<std::size_t>(entry - 1)];
    tui::SetColors(entry == list.Current ? tui::Role::Highlight : tui::Role::List);
    tui::WriteAt(kTextColumn, static_cast<std::uint16_t>(kFirstLineRow + line - 1),
                 EntryLine(translation, &translation == current));
  }
  tui::SetColors(tui::Role::List);
  tui::WriteAt(kTextColumn + 2, kKeysRow, "Enter  Choose     Esc  Leave unchanged");
  tui::DeactivateWindow(window);
}

// The cell colours of the screen's (1, row).
std::uint8_t AttributeAt(int row) {
  struct {
    tui::SaveImage head;
    std::uint8_t cell[2];
  } image{};
  const auto y = static_cast<std::uint16_t>(row);
  // The saved image is a header followed by two bytes for the one cell, its character and then its
  // colours. The struct gives SaveRect room for just that.
  tui::SaveRect(1, y, 1, y, &image);
  return image.cell[1];
}

}  // namespace

text::TranslationList ReadListedTranslations() {
  const auto config = ConfigFileName();
  if (!config) return {};
  std::vector<std::string> faults;
  text::TranslationList listed =
      text::ReadTranslations(text::TranslationsBesideName(*config), &faults);
  // A fault is reported but does not discard the list: whatever could be read is still returned.
  for (const std::string& fault : faults) platform::WriteErrorLine("veradyne: " + fault);
  return listed;
}

std::vector<results::ListedText> ListedTexts(const text::TranslationList& listed) {
  std::vector<results::ListedText> texts;
  for (const text::Translation& entry : listed) {
    // The title is converted here, once, so that users of these entries get it ready for the
    // screen, while the library keeps the path as listed.
    texts.push_back(
        results::ListedText{entry.name, ScreenText(entry.title), text::Library(entry.dataPath)});
  }
  return texts;
}

std::string TitleLineFor(const String255& dataPath, const text::TranslationList& listed) {
  const text::Translation* entry = text::TranslationAtPath(listed, dataPath.view());
  // A path that no listed translation has gets the standard line, just as the King James entry
  // does.
  if (entry == nullptr || entry->name == kKingJames) return kTitleLine;
  return kTitleStart + ScreenText(entry->title) + ")";
}

void NoteTitleLine(int row, const std::string& shown) {
  gTitle = TitleLineState{row, shown};
}

bool TitleLineDiffers(const String255& dataPath, const text::TranslationList& listed) {
  // The row is tested first: before a banner is noted, its recorded text is empty and would differ
  // from any line.
  return gTitle.row >= 1 && TitleLineFor(dataPath, listed) != gTitle.shown;
}

bool RewriteTitleLine(const String255& dataPath, const text::TranslationList& listed) {
  const std::string line = TitleLineFor(dataPath, listed);
  if (gTitle.row < 1 || line == gTitle.shown) return false;
  const auto row = static_cast<std::uint16_t>(gTitle.row);
  // Blanks over what is left of a longer line before.
  const std::string written = Fitted(line, std::max(line.size(), gTitle.shown.size()));
  // Takes over the colours already on the row, so the new text looks like the old.
  tui::SetAttribute(AttributeAt(row));
  tui::GotoCell(1, row);
  // Cursor following is off only while the line is written; the caller's setting is put back after
  // it.
  const bool follow = tui::SetCursorFollow(false);
  tui::WriteText(written.substr(0, tui::ActiveDescriptor().Columns));
  tui::SetCursorFollow(follow);
  // Kept without the added blanks, since it is compared with TitleLineFor's plain result the next
  // time.
  gTitle.shown = line;
  return true;
}

TranslationChoice ChooseTranslation(String255& dataPath, const text::TranslationList& listed) {
  const text::TranslationList& translations = listed;
  const text::Translation* current = text::TranslationAtPath(translations, dataPath.view());
  // Starts on the first of the entries, ten to a page: they fill rows 3 to 12 and stay clear of
  // the key line on row 14.
  tui::ListModel list{static_cast<std::int32_t>(translations.size()), 1, 10};
  // Valid because the pointer leads into this same list; its distance from the start, plus one, is
  // the entry's number.
  if (current != nullptr)
    list.Current = static_cast<std::int32_t>(current - translations.data()) + 1;

  const tui::CursorHidden noCursor;  // the window takes no typing
  tui::Window window;
  if (!tui::OpenDialog(kWindowRect, kWindowStyle, kWindowTitle, window)) {
    return TranslationChoice::OutOfMemory;
  }
  // DrawEntries activates the window for each drawing and deactivates it again, so the loop begins
  // with it inactive.
  tui::DeactivateWindow(window);
  TranslationChoice choice = TranslationChoice::Kept;
  for (bool open = true; open;) {
    DrawEntries(window, list, translations, current);
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended) {
      tui::MoveInList(list, key.code);
      continue;
    }
    if (key.code == platform::key::kEsc) break;
    if (key.code != platform::key::kEnter) continue;
    // Enter on an empty list leaves like Esc; going on would index an entry that is not there.
    if (translations.empty()) break;
    const text::Translation& chosen = translations[static_cast<std::size_t>(list.Current - 1)];
    // The path is proven as Enter in the book selection proves it, by the first book's file.
    // A folder longer than the data path holds (the finder and W read it) is said so.
    if (chosen.dataPath.size() > text::kLongestTableDataPath) {
      tui::FlashTitle(window, "Path Too Long", kInvalidPathPauseMs);
      continue;
    }
    if (!FileExists(text::Library(chosen.dataPath).TableFileOf(1).view())) {
      tui::FlashTitle(window, "Invalid File Path", kInvalidPathPauseMs);
      continue;
    }
    // The only place where the caller's path changes; Esc and a refused folder leave it as it was.
    dataPath.Assign(chosen.dataPath);
    choice = TranslationChoice::Chosen;
    open = false;
  }
  tui::CloseWindow(window);
  return choice;
}

}  // namespace shell
