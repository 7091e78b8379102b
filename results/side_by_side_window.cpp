#include "results/side_by_side_window.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/dos_names.h"
#include "platform/key_codes.h"
#include "results/commentary_window.h"
#include "results/passage_frame.h"
#include "results/verse_copy.h"
#include "results/verse_text_window.h"
#include "search/found_list.h"
#include "text/numbering.h"
#include "text/reference.h"
#include "text/strongs_tags.h"
#include "text/verse_passage.h"
#include "tui/colours.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/window.h"

namespace results {
namespace {

using namespace platform::key;

using namespace passage;

constexpr char kSearchedMark = 16;  // a right-pointing triangle: the translation searched

// The texts of all translations together; what does not fit is cut, and says so.
constexpr std::size_t kTextBytes = 48 * 1024;
constexpr int kMaxLines = 3000;

enum class LineKind : std::uint8_t {
  kHeading,    // a translation's name and title
  kReference,  // a verse's reference, when the match has several
  kText,       // a piece of a verse
  kNote,       // a piece of a message: a verse missing, a file that cannot be read
  kBlank,
};

// One line of the window: a piece [start, start + length) of the text at offset in the pool.
struct SideLine {
  LineKind kind;
  std::uint32_t offset;
  std::uint16_t textLength;
  std::uint16_t start;
  std::uint16_t length;
};

struct SideView {
  text::VersePassage searched;  // the match's verses in the searched translation
  text::VersePassage verse;     // one verse of another translation
  char text[kTextBytes];
  // Per character of text: what the side data marks of it (kRedMark, kAddedMark) and what a
  // place of the criterion stands on (kFoundMark).
  std::uint8_t marks[kTextBytes];
  std::size_t textUsed;
  bool markupShown;  // the words of Christ and the translators' words in their colours
  SideLine lines[kMaxLines];
  int lineCount;
  int scroll;
  bool full;  // text or lines ran out
};

// Room kept for the note that says the window is full.
constexpr std::size_t kNoteReserve = 64;
constexpr int kLineReserve = 2;

void AddLine(SideView& view, LineKind kind, std::uint32_t offset, std::size_t textLength,
             std::size_t start, std::size_t length) {
  if (view.lineCount == kMaxLines) return;
  view.lines[view.lineCount++] = {kind, offset, static_cast<std::uint16_t>(textLength),
                                  static_cast<std::uint16_t>(start),
                                  static_cast<std::uint16_t>(length)};
}

// Puts text in the pool and its lines in the window, wrapped for the notes and verses; once
// the room is used up, nothing more.
// The note that ends a full window goes in the room kept for it (last).
void Add(SideView& view, LineKind kind, std::string_view text, bool last = false,
         std::string_view marks = {}) {
  const bool room = view.textUsed + text.size() <= kTextBytes - kNoteReserve &&
                    view.lineCount + static_cast<int>(text.size()) / (kTextWidth / 2) + 1 <=
                        kMaxLines - kLineReserve;
  if (!last && (view.full || !room)) {
    view.full = true;
    return;
  }
  const auto offset = static_cast<std::uint32_t>(view.textUsed);
  text.copy(view.text + view.textUsed, text.size());
  for (std::size_t c = 0; c < text.size(); ++c) {
    view.marks[view.textUsed + c] =
        c < marks.size() ? static_cast<std::uint8_t>(marks[c]) : std::uint8_t{0};
  }
  view.textUsed += text.size();
  if (kind == LineKind::kText || kind == LineKind::kNote) {
    WrapText(text, kTextWidth, [&](std::size_t start, std::size_t length) {
      AddLine(view, kind, offset, text.size(), start, length);
    });
  } else {
    AddLine(view, kind, offset, text.size(), 0, text.size());
  }
}

// What was read of one verse of the match in another translation.
struct VerseRead {
  text::PassageOutcome outcome = text::PassageOutcome::kNoVerse;
  std::string text;   // without its Strong's tags
  std::string marks;  // what the side data marks of each of its characters
};

// The marks of a verse's characters as it is shown without its tags: the side data's, and where
// a place of the criterion stands.
std::string VerseMarks(text::SideData* side, const text::PassageVerse& verse,
                       const FoundMarks& found) {
  std::string marks = SideMarksOf(side, verse.Reference.view(), verse.text());
  ForEachShownFound(found, verse.text(), false, [&marks](std::size_t from, std::size_t to) {
    if (marks.size() < to) marks.resize(to, '\0');
    for (std::size_t c = from; c < to; ++c) {
      marks[c] = static_cast<char>(static_cast<std::uint8_t>(marks[c]) | kFoundMark);
    }
  });
  return marks;
}

// The verses of `references` in another translation's book file, read in one pass (and one
// more after each verse the file lacks, for the verses behind it); each verse marked where the
// criterion's places stand in it.
void ReadVerses(SideView& view, const FoundText& found, text::SideData* side,
                std::string_view fileName, std::span<const ShortString<11>> all,
                VerseRead (&reads)[text::kPassageVerses]) {
  for (std::size_t from = 0; from < all.size();) {
    std::size_t delivered = from;
    std::size_t lacking = all.size();
    text::ReadPassages(
        fileName, all.subspan(from), 1, &view.verse,
        [&](std::string_view, text::PassageOutcome outcome, const text::VersePassage& passage) {
          VerseRead& read = reads[delivered];
          read.outcome = outcome;
          if (outcome == text::PassageOutcome::kFound) {
            const text::PassageVerse* verse = &passage.Verses[0];
            FoundMarks marks[1];
            MarkFound(found, std::span(&verse, 1), marks, side);
            read.text = text::WithoutStrongsTags(verse->text());
            read.marks = VerseMarks(side, *verse, marks[0]);
          } else if (outcome == text::PassageOutcome::kNoVerse && lacking == all.size()) {
            lacking = delivered;
          }
          ++delivered;
        });
    from = lacking + 1;
  }
}

// The reference in the translation's own numbering of the verse the searched translation
// (numbered `numbering`) gives `reference`.
std::string OwnReference(std::string_view reference, int book, text::Numbering numbering,
                         const ListedText& translation) {
  std::uint32_t chapter = 0;
  std::uint32_t verse = 0;
  if (!text::ChapterAndVerse(reference, chapter, verse)) return std::string(reference);
  const text::VerseNumber number{book, static_cast<std::uint16_t>(chapter),
                                 static_cast<std::uint16_t>(verse)};
  const text::VerseNumber own =
      text::Renumbered(number, numbering, text::NumberingOf(translation.name));
  return own == number ? std::string(reference) : text::VerseText(own);
}

// The verses of one translation: those of the match by their references in its own numbering,
// each in its place; for the searched translation (searched), the match's own. A match of
// several verses (headed) names each verse, and so does a verse the translation numbers
// otherwise than the searched one (numbering).
void AddTranslation(SideView& view, const FoundText& found, const ListedText& translation,
                    bool searched, bool headed, int book, text::Numbering numbering) {
  if (view.lineCount > 0) AddLine(view, LineKind::kBlank, 0, 0, 0, 0);
  std::string heading(1, searched ? kSearchedMark : ' ');
  heading.append(" ").append(translation.name);
  if (!translation.title.empty()) heading.append("  ").append(translation.title);
  Add(view, LineKind::kHeading, heading.substr(0, kTextWidth));
  const text::VersePassage& match = view.searched;
  const std::string_view fileName = translation.library.FileOf(book);
  ShortString<11> references[text::kPassageVerses];
  for (int v = 0; v < match.VerseCount; ++v) {
    references[v].Assign(
        searched ? std::string(match.Verses[v].Reference.view())
                 : OwnReference(match.Verses[v].Reference.view(), book, numbering, translation));
  }
  VerseRead reads[text::kPassageVerses];
  // The translation's side data, opened once for its verses.
  const std::unique_ptr<text::SideData> side = OpenSideDataOf(translation.library.DataPath());
  // The searched translation's verses marked as the search read the match's window.
  FoundMarks matchMarks[text::kPassageVerses];
  if (searched) {
    const text::PassageVerse* verses[text::kPassageVerses];
    for (int v = 0; v < match.VerseCount; ++v) verses[v] = &match.Verses[v];
    MarkFound(found, std::span(verses, match.VerseCount), matchMarks, side.get());
  } else {
    ReadVerses(view, found, side.get(), fileName,
               std::span<const ShortString<11>>(references, match.VerseCount), reads);
    // Verses of the match that stand in one verse of this translation show it each.
    for (int v = 1; v < match.VerseCount; ++v) {
      if (references[v].view() == references[v - 1].view()) reads[v] = reads[v - 1];
    }
  }
  for (int v = 0; v < match.VerseCount; ++v) {
    const std::string_view searchedReference = match.Verses[v].Reference.view();
    const std::string reference(references[v].view());
    if (headed || reference != searchedReference) Add(view, LineKind::kReference, reference);
    if (searched) {
      Add(view, LineKind::kText, text::WithoutStrongsTags(match.Verses[v].text()), false,
          VerseMarks(side.get(), match.Verses[v], matchMarks[v]));
      continue;
    }
    switch (reads[v].outcome) {
      case text::PassageOutcome::kFound:
        Add(view, LineKind::kText, reads[v].text, false, reads[v].marks);
        break;
      case text::PassageOutcome::kNoVerse:
        Add(view, LineKind::kNote, reference + " is not in this translation.");
        break;
      case text::PassageOutcome::kNoFile:
        Add(view, LineKind::kNote, "The book file cannot be opened: " + std::string(fileName));
        return;
      case text::PassageOutcome::kReadFailed:
        Add(view, LineKind::kNote, "The book file cannot be read: " + std::string(fileName));
        return;
    }
  }
}

// Whether the translation is the one searched: the same folder of book files.
bool IsSearched(const FoundText& found, const ListedText& translation) {
  return translation.library.SameBooksAs(*found.library);
}

bool IsListed(const FoundText& found) {
  for (const ListedText& translation : found.translations) {
    if (IsSearched(found, translation)) return true;
  }
  return false;
}

void ReadEntry(SideView& view, const FoundText& found, std::int32_t current) {
  view.textUsed = 0;
  view.lineCount = 0;
  view.scroll = 0;
  view.full = false;
  search::FoundList cursor = found.head;
  search::SkipFound(cursor, current);
  const std::string_view reference = search::NodeAt(cursor)->Reference.view();
  const int book = found.library->BookNamedBy(reference);
  const std::string_view fileName = found.library->FileOf(book);
  const bool matchRead = text::ReadPassage(fileName, reference, found.verses, view.searched) ==
                         text::PassageOutcome::kFound;
  // The verses the match read, as T shows them.
  if (matchRead) view.searched.VerseCount = MatchVerses(view.searched, found);
  if (!matchRead) {
    // The file changed since the search: the recorded reference alone is looked up in each.
    view.searched.VerseCount = 1;
    view.searched.Verses[0].Reference.Assign(reference);
  }
  const bool headed = found.verses > 1;
  const text::Numbering numbering = text::NumberingOf(SearchedShortName(found));
  // A data path the list does not hold goes by its folder's name, first.
  if (!IsListed(found)) {
    AddTranslation(view, found, ListedText{SearchedShortName(found), "", *found.library}, matchRead,
                   headed, book, numbering);
  }
  for (const ListedText& translation : found.translations) {
    AddTranslation(view, found, translation, matchRead && IsSearched(found, translation), headed,
                   book, numbering);
  }
  // The reader's notes on the match's verses, once, whatever the translation.
  for (int v = 0; found.notes != nullptr && v < view.searched.VerseCount; ++v) {
    const std::string_view verse = view.searched.Verses[v].Reference.view();
    const std::string note = found.notes->NoteOn(verse);
    if (note.empty()) continue;
    AddLine(view, LineKind::kBlank, 0, 0, 0, 0);
    Add(view, LineKind::kNote, "Note on " + std::string(verse) + ": " + note);
  }
  if (view.full) Add(view, LineKind::kNote, "...", true);
}

void DrawLine(const SideView& view, const SideLine& line) {
  const std::string_view text(view.text + line.offset, line.textLength);
  switch (line.kind) {
    case LineKind::kHeading:
    case LineKind::kReference:
      tui::SetColors(tui::Role::PassageHeading);
      tui::WriteText(text.substr(line.start, line.length));
      break;
    case LineKind::kText:
      WriteLineMarked(text, line.start, line.length, view.marks + line.offset, view.markupShown);
      break;
    case LineKind::kNote:
      tui::SetColors(tui::Role::PassageText);
      tui::WriteText(text.substr(line.start, line.length));
      break;
    case LineKind::kBlank:
      break;
  }
}

void Draw(const SideView& view, tui::Window& window) {
  tui::ActivateWindow(window);
  DrawLines(view.scroll, view.lineCount, [&view](int index) { DrawLine(view, view.lines[index]); });
  tui::DeactivateWindow(window);
}

void Scroll(SideView& view, std::uint8_t scan) {
  view.scroll = Scrolled(view.scroll, scan, view.lineCount);
}

// The verses shown, a line for each translation that holds any of them, in the window's order:
// what C and F hand on.
std::vector<std::string> CiteEach(const SideView& view, const FoundText& found, CiteForm form) {
  std::vector<std::string> lines;
  const text::VersePassage& match = view.searched;
  const int book = found.library->BookNamedBy(match.Verses[0].Reference.view());
  auto passage = std::make_unique<text::VersePassage>();
  const text::Numbering numbering = text::NumberingOf(SearchedShortName(found));
  // Each verse by the translation's own reference of it.
  const auto cite = [&](const ListedText& translation, const std::string& name) {
    std::vector<text::PassageVerse> verses;
    for (int v = 0; v < match.VerseCount; ++v) {
      const std::string reference =
          OwnReference(match.Verses[v].Reference.view(), book, numbering, translation);
      if (text::ReadPassage(translation.library.FileOf(book), reference, 1, *passage) ==
          text::PassageOutcome::kFound) {
        verses.push_back(passage->Verses[0]);
      }
    }
    if (!verses.empty()) lines.push_back(CiteVerses(verses, name, form));
  };
  if (!IsListed(found)) {
    cite(ListedText{SearchedShortName(found), "", *found.library}, SearchedName(found));
  }
  for (const ListedText& translation : found.translations) {
    cite(translation, CitedName(translation.name));
  }
  return lines;
}

}  // namespace

bool ShowSideBySide(const FoundText& found, tui::ListModel& list,
                    const std::function<void()>& drawList) {
  // The text is held apart from the memory the found list fills, so a full list leaves it room.
  const auto view = std::make_unique<SideView>();
  tui::Window window;
  if (!tui::OpenWindow({kX1, kY1, kX2, kY2}, kStyle, window)) return false;
  // As T shows them, M there switching them.
  view->markupShown = found.markupShown == nullptr || *found.markupShown;
  std::int32_t shown = 0;
  bool noticed = false;  // the title holds a notice until the next key
  for (;;) {
    if (shown != list.Current) {
      shown = list.Current;
      TitleWithReference(found.head, list.Current, window);
      ReadEntry(*view, found, list.Current);
    }
    Draw(*view, window);
    const tui::Key key = tui::ReadWholeKey();
    if (noticed) {
      noticed = false;
      TitleWithReference(found.head, list.Current, window);
    }
    const char letter = base::UpperChar(static_cast<char>(key.code));
    if (key.extended && (key.code == kLeft || key.code == kRight)) {
      tui::MoveInList(list, key.code == kLeft ? kUp : kDown);
      if (shown != list.Current) drawList();
    } else if (key.extended) {
      Scroll(*view, key.code);
    } else if (key.code == kEsc || letter == 'W') {
      break;
    } else if (letter == 'C' || letter == 'F') {
      const std::vector<std::string> lines = CiteEach(
          *view, found, letter == 'F' ? CiteForm::kReferenceFirst : CiteForm::kReferenceAfter);
      if (!lines.empty() && !HandOnVerses(lines, window)) {
        tui::CloseWindow(window);
        return false;
      }
      noticed = !lines.empty();
    } else if (letter == 'K' || letter == 'X') {
      const std::string reference = ReferenceAt(found.head, list.Current);
      if (!(letter == 'K' ? ShowCommentaryOn(found, reference)
                          : ShowCrossReferences(found, reference))) {
        tui::CloseWindow(window);
        return false;
      }
    }
  }
  tui::CloseWindow(window);
  return true;
}

}  // namespace results
