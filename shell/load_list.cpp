#include "shell/load_list.h"

#include <span>
#include <string>
#include <vector>

#include "memory/blocks.h"
#include "platform/files.h"
#include "platform/text_lines.h"
#include "search/search_run.h"
#include "text/reference.h"
#include "text/verse_lookup.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"

namespace shell {
namespace {

constexpr tui::Rect kRect = {20, 6, 60, 13};
constexpr tui::WindowStyle kDialogStyle = {tui::Role::DialogBright, tui::Role::BooksShadow};
constexpr tui::WindowStyle kMessageStyle = {tui::Role::Dialog, tui::Role::BooksShadow};
constexpr std::uint8_t kFieldWidth = 34;

// The file's lines that are not blank, each counted once: held by the list, passed over (not
// references of these books), or not read in because the list was full by then.
struct Read {
  bool opened = false;
  std::int32_t held = 0;
  std::int32_t passedOver = 0;
  std::int32_t unread = 0;  // from the line at which the list could take no more
};

// The file's references appended to the list. The references of consecutive lines that follow
// each other in a book (a saved list's) are looked up in one pass over the book's file.
Read ReadReferences(std::string_view name, const text::Library& library, search::FoundList& head) {
  Read read;
  platform::File file;
  if (platform::OpenFile(file, name, platform::OpenMode::kRead) != platform::kOk) return read;
  read.opened = true;
  std::vector<text::VerseSpan> spans;
  std::vector<std::int32_t> lineOf;  // of each span, from 0
  std::int32_t lines = 0;
  char text[255];
  while (!platform::AtEndOfText(file)) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) break;
    const std::string_view line(text, length);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    std::string problem;
    const std::size_t before = spans.size();
    if (!text::ParseReferences(line, spans, problem)) spans.resize(before);
    lineOf.resize(spans.size(), lines);
    ++lines;
  }
  platform::CloseFile(file);

  std::vector<bool> lineFound(static_cast<std::size_t>(lines), false);
  std::vector<text::LookupOutcome> outcomes(spans.size());
  search::FoundList tail = memory::kNil;
  std::int32_t fullAt = lines;  // the line whose reference the list could not take
  const std::span<const text::VerseSpan> all(spans);
  for (std::size_t from = 0; from < all.size() && fullAt == lines;) {
    const std::size_t count = text::SpansInOrder(all.subspan(from));
    text::LookUpSpans(library.FileOf(all[from].book), all.subspan(from, count),
                      std::span(outcomes).subspan(from, count),
                      [&](std::size_t k, std::string_view reference) {
                        if (memory::LargestFreeBlock() > search::kEvaluationMemory &&
                            search::AppendReference(reference, head, tail)) {
                          return true;
                        }
                        fullAt = lineOf[from + k];
                        return false;
                      });
    for (std::size_t k = from; k < from + count; ++k) {
      if (outcomes[k] == text::LookupOutcome::kFound ||
          outcomes[k] == text::LookupOutcome::kCutShort) {
        lineFound[static_cast<std::size_t>(lineOf[k])] = true;
      }
    }
    from += count;
  }
  for (std::int32_t line = 0; line < fullAt; ++line) {
    ++(lineFound[static_cast<std::size_t>(line)] ? read.held : read.passedOver);
  }
  read.unread = lines - fullAt;
  return read;
}

std::string Lines(std::int32_t count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

// Says how the file was read: not at all, with lines passed over, or up to a full list.
// False when the window found no memory.
bool ShowHowItWasRead(const Read& read, bool any) {
  if (!read.opened) {
    return tui::MessageBox(
        kRect, kMessageStyle, "I/O Error",
        {{4, 4, "Unable to read the specified"}, {4, 5, "file."}, {4, 7, "Press a key."}},
        tui::Dismiss::AnyKey);
  }
  if (read.unread > 0) {
    const std::string counted =
        Lines(read.held) + " read, " + std::to_string(read.unread) + " not:";
    const std::string passed =
        read.passedOver > 0 ? std::to_string(read.passedOver) + " passed over: not references."
                            : "";
    return tui::MessageBox(kRect, kMessageStyle, "List Full",
                           {{4, 4, counted},
                            {4, 5, "the list holds no more."},
                            {4, 6, passed},
                            {4, 7, "Press a key."}},
                           tui::Dismiss::AnyKey);
  }
  const std::string passed =
      Lines(read.passedOver) + (read.passedOver == 1 ? " was" : " were") + " passed over:";
  return tui::MessageBox(
      kRect, kMessageStyle, any ? "List Read" : "None Found",
      {{4, 4, passed}, {4, 5, "not references of these books."}, {4, 7, "Press a key."}},
      tui::Dismiss::AnyKey);
}

}  // namespace

LoadOutcome LoadSavedList(const text::Library& library, search::FoundList& found,
                          std::int32_t& unread) {
  tui::Window dialog;
  if (!tui::OpenDialog(kRect, kDialogStyle, "Read a Saved List", dialog)) {
    return LoadOutcome::kOutOfMemory;
  }
  tui::WriteAt(4, 4, "Enter the full file name and path");
  tui::WriteAt(4, 5, "of a list saved with S.");
  String255 name;
  tui::EditNewField(4, 7, kFieldWidth, true, name);
  tui::CloseDialog(dialog);
  if (name.empty()) return LoadOutcome::kKept;

  search::FoundList loaded = memory::kNil;
  const Read read = ReadReferences(name.view(), library, loaded);
  const bool any = loaded != memory::kNil;
  if ((!read.opened || !any || read.passedOver > 0 || read.unread > 0) &&
      !ShowHowItWasRead(read, any)) {
    search::FreeFoundList(loaded);
    return LoadOutcome::kOutOfMemory;
  }
  if (!any) return LoadOutcome::kKept;
  search::FreeFoundList(found);
  found = loaded;
  unread = read.unread;
  return LoadOutcome::kLoaded;
}

}  // namespace shell
