#include "results/reference_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "results/found_text.h"
#include "results/verse_text_window.h"
#include "search/found_list.h"
#include "text/reference.h"
#include "text/verse_lookup.h"
#include "tui/dialog.h"
#include "tui/line_editor.h"
#include "tui/list_model.h"

namespace results {
namespace {

constexpr tui::Rect kRect = {20, 6, 60, 13};
constexpr std::uint8_t kFieldWidth = 34;
// The text window shows at most this many verses of one passage.
constexpr std::int32_t kMostVersesAtOnce = 9;

// A message of a line of 34 characters and a second that runs on to the line below it at its
// last blank within them ("'Jo' could be Joshua, Job, Joel, Jonah or John"), that waits for a
// key.
bool Tell(std::string_view title, std::string_view first, std::string_view second,
          tui::Role shadow) {
  std::size_t cut = second.size() <= kFieldWidth ? second.size() : second.rfind(' ', kFieldWidth);
  if (cut == std::string_view::npos || cut == 0) cut = kFieldWidth;
  const std::string_view rest = second.substr(std::min(cut + 1, second.size()));
  return tui::MessageBox(kRect, {tui::Role::Dialog, shadow}, title,
                         {{4, 4, first.substr(0, kFieldWidth)},
                          {4, 5, second.substr(0, cut)},
                          {4, 6, rest.substr(0, kFieldWidth)},
                          {4, 7, "Press a key."}},
                         tui::Dismiss::AnyKey);
}

// The first verse of each page of nine of the spans, in their order, in a found list. The last
// page of a span of more than nine verses ends with the span, going back over verses of the
// page before it rather than on past the span.
search::FoundList PagesOf(const text::Library& library, std::span<const text::VerseSpan> spans) {
  search::FoundList head = memory::kNil;
  search::FoundList tail = memory::kNil;
  bool room = true;
  for (std::size_t s = 0; s < spans.size() && room; ++s) {
    search::FoundList verses = memory::kNil;
    search::FoundList last = memory::kNil;
    room = search::AppendVerses(library.FileOf(spans[s].book), spans[s], verses, last);
    const std::int32_t count = search::CountFound(verses);
    const std::int32_t lastPage = count > kMostVersesAtOnce ? count - kMostVersesAtOnce : 0;
    std::int32_t at = 0;
    for (search::FoundList cursor = verses; cursor != memory::kNil && room;
         cursor = search::NodeAt(cursor)->Next, ++at) {
      if ((at % kMostVersesAtOnce == 0 && at < lastPage) || at == lastPage) {
        room = search::AppendReference(search::NodeAt(cursor)->Reference.view(), head, tail);
      }
    }
    search::FreeFoundList(verses);
  }
  return head;
}

}  // namespace

bool ShowReading(const text::Library& library, std::span<const text::VerseSpan> spans,
                 std::string_view asked, tui::Role shadow) {
  search::FoundList head = PagesOf(library, spans);
  const std::int32_t count = search::CountFound(head);
  bool shown = true;
  if (count == 0) {
    shown = Tell("No Such Verse", asked, "The book files hold none of it.", shadow);
  } else {
    tui::ListModel list{count};
    const FoundText found{head, &library, static_cast<std::uint8_t>(kMostVersesAtOnce), nullptr};
    shown = ShowFoundText(found, list, [] {});
  }
  search::FreeFoundList(head);
  return shown;
}

bool ShowReference(const text::Library& library, std::span<const ListedText> translations,
                   tui::Role shadow) {
  tui::Window dialog;
  if (!tui::OpenDialog(kRect, {tui::Role::DialogBright, shadow}, "Look Up a Reference", dialog)) {
    return false;
  }
  tui::WriteAt(4, 4, "Enter a reference, such as");
  tui::WriteAt(4, 5, "John 3:16, Ps 23 or Gen 1:31-2:3.");
  String255 text;
  tui::EditNewField(4, 7, kFieldWidth, false, text);
  tui::CloseDialog(dialog);
  if (text.empty()) return true;

  std::vector<text::VerseSpan> spans;
  std::string problem;
  if (!text::ParseReferences(text.view(), spans, problem)) {
    return Tell("Unknown Reference", text.view(), problem, shadow);
  }
  search::FoundList head = memory::kNil;
  search::FoundList tail = memory::kNil;
  for (const text::VerseSpan& span : spans) {
    if (!search::AppendVerses(library.FileOf(span.book), span, head, tail)) break;
  }
  const std::int32_t count = search::CountFound(head);
  bool shown = true;
  if (count == 0) {
    shown = Tell("No Such Verse", text.view(), "The book files hold none of it.", shadow);
  } else {
    // One stretch of a few verses reads best whole; anything else a verse at a time.
    const bool whole = spans.size() == 1 && count <= kMostVersesAtOnce;
    tui::ListModel list{whole ? 1 : count};
    FoundText found{head, &library, static_cast<std::uint8_t>(whole ? count : 1), nullptr};
    found.translations = translations;
    shown = ShowFoundText(found, list, [] {});
  }
  search::FreeFoundList(head);
  return shown;
}

}  // namespace results
