/*
 * Turns verses into one-line UTF-8 citations and hands finished lines to the clipboard and the
 * passage file. A caller first takes the translation's name from SearchedName or CitedName, passes
 * it with the verses to CiteVerses, and gives the resulting lines to HandOnVerses. Nothing is kept
 * between calls except what the passage file gathers.
 */
#include "results/verse_copy.h"

#include <cstdint>

#include "base/text.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/utf8.h"
#include "results/io_error_dialog.h"
#include "text/reference.h"
#include "text/strongs_tags.h"

namespace results {
namespace {

void AppendAsUtf8(std::string& out, std::string_view cp437) {
  for (const char c : cp437) {
    const auto code = static_cast<std::uint8_t>(c);
    // ASCII bytes pass unchanged; the upper half goes through the code page table, so 0xA0 becomes
    // U+00E1.
    platform::AppendUtf8(out, code < 0x80 ? code : platform::Cp437ToUnicode(code));
  }
}

// Appends the lines to the passage file, creating it when there is none: one write under the
// file's lock, as the saved list's ",A" is.
int AppendToPassageFile(const std::vector<std::string>& lines) {
  platform::File file;
  int status = platform::OpenFile(file, kPassageFile, platform::OpenMode::kAppend);
  // Only a missing file leads to creation; another failure to open is returned as it is.
  if (status == platform::kFileNotFound) {
    status = platform::OpenFile(file, kPassageFile, platform::OpenMode::kCreate);
  }
  if (status != platform::kOk) return status;
  for (const std::string& line : lines) {
    if (status == platform::kOk) status = platform::WriteBytes(file, line.data(), line.size());
    if (status == platform::kOk) status = platform::WriteBytes(file, "\n", 1);
  }
  // Reached after a failed write too, so the file is closed either way; the write's error outranks
  // the one from closing.
  const int closed = platform::CloseFile(file);
  return status != platform::kOk ? status : closed;
}

}  // namespace

std::string SpanOfVerses(std::string_view first, std::string_view last) {
  std::string span(first);
  std::uint32_t firstChapter = 0;
  std::uint32_t firstVerse = 0;
  std::uint32_t lastChapter = 0;
  std::uint32_t lastVerse = 0;
  // A single verse, or a reference that cannot be parsed, gives the first reference alone.
  if (first == last || !text::ChapterAndVerse(first, firstChapter, firstVerse) ||
      !text::ChapterAndVerse(last, lastChapter, lastVerse)) {
    return span;
  }
  span += '-';
  // The chapter is repeated only when it changes: LUK 17:35 and LUK 17:37 give "LUK 17:35-37".
  if (lastChapter != firstChapter) span += std::to_string(lastChapter) + ":";
  return span + std::to_string(lastVerse);
}

std::string CiteVerses(std::span<const text::PassageVerse> verses, std::string_view translation,
                       CiteForm form) {
  std::string reference =
      SpanOfVerses(verses.front().Reference.view(), verses.back().Reference.view());
  if (!translation.empty()) reference.append(" ").append(translation);
  std::string text;
  for (const text::PassageVerse& verse : verses) {
    if (!text.empty()) text += ' ';
    AppendAsUtf8(text, text::WithoutStrongsTags(verse.text()));
  }
  if (form == CiteForm::kReferenceFirst) return reference + " " + text;
  return text + " (" + reference + ")";
}

std::string CitedName(std::string_view shortName) {
  std::string name(shortName);
  for (char& c : name) c = base::UpperChar(c);
  return name;
}

std::string SearchedShortName(const FoundText& found) {
  for (const ListedText& translation : found.translations) {
    if (translation.library.SameBooksAs(*found.library)) return translation.name;
  }
  // Trailing separators go first, or the part after the last one would be empty: "texts/x/" gives
  // "x".
  std::string name(found.library->DataPath());
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  // Without a separator, npos + 1 wraps to 0 and the whole name is kept.
  return name.substr(name.find_last_of("/\\") + 1);
}

std::string SearchedName(const FoundText& found) {
  return CitedName(SearchedShortName(found));
}

bool HandOnVerses(const std::vector<std::string>& lines, tui::Window& window) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  // Done before the file is written, so a failed write still leaves the copy offered.
  platform::CopyToClipboard(text);
  if (AppendToPassageFile(lines) != platform::kOk) return ShowIoError();
  std::string notice = "Copied, and added to ";
  notice.append(kPassageFile);
  // The caller must put the old title back, as ShowFoundText does after the next key.
  tui::SetWindowTitle(notice, tui::Role::Title, window);
  return true;
}

}  // namespace results
