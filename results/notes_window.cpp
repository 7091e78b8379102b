#include "results/notes_window.h"

#include <string_view>

#include "results/passage_frame.h"
#include "results/verse_text_window.h"
#include "tui/colours.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace results {
namespace {

// Where the text window stands, so that it covers it whole.
using namespace passage;

struct NoteLine {
  bool reference;  // a verse's reference, else a line of a note or a message
  std::string text;
};

// Each verse's reference, then its notes wrapped at blanks below it, each led by the word it
// is on where the note does not begin with it, and "See" for a note that cites other verses.
std::vector<NoteLine> LinesOf(std::span<const ModuleNotes> verses) {
  std::vector<NoteLine> lines;
  for (const ModuleNotes& verse : verses) {
    if (verse.notes.empty()) continue;
    lines.push_back({true, verse.reference});
    for (const text::VerseNote& note : verse.notes) {
      const std::string_view word =
          std::string_view(verse.text).substr(note.anchorStart, note.anchorLength);
      std::string shown;
      if (!word.empty() && !std::string_view(note.text).starts_with(word)) {
        shown.append(word).append(": ");
      }
      if (note.kind == text::NoteKind::kCrossReference) shown += "See ";
      shown += note.text;
      WrapText(shown, kTextWidth - 2, [&](std::size_t start, std::size_t length) {
        lines.push_back({false, "  " + shown.substr(start, length)});
      });
    }
  }
  if (lines.empty()) lines.push_back({false, "The verses shown have no notes."});
  return lines;
}

void DrawLine(const NoteLine& line) {
  tui::SetColors(line.reference ? tui::Role::PassageHeading : tui::Role::PassageText);
  tui::WriteText(std::string_view(line.text).substr(0, kTextWidth));
}

}  // namespace

bool ShowNotes(std::span<const ModuleNotes> verses) {
  const std::vector<NoteLine> lines = LinesOf(verses);
  return ShowScrollingLines("Notes", 'O', static_cast<int>(lines.size()), [&lines](int index) {
    DrawLine(lines[static_cast<std::size_t>(index)]);
  });
}

}  // namespace results
