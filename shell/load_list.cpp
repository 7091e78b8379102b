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

struct Read {
  bool opened = false;
  std::int32_t passedOver = 0;  // lines that are not references of these books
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
  bool memoryOut = false;
  const std::span<const text::VerseSpan> all(spans);
  for (std::size_t from = 0; from < all.size() && !memoryOut;) {
    const std::size_t count = text::SpansInOrder(all.subspan(from));
    text::LookUpSpans(library.FileOf(all[from].book).view(), all.subspan(from, count),
                      std::span(outcomes).subspan(from, count),
                      [&](std::size_t, std::string_view reference) {
                        memoryOut = memory::LargestFreeBlock() <= search::kEvaluationMemory ||
                                    !search::AppendReference(reference, head, tail);
                        return !memoryOut;
                      });
    for (std::size_t k = from; k < from + count; ++k) {
      if (outcomes[k] == text::LookupOutcome::kFound) {
        lineFound[static_cast<std::size_t>(lineOf[k])] = true;
      }
    }
    from += count;
  }
  for (const bool found : lineFound) read.passedOver += found ? 0 : 1;
  return read;
}

}  // namespace

LoadOutcome LoadSavedList(const text::Library& library, search::FoundList& found) {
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
  if (!read.opened || !any || read.passedOver > 0) {
    const std::string passed = std::to_string(read.passedOver) +
                               (read.passedOver == 1 ? " line was" : " lines were") +
                               " passed over:";
    const bool shown =
        !read.opened
            ? tui::MessageBox(
                  kRect, kMessageStyle, "I/O Error",
                  {{4, 4, "Unable to read the specified"}, {4, 5, "file."}, {4, 7, "Press a key."}},
                  tui::Dismiss::AnyKey)
            : tui::MessageBox(kRect, kMessageStyle, any ? "List Read" : "None Found",
                              {{4, 4, passed},
                               {4, 5, "not references of these books."},
                               {4, 7, "Press a key."}},
                              tui::Dismiss::AnyKey);
    if (!shown) {
      search::FreeFoundList(loaded);
      return LoadOutcome::kOutOfMemory;
    }
  }
  if (!any) return LoadOutcome::kKept;
  search::FreeFoundList(found);
  found = loaded;
  return LoadOutcome::kLoaded;
}

}  // namespace shell
