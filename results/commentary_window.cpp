/*
 * Answers two requests made on a verse: its commentary entries, and its topics and cross
 * references. Both turn the reference into a key, read side data files and show the outcome in a
 * scrolling window, with a list to choose from first when there is a choice. A chosen topic or
 * cross reference becomes verse spans, which go to a nested results browser or, failing that, to a
 * plain window. A false result travels up through all these calls and means a window found no
 * memory; a file that could not be read is shown as text and counts as true.
 */
#include "results/commentary_window.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "base/text.h"
#include "platform/key_codes.h"
#include "results/browse_results.h"
#include "results/passage_frame.h"
#include "search/found_list.h"
#include "text/side_data.h"
#include "text/text_wrap.h"
#include "text/topics.h"
#include "text/verse_lookup.h"
#include "text/verse_passage.h"
#include "tui/colours.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace results {
namespace {

using namespace passage;
using namespace platform::key;

// The most verses a cross reference's window shows.
constexpr std::size_t kMostVerses = 40;

struct Line {
  bool heading;  // a reference or a title, else text
  std::string text;
};

// Cuts the line at the text width, because headings and the fixed messages are added without
// wrapping.
void DrawLine(const Line& line) {
  tui::SetColors(line.heading ? tui::Role::PassageHeading : tui::Role::PassageText);
  tui::WriteText(std::string_view(line.text).substr(0, kTextWidth));
}

// The wrapper reports offsets into text and each piece is copied out, so callers may pass a
// temporary string.
void AddWrapped(std::vector<Line>& lines, const std::string& text) {
  text::WrapText(text, kTextWidth, [&](std::size_t start, std::size_t length) {
    lines.push_back({false, text.substr(start, length)});
  });
}

bool ShowLines(std::string_view title, char closeLetter, const std::vector<Line>& lines) {
  return ShowScrollingLines(title, closeLetter, static_cast<int>(lines.size()),
                            [&](int index) { DrawLine(lines[static_cast<std::size_t>(index)]); });
}

// A list of the frame with a highlighted line: Up, Down, PgUp, PgDn, Home and End move it, Enter
// hands it to `open` and the list stays, Esc or `closeLetter` closes it. False when a window
// found no memory.
bool ChooseLines(std::string_view title, char closeLetter, const std::vector<std::string>& rows,
                 const std::function<bool(int)>& open) {
  const tui::CursorHidden noCursor;
  tui::Window window;
  if (!tui::OpenWindow({kX1, kY1, kX2, kY2}, kStyle, window)) return false;
  tui::SetWindowTitle(title, tui::Role::Title, window);
  const int count = static_cast<int>(rows.size());
  int current = 0;
  int scroll = 0;
  bool held = true;
  for (;;) {
    // Moves scroll only as far as needed to keep the current line visible. If kTextRows were 10,
    // current 12 would allow 3 to 12: a scroll of 0 becomes 3, a scroll of 5 stays. Going up to
    // current 2 then pulls scroll down to 2.
    scroll = std::clamp(scroll, std::max(0, current - kTextRows + 1), current);
    tui::ActivateWindow(window);
    DrawLines(scroll, count, [&](int index) {
      tui::SetColors(index == current ? tui::Role::Highlight : tui::Role::PassageText);
      std::string row = rows[static_cast<std::size_t>(index)];
      // Padding to the full width makes the highlight a whole bar, and the same call cuts a row
      // that is too long.
      row.resize(kTextWidth, ' ');
      tui::WriteText(row);
    });
    // The window is active only while it is drawn, so `open` puts up its own windows while this
    // one is inactive. The next pass draws every visible row again.
    tui::DeactivateWindow(window);
    const tui::Key key = tui::ReadWholeKey();
    if (key.extended) {
      // Any other extended key gives a page of 0 and so leaves the current line where it is.
      const int page = key.code == kPgUp ? -kTextRows : key.code == kPgDn ? kTextRows : 0;
      current = key.code == kUp     ? current - 1
                : key.code == kDown ? current + 1
                : key.code == kHome ? 0
                : key.code == kEnd  ? count - 1
                                    : current + page;
      // With no rows, End gives -1; the inner max keeps the upper bound at 0, so the bounds stay
      // in order and current returns to 0.
      current = std::clamp(current, 0, std::max(0, count - 1));
    } else if (key.code == kEnter && count > 0) {
      // A false from `open` ends the list too, but through the break, so this window is still
      // closed before the failure is passed on.
      held = open(current);
      // Only the typed key is raised to upper case, so closeLetter itself must be given as a
      // capital.
      if (!held) break;
    } else if (key.code == kEsc || base::UpperChar(static_cast<char>(key.code)) == closeLetter) {
      break;
    }
  }
  tui::CloseWindow(window);
  return held;
}

// The entries holding the verse, each wrapped, a blank line between; the title names the
// commentary and the narrowest range.
bool ShowEntries(const text::Commentary& commentary, const text::VerseKey& key) {
  std::string problem;
  std::vector<text::RangeEntry> entries;
  const std::unique_ptr<text::SideData> data = text::SideData::Open(commentary.file, problem);
  std::vector<Line> lines;
  std::string title = commentary.name;
  // A file that does not open and a failed read both end here, with the problem as the window's
  // text and the title left as the commentary's name alone.
  if (data == nullptr || !data->EntriesOf(key, entries, problem)) {
    AddWrapped(lines, problem);
  } else if (entries.empty()) {
    lines.push_back({false, "The commentary has no entry on the verse."});
  } else {
    const text::RangeEntry* narrowest = &entries.front();
    for (const text::RangeEntry& entry : entries) {
      if (!lines.empty()) lines.push_back({false, ""});
      text::WrapParagraphs(entry.text, kTextWidth, [&](std::size_t start, std::size_t length) {
        lines.push_back({false, entry.text.substr(start, length)});
      });
      // The range that starts last wins: of 1:1-5 and 1:3-4 the title gets 1:3-4. With equal
      // starts the earlier entry keeps its place. The pointer stays valid because entries does not
      // change in this loop.
      if (narrowest->range.first < entry.range.first) narrowest = &entry;
    }
    title += " on " + text::RangeText(narrowest->range);
  }
  return ShowLines(title, 'K', lines);
}

// The verses of spans (a cross reference's, a topic's) in the shown translation, each once
// under its reference, at most kMostVerses.
bool ShowVerses(const FoundText& found, std::string_view title,
                const std::vector<text::VerseSpan>& spans) {
  std::vector<Line> lines;
  std::size_t shown = 0;
  const auto slot = std::make_unique<text::VersePassage>();
  for (const text::VerseSpan& span : spans) {
    const std::string file(found.library->FileOf(span.book));
    std::vector<ShortString<11>> references;
    text::LookUpVerses(file, span, [&](std::string_view reference) {
      references.emplace_back().Assign(reference);
      // The reference is already added when the limit is tested: with 38 shown from earlier spans,
      // the second one here makes 40 and ends the lookup. This relies on shown being below the
      // limit on entry, which the break at the end of the loop ensures.
      return shown + references.size() < kMostVerses;
    });
    shown += references.size();
    text::ReadPassages(file, references, 1, slot.get(),
                       [&](std::string_view reference, text::PassageOutcome outcome,
                           const text::VersePassage& passage) {
                         // A verse that could not be read gets no lines, though it has already
                         // been counted towards the limit.
                         if (outcome != text::PassageOutcome::kFound) return;
                         lines.push_back({true, std::string(reference)});
                         AddWrapped(lines, std::string(passage.Verses[0].text()));
                       });
    if (shown >= kMostVerses) break;
  }
  if (lines.empty()) lines.push_back({false, "The translation shown has none of these verses."});
  return ShowLines(title, 'X', lines);
}

// The verses of spans in the results browser, over the windows beneath, until Esc or Backspace;
// in a browser X opened, or where the list cannot take them, in a window.
bool BrowseVerses(const FoundText& found, std::string_view title,
                  const std::vector<text::VerseSpan>& spans) {
  // The crossReferenced flag set below stops the nesting: a browser opened from here shows its own
  // cross references in a window instead of opening yet another browser. The viewer command is
  // tested because BrowseResults takes it by reference.
  if (found.viewerCommand == nullptr || found.crossReferenced) {
    return ShowVerses(found, title, spans);
  }
  search::FoundList head = search::FoundVersesOf(*found.library, spans);
  if (head == memory::kNil) return ShowVerses(found, title, spans);
  // Works on a copy, so the caller's list and its search details stay as they are. The viewer
  // command is still the same string, so a viewer changed in the nested browser remains changed
  // after it closes.
  FoundText verses = found;
  verses.head = head;
  verses.verses = 1;
  verses.foundBy = nullptr;
  verses.unreadLines = 0;
  verses.keeper = nullptr;  // its keeper would keep the list with the search that found the first
  verses.crossReferenced = true;
  // Ctrl+C there leaves it as Esc does: the program ends from the first list.
  const BrowseEnd end = BrowseResults(verses, *found.viewerCommand);
  // The list was built here and belongs to this function, so it is freed however the browser was
  // left, and only after it has returned.
  search::FreeFoundList(head);
  return end != BrowseEnd::kOutOfMemory;
}

// The verses of the topic of that name in the topics beside the shown translation.
bool BrowseTopic(const FoundText& found, const std::string& name) {
  std::string problem;
  const std::string file = text::TopicsFileFor(found.library->DataPath());
  const std::unique_ptr<text::SideData> topics = text::SideData::Open(file, problem);
  text::NamedList topic;
  bool present = false;
  // The topics file is opened afresh after the choice was made, so the name may be missing by now.
  // That case leaves problem empty and gets its own message, while a failed read shows its
  // problem.
  if (topics == nullptr || !text::FindTopic(*topics, name, topic, present, problem) || !present) {
    std::vector<Line> lines;
    AddWrapped(lines, problem.empty() ? "The topic is no longer there." : problem);
    return ShowLines(name, 'X', lines);
  }
  return BrowseVerses(found, name, text::TopicSpans(topic));
}

}  // namespace

// Steps through its own copy of the head, so the caller's list position does not move. The
// position must lie within the list, since the node reached is used without a test for kNil. The
// result is a copy and outlives the list.
std::string ReferenceAt(search::FoundList head, std::int32_t current) {
  search::SkipFound(head, current);
  return std::string(search::NodeAt(head)->Reference.view());
}

// Gives each set of books one source, the shown text first, then the other translations in their
// order, then the commentaries. If the shown text is the second of three different translations,
// the order is second, first, third.
std::vector<text::CrossReferenceSource> CrossReferenceSourcesOf(const FoundText& found) {
  std::vector<text::CrossReferenceSource> sources;
  std::vector<const text::Library*> taken;
  const auto take = [&](const std::string& name, const text::Library& library) {
    for (const text::Library* other : taken) {
      if (other->SameBooksAs(library)) return;
    }
    taken.push_back(&library);
    sources.push_back({name, text::SideDataFile(library.DataPath())});
  };
  if (found.library != nullptr) {
    // The plain name stays only when no listed translation has the same books as the shown one.
    std::string name = "text";
    for (const ListedText& listed : found.translations) {
      if (listed.library.SameBooksAs(*found.library)) name = listed.name;
    }
    take(name, *found.library);
  }
  for (const ListedText& listed : found.translations) take(listed.name, listed.library);
  if (!found.commentaries.empty()) {
    for (const text::Commentary& commentary : text::Commentaries(found.commentaries)) {
      sources.push_back({commentary.name, commentary.file});
    }
  }
  return sources;
}

bool ShowCommentaryOn(const FoundText& found, std::string_view reference) {
  text::VerseKey key;
  // A reference that gives no key shows nothing and still returns true, because false would be
  // taken as lack of memory.
  if (!text::KeyOfReference(reference, key)) return true;
  const std::vector<text::Commentary> commentaries = found.commentaries.empty()
                                                         ? std::vector<text::Commentary>()
                                                         : text::Commentaries(found.commentaries);
  if (commentaries.empty()) {
    std::vector<Line> lines;
    AddWrapped(lines,
               "No commentary is imported: veradyne-import --comments imports the "
               "installed ones.");
    return ShowLines("Commentary", 'K', lines);
  }
  if (commentaries.size() == 1) return ShowEntries(commentaries.front(), key);
  std::vector<std::string> rows;
  for (const text::Commentary& commentary : commentaries) {
    std::string problem;
    const std::unique_ptr<text::SideData> data = text::SideData::Open(commentary.file, problem);
    // A commentary that does not open still gets a row, with the problem in place of its source.
    // Rows and commentaries thus keep the same indexes, which the choice below depends on.
    rows.push_back(commentary.name + "  " + (data != nullptr ? data->Source() : problem));
  }
  return ChooseLines("Commentaries", 'K', rows, [&](int line) {
    return ShowEntries(commentaries[static_cast<std::size_t>(line)], key);
  });
}

// found.library must be set, since its data path is read without a test.
bool ShowCrossReferences(const FoundText& found, std::string_view reference) {
  text::VerseKey key;
  if (!text::KeyOfReference(reference, key)) return true;
  const std::string title = "Topics and cross references of " + std::string(reference);
  std::vector<std::string> topics;
  std::vector<text::CrossReference> references;
  std::string problem;
  // If either lookup fails, only the problem is shown, never a partial list.
  if (!text::TopicsCitingVerse(found.library->DataPath(), key, topics, problem) ||
      !text::CrossReferencesOf(key, CrossReferenceSourcesOf(found), references, problem)) {
    std::vector<Line> lines;
    AddWrapped(lines, problem);
    return ShowLines(title, 'X', lines);
  }
  std::vector<std::string> rows;
  const auto row = [&rows](std::string first, std::string_view rest) {
    // The second column starts at position 16, or one blank after a longer first part: "GEN 1:1"
    // is padded from 7 to 16 characters, a topic of 20 characters to 21.
    first.resize(std::max<std::size_t>(first.size() + 1, 16), ' ');
    rows.push_back(first.append(rest));
  };
  for (const std::string& topic : topics) row(topic, "topic");
  for (const text::CrossReference& cross : references) {
    // Both labels are ten characters wide, so the source names line up.
    row(text::RangeText(cross.verses),
        (cross.citedBy ? "cites it  " : "cited     ") + cross.source);
  }
  if (rows.empty()) {
    std::vector<Line> lines{{false, "The verse has no topics or cross references."}};
    return ShowLines(title, 'X', lines);
  }
  return ChooseLines(title, 'X', rows, [&](int line) {
    const auto at = static_cast<std::size_t>(line);
    if (at < topics.size()) return BrowseTopic(found, topics[at]);
    const text::VerseRange& verses = references[at - topics.size()].verses;
    return BrowseVerses(found, text::RangeText(verses), {text::SpanOfRange(verses)});
  });
}

}  // namespace results
