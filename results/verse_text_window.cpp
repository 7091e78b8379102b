#include "results/verse_text_window.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/letter_fold.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "results/commentary_window.h"
#include "results/io_error_dialog.h"
#include "results/lexicon_window.h"
#include "results/notes_window.h"
#include "results/passage_frame.h"
#include "results/side_by_side_window.h"
#include "results/verse_copy.h"
#include "search/field_terms.h"
#include "search/found_places.h"
#include "text/lexicon.h"
#include "text/library.h"
#include "text/side_data.h"
#include "text/strongs_tags.h"
#include "text/verse_passage.h"
#include "tui/colours.h"
#include "tui/dialog.h"
#include "tui/read_whole_key.h"
#include "tui/screen.h"
#include "tui/scrolling_field.h"
#include "tui/window.h"

namespace results {
namespace {

using namespace platform::key;

using namespace passage;

constexpr char kRecordedMark = 16;  // a right-pointing triangle

enum class LineKind : std::uint8_t { kTitle, kHeading, kText, kBlank, kCut, kMessage, kNote };

// A verse's note stands under its text, its lines behind this label or as far in.
constexpr std::string_view kNoteLabel = "Note: ";

// One line of the window: a piece of a verse's text, of the message, a verse's reference
// (kHeading) or one of the headings before it (kTitle, start its number).
struct TextLine {
  LineKind kind;
  std::uint8_t verse;
  std::uint16_t start;
  std::uint16_t length;
};

// Lines break at blanks, so two lines in a row hold at least a width of text: a verse's text
// takes at most twice its length over the width, plus one, lines; then its heading, the blank
// line before it and the mark of a cut verse; and its note of at most 255 characters.
constexpr int kLinesPerVerse = static_cast<int>(text::kVerseTextCapacity) / (kTextWidth / 2) + 4 +
                               255 / ((kTextWidth - 6) / 2) + 1;
constexpr int kMaxLines = text::kPassageVerses * kLinesPerVerse;

// The Strong's numbers of the verses shown, for the lexicon window.
constexpr int kMostNumbers = 400;

struct TextView {
  text::VersePassage passage;
  String255 message;
  TextLine lines[kMaxLines];
  int lineCount;
  int scroll;        // the line on the first text row, from 0
  bool showNumbers;  // a tagged text's Strong's numbers shown; hidden, they leave their words
  // Per verse: the characters of a word whose number the criterion names.
  std::bitset<text::kVerseTextCapacity> numberMarks[text::kPassageVerses];
  // Per verse: the characters the places of the criterion's terms stand on (not those under a
  // !), as the text is shown; and as the book file holds it, tags and all.
  std::bitset<text::kVerseTextCapacity> placeMarks[text::kPassageVerses];
  FoundMarks foundMarks[text::kPassageVerses];
  ShortString<7> numbers[kMostNumbers];
  int numberCount;
  int searchedCount;                      // the first numbers, those the criterion names
  String255 notes[text::kPassageVerses];  // per verse: the reader's note, empty for none
  // From the side data, per verse: the characters of the words of Christ and of the words the
  // translators added, the headings before it and its notes.
  std::bitset<text::kVerseTextCapacity> redMarks[text::kPassageVerses];
  std::bitset<text::kVerseTextCapacity> addedMarks[text::kPassageVerses];
  std::vector<std::string> titles[text::kPassageVerses];
  std::vector<text::VerseNote> moduleNotes[text::kPassageVerses];
  bool markupShown;  // the words of Christ and the translators' words in their colours
  // The verses read: the first and how many; the match's at first, PgUp and PgDn read on.
  ShortString<11> first;
  std::uint8_t count;
  // The match's verses by their lines in the book file, the recorded one first; they stay
  // marked wherever the reading goes.
  ShortString<11> recorded;
  std::uint32_t matchLines[text::kPassageVerses];
  int matchCount;
};

bool InMatch(const TextView& view, int verse) {
  const std::uint32_t line = view.passage.Verses[verse].LineNumber;
  return std::find(view.matchLines, view.matchLines + view.matchCount, line) !=
         view.matchLines + view.matchCount;
}

bool IsRecorded(const TextView& view, int verse) {
  return view.matchCount > 0 && view.passage.Verses[verse].LineNumber == view.matchLines[0];
}

void AddLine(TextView& view, LineKind kind, int verse, std::size_t start, std::size_t length) {
  if (view.lineCount == kMaxLines) return;
  view.lines[view.lineCount++] = {kind, static_cast<std::uint8_t>(verse),
                                  static_cast<std::uint16_t>(start),
                                  static_cast<std::uint16_t>(length)};
}

void Wrap(TextView& view, LineKind kind, int verse, std::string_view text) {
  WrapText(text, kTextWidth, [&view, kind, verse](std::size_t start, std::size_t length) {
    AddLine(view, kind, verse, start, length);
  });
}

void LayOut(TextView& view) {
  view.lineCount = 0;
  view.scroll = 0;
  if (!view.message.empty()) {
    Wrap(view, LineKind::kMessage, 0, view.message.view());
    return;
  }
  for (int v = 0; v < view.passage.VerseCount; ++v) {
    if (v > 0) AddLine(view, LineKind::kBlank, v, 0, 0);
    for (std::size_t t = 0; t < view.titles[v].size(); ++t) {
      AddLine(view, LineKind::kTitle, v, t, 0);
    }
    AddLine(view, LineKind::kHeading, v, 0, 0);
    Wrap(view, LineKind::kText, v, view.passage.Verses[v].text());
    if (view.passage.Verses[v].Cut) AddLine(view, LineKind::kCut, v, 0, 0);
    WrapText(view.notes[v].view(), kTextWidth - static_cast<int>(kNoteLabel.size()),
             [&view, v](std::size_t start, std::size_t length) {
               AddLine(view, LineKind::kNote, v, start, length);
             });
  }
}

// Keeps a number once; the numbers the criterion names come first, for the lexicon window.
void KeepNumber(TextView& view, std::string_view number, bool searched) {
  for (int i = 0; i < view.numberCount; ++i) {
    if (view.numbers[i].view() == number) return;
  }
  if (view.numberCount == kMostNumbers) return;
  const int at = searched ? view.searchedCount++ : view.numberCount;
  for (int i = view.numberCount; i > at; --i) view.numbers[i] = view.numbers[i - 1];
  view.numbers[at].Assign(number);
  ++view.numberCount;
}

// Takes the numbers of a tagged text's verses; hidden, they are taken out of the text
// (text::WalkStrongsTags). The word before a number that a place of the criterion stands on is
// marked.
void TakeNumbers(TextView& view) {
  view.numberCount = 0;
  view.searchedCount = 0;
  for (int v = 0; v < view.passage.VerseCount; ++v) {
    text::PassageVerse& verse = view.passage.Verses[v];
    std::bitset<text::kVerseTextCapacity>& marks = view.numberMarks[v];
    marks.reset();
    const FoundMarks& found = view.foundMarks[v];
    const std::string_view tagged = verse.text();
    const std::string shown = text::WalkStrongsTags(
        tagged, view.showNumbers,
        [&view, &marks, &found, tagged](const text::StrongsTag& tag, std::string_view before) {
          const auto at = static_cast<std::size_t>(tag.tag.data() - tagged.data());
          bool searched = false;
          for (std::size_t c = at; c < at + tag.tag.size(); ++c) searched = searched || found[c];
          KeepNumber(view, tag.number(), searched);
          if (!searched) return;
          std::size_t wordStart = tag.wordEnd;
          while (wordStart > 0 && before[wordStart - 1] != ' ') --wordStart;
          for (std::size_t c = wordStart; c < tag.wordEnd; ++c) marks.set(c);
        });
    // The text shown is never longer than the verse's.
    shown.copy(verse.Text, shown.size());
    verse.TextLength = static_cast<std::uint16_t>(shown.size());
  }
}

// The places of the criterion's terms in the verses shown, as the book file holds them and as
// they are shown: the match's verses read one after the other as the search read the match's
// window, each other verse read on or back as a window of its own.
void MarkPlaces(TextView& view, const FoundText& found) {
  const text::PassageVerse* match[text::kPassageVerses];
  int inMatch[text::kPassageVerses];
  std::size_t count = 0;
  FoundMarks marks[text::kPassageVerses];
  for (int v = 0; v < view.passage.VerseCount; ++v) {
    const text::PassageVerse* verse = &view.passage.Verses[v];
    if (InMatch(view, v)) {
      inMatch[count] = v;
      match[count++] = verse;
    } else {
      MarkFound(found, std::span(&verse, 1), &view.foundMarks[v]);
    }
  }
  MarkFound(found, std::span(match, count), marks);
  for (std::size_t i = 0; i < count; ++i) view.foundMarks[inMatch[i]] = marks[i];
  for (int v = 0; v < view.passage.VerseCount; ++v) {
    view.placeMarks[v].reset();
    ForEachShownFound(view.foundMarks[v], view.passage.Verses[v].text(), view.showNumbers,
                      [&view, v](std::size_t from, std::size_t to) {
                        for (std::size_t c = from; c < to; ++c) view.placeMarks[v].set(c);
                      });
  }
}

// What the side data beside the books keeps of the passage's verses, its places as the text is
// shown (Strong's numbers shown or hidden). A file that is missing or damaged gives nothing.
void ReadSide(TextView& view, const FoundText& found) {
  for (int v = 0; v < text::kPassageVerses; ++v) {
    view.redMarks[v].reset();
    view.addedMarks[v].reset();
    view.titles[v].clear();
    view.moduleNotes[v].clear();
  }
  const std::unique_ptr<text::SideData> data = OpenSideDataOf(found.library->DataPath());
  if (data == nullptr) return;
  std::string problem;
  for (int v = 0; v < view.passage.VerseCount; ++v) {
    const text::PassageVerse& verse = view.passage.Verses[v];
    text::VerseKey key;
    text::VerseSide side;
    if (!text::KeyOfReference(verse.Reference.view(), key) || !data->Verse(key, side, problem)) {
      continue;
    }
    const std::vector<std::size_t> to = text::ShownPlaces(verse.text(), view.showNumbers);
    const auto at = [&](std::size_t place) { return to[std::min(place, verse.text().size())]; };
    for (const text::TextSpan& span : side.spans) {
      // The divine name is in capitals already.
      if (span.kind == text::SpanKind::kDivine) continue;
      auto& marks = span.kind == text::SpanKind::kRed ? view.redMarks[v] : view.addedMarks[v];
      for (std::size_t c = at(span.start); c < at(std::size_t{span.start} + span.length); ++c) {
        marks.set(c);
      }
    }
    view.titles[v] = std::move(side.headings);
    for (text::VerseNote& note : side.notes) {
      const std::size_t start = at(note.anchorStart);
      note.anchorLength =
          static_cast<std::uint16_t>(at(std::size_t{note.anchorStart} + note.anchorLength) - start);
      note.anchorStart = static_cast<std::uint16_t>(start);
    }
    view.moduleNotes[v] = std::move(side.notes);
  }
}

std::string_view BookFileOf(const FoundText& found, std::string_view reference) {
  return found.library->FileOf(found.library->BookNamedBy(reference));
}

// What the window keeps of the verses just read into its passage.
void TakePassage(TextView& view, const FoundText& found) {
  ReadSide(view, found);
  MarkPlaces(view, found);
  TakeNumbers(view);
  for (int v = 0; v < view.passage.VerseCount; ++v) {
    view.notes[v].Assign(found.notes != nullptr
                             ? found.notes->NoteOn(view.passage.Verses[v].Reference.view())
                             : std::string());
  }
}

// Reads the verses view.first and view.count name; at the entry's first reading, the match's.
void ReadVerses(TextView& view, const FoundText& found) {
  const std::string_view fileName = BookFileOf(found, view.first.view());
  view.message.Assign("");
  for (auto& titles : view.titles) titles.clear();
  switch (text::ReadPassage(fileName, view.first.view(), view.count, view.passage)) {
    case text::PassageOutcome::kFound:
      // At the entry's first reading, the match's verses are those read up to the one that
      // completed it; they are the verses read from then on.
      if (view.matchCount == 0) {
        view.passage.VerseCount = MatchVerses(view.passage, found);
        view.count = view.passage.VerseCount;
        for (int v = 0; v < view.passage.VerseCount; ++v) {
          view.matchLines[view.matchCount++] = view.passage.Verses[v].LineNumber;
        }
      }
      TakePassage(view, found);
      break;
    case text::PassageOutcome::kNoFile:
      view.message.Assign("The book file cannot be opened: ");
      view.message.Append(fileName);
      break;
    case text::PassageOutcome::kNoVerse:
      view.message.Assign(
          "The book file no longer holds this verse; it has changed since the search.");
      break;
    case text::PassageOutcome::kReadFailed:
      view.message.Assign("The book file cannot be read: ");
      view.message.Append(fileName);
      break;
  }
  LayOut(view);
}

void ReadEntry(TextView& view, const FoundText& found, std::int32_t current) {
  search::FoundList cursor = found.head;
  search::SkipFound(cursor, current);
  view.recorded.Assign(search::NodeAt(cursor)->Reference.view());
  view.first = view.recorded;
  view.count = found.verses;
  view.matchCount = 0;
  ReadVerses(view, found);
}

enum class Reading : std::uint8_t { kAfter, kBefore, kChapter };

// PgDn past the last verse shown, PgUp before the first and the chapter key: the verses read
// instead of those shown; those shown stay where the book holds no more.
void ReadOn(TextView& view, const FoundText& found, Reading reading) {
  if (!view.message.empty()) return;
  const auto read = std::make_unique<text::VersePassage>();
  const text::VersePassage& shown = view.passage;
  text::PassageOutcome outcome = text::PassageOutcome::kNoVerse;
  if (reading == Reading::kChapter) {
    const std::size_t colon = view.recorded.view().find(':');
    if (colon == std::string_view::npos) return;
    ShortString<11> verseOne(view.recorded.view().substr(0, colon + 1));
    verseOne.Append("1");
    outcome = text::ReadPassage(BookFileOf(found, verseOne.view()), verseOne.view(),
                                text::kPassageVerses, *read);
  } else if (reading == Reading::kAfter) {
    const std::string_view last = shown.Verses[shown.VerseCount - 1].Reference.view();
    outcome = text::ReadPassage(BookFileOf(found, last), last, text::kPassageVerses, *read);
    // The last verse shown is read again first.
    if (read->VerseCount > 0) {
      std::copy(read->Verses + 1, read->Verses + read->VerseCount, read->Verses);
      --read->VerseCount;
    }
  } else {
    const std::string_view first = shown.Verses[0].Reference.view();
    outcome = text::ReadVersesBefore(BookFileOf(found, first), first, text::kPassageVerses, *read);
  }
  if (outcome != text::PassageOutcome::kFound || read->VerseCount == 0) return;
  view.passage = *read;
  view.first = view.passage.Verses[0].Reference;
  view.count = view.passage.VerseCount;
  for (auto& titles : view.titles) titles.clear();
  TakePassage(view, found);
  LayOut(view);
  // Read back, the text goes on from its foot.
  if (reading == Reading::kBefore) view.scroll = Scrolled(0, kEnd, view.lineCount);
}

// Writes the piece, each character in the colours of its role.
void WriteInRoles(std::string_view piece, const tui::Role* roles) {
  std::size_t i = 0;
  while (i < piece.size()) {
    std::size_t j = i;
    while (j < piece.size() && roles[j] == roles[i]) ++j;
    tui::SetColors(roles[i]);
    tui::WriteText(piece.substr(i, j - i));
    i = j;
  }
}

void DrawLine(const TextView& view, const TextLine& line) {
  const text::PassageVerse& verse = view.passage.Verses[line.verse];
  switch (line.kind) {
    case LineKind::kTitle: {
      tui::SetColors(tui::Role::PassageTitle);
      const std::string_view title = view.titles[line.verse][line.start];
      tui::WriteText(std::string("   ").append(title.substr(0, kTextWidth - 3)));
      break;
    }
    case LineKind::kHeading: {
      tui::SetColors(tui::Role::PassageHeading);
      String255 heading(IsRecorded(view, line.verse) ? std::string_view(&kRecordedMark, 1) : " ");
      heading.Append(" ");
      heading.Append(verse.Reference.view());
      // A verse with notes is marked; O shows them.
      if (!view.moduleNotes[line.verse].empty()) heading.Append(" *");
      if (!view.notes[line.verse].empty()) heading.Append("  [note]");
      tui::WriteText(heading.view());
      break;
    }
    case LineKind::kText: {
      tui::Role roles[kTextWidth];
      for (std::size_t c = 0; c < line.length; ++c) {
        const std::size_t at = line.start + c;
        if (view.numberMarks[line.verse].test(at) || view.placeMarks[line.verse].test(at)) {
          roles[c] = tui::Role::PassageWord;
        } else if (view.markupShown && view.addedMarks[line.verse].test(at)) {
          // The translators' words inside the words of Christ stay apart from them.
          roles[c] = tui::Role::PassageAdded;
        } else if (view.markupShown && view.redMarks[line.verse].test(at)) {
          roles[c] = tui::Role::PassageRed;
        } else {
          roles[c] = tui::Role::PassageText;
        }
      }
      WriteInRoles(verse.text().substr(line.start, line.length), roles);
      break;
    }
    case LineKind::kCut:
      tui::SetColors(tui::Role::PassageText);
      tui::WriteText("...");
      break;
    case LineKind::kMessage:
      tui::SetColors(tui::Role::PassageText);
      tui::WriteText(view.message.view().substr(line.start, line.length));
      break;
    case LineKind::kNote: {
      tui::SetColors(tui::Role::PassageHeading);
      String255 shown(line.start == 0 ? kNoteLabel : std::string_view("      "));
      shown.Append(view.notes[line.verse].view().substr(line.start, line.length));
      tui::WriteText(shown.view());
      break;
    }
    case LineKind::kBlank:
      break;
  }
}

void Draw(const TextView& view, tui::Window& window) {
  tui::ActivateWindow(window);
  DrawLines(view.scroll, view.lineCount, [&view](int index) { DrawLine(view, view.lines[index]); });
  tui::DeactivateWindow(window);
}

// Scrolls the text; PgDn at its foot and PgUp at its top read on in the book.
void Scroll(TextView& view, const FoundText& found, std::uint8_t scan) {
  const int scroll = Scrolled(view.scroll, scan, view.lineCount);
  if (scroll == view.scroll && (scan == kPgDn || scan == kPgUp)) {
    ReadOn(view, found, scan == kPgDn ? Reading::kAfter : Reading::kBefore);
    return;
  }
  view.scroll = scroll;
}

// E: the note on the recorded verse written or changed in a field that scrolls over the foot
// of the window; Enter keeps it (an empty one takes the note away), Esc leaves it. False when
// a window found no memory.
bool EditNote(const TextView& view, const FoundText& found) {
  if (found.notes == nullptr || !view.message.empty()) return true;
  const std::string_view reference = view.recorded.view();
  tui::Window dialog;
  std::string title = "Note on ";
  title.append(reference);
  if (!tui::OpenDialog({kX1 + 2, kY2 - 5, kX2 - 2, kY2 - 1},
                       {tui::Role::DialogBright, tui::Role::ResultsShadow}, title, dialog)) {
    return false;
  }
  String255 note(found.notes->NoteOn(reference));
  tui::FieldPlace place;
  tui::Key stoppedBy{};
  const tui::FieldEnd end =
      tui::EditScrollingField(3, 3, kTextWidth - 4, note, place, {}, stoppedBy);
  tui::CloseDialog(dialog);
  if (end != tui::FieldEnd::kEnter) return true;
  base::TrimSpaces(note, note);
  return found.notes->Keep(reference, note.view()) || ShowIoError();
}

// C and F: the verses shown, with their reference after or first. False when a window found
// no memory.
bool CopyShown(const TextView& view, const FoundText& found, char key, tui::Window& window) {
  if (!view.message.empty()) return true;
  const std::span<const text::PassageVerse> verses(
      view.passage.Verses, static_cast<std::size_t>(view.passage.VerseCount));
  return HandOnVerses(
      {CiteVerses(verses, SearchedName(found),
                  key == 'F' ? CiteForm::kReferenceFirst : CiteForm::kReferenceAfter)},
      window);
}

// What the side data of the list's books holds of the criterion's fields, for reading the
// match again as the search read it; null for a criterion without fields. A file
// that is missing or damaged gives nothing. The reader's notes are not among them: a
// criterion with mynote: reads no match again, and its verses are all shown.
std::unique_ptr<const search::extended::FieldValues> SideFieldsOf(
    const FoundText& found, const search::extended::Criterion& criterion) {
  if (criterion.fields == 0) return nullptr;
  auto values = std::make_unique<search::extended::FieldValues>();
  std::string problem;
  const std::unique_ptr<text::SideData> data = OpenSideDataOf(found.library->DataPath());
  if (data != nullptr &&
      !search::extended::AddSideData(*data, criterion.fields, *values, problem)) {
    *values = search::extended::FieldValues();
  }
  return values;
}

// The spans the side data gives the verses, of the criterion's fields; null for a criterion
// without fields.
std::unique_ptr<const search::extended::FieldValues> SpansOf(
    const search::extended::Criterion& criterion, text::SideData* side,
    std::span<const text::PassageVerse* const> verses) {
  if (criterion.fields == 0) return nullptr;
  auto values = std::make_unique<search::extended::FieldValues>();
  if (side == nullptr) return values;
  for (const text::PassageVerse* verse : verses) {
    text::VerseKey key;
    text::VerseSide held;
    std::string problem;
    if (!text::KeyOfReference(verse->Reference.view(), key) || !side->Verse(key, held, problem)) {
      continue;
    }
    for (const text::TextSpan& span : held.spans) {
      const search::extended::Field field = search::extended::FieldOfSpan(span.kind);
      if ((criterion.fields & (1u << static_cast<unsigned>(field))) != 0) {
        values->AddSpan(field, key, span.start, span.length);
      }
    }
  }
  return values;
}

}  // namespace

void MarkFound(const FoundText& found, std::span<const text::PassageVerse* const> verses,
               FoundMarks* marks) {
  const search::extended::Criterion* criterion =
      found.foundBy != nullptr ? found.foundBy->matcher() : nullptr;
  const std::unique_ptr<text::SideData> side = criterion != nullptr && criterion->fields != 0
                                                   ? OpenSideDataOf(found.library->DataPath())
                                                   : nullptr;
  MarkFound(found, verses, marks, side.get());
}

void MarkFound(const FoundText& found, std::span<const text::PassageVerse* const> verses,
               FoundMarks* marks, text::SideData* side) {
  for (std::size_t v = 0; v < verses.size(); ++v) marks[v].reset();
  const search::extended::Criterion* criterion =
      found.foundBy != nullptr ? found.foundBy->matcher() : nullptr;
  if (criterion == nullptr) return;
  // The verses' lines, each with its verse and where its words went in the verse's text.
  std::vector<search::ReadLine> lines;
  std::vector<std::pair<std::size_t, const text::PassageLine*>> from;
  for (std::size_t v = 0; v < verses.size(); ++v) {
    for (int l = 0; l < verses[v]->LineCount; ++l) {
      const text::PassageLine& line = verses[v]->Lines[l];
      lines.push_back({std::string_view(line.Head, line.Length), l == 0});
      from.emplace_back(v, &line);
    }
  }
  const std::unique_ptr<const search::extended::FieldValues> fields =
      SpansOf(*criterion, side, verses);
  search::ForEachFoundPlace(
      *criterion, lines,
      [&](std::size_t l, std::size_t a, std::size_t b) {
        const auto& [v, line] = from[l];
        const std::size_t first = std::max<std::size_t>(a, line->From);
        const std::size_t last = std::min<std::size_t>(b, std::size_t{line->From} + line->Count);
        for (std::size_t c = first; c < last; ++c) marks[v].set(line->At + c - line->From);
      },
      fields.get());
}

std::uint8_t MatchVerses(const text::VersePassage& passage, const FoundText& found) {
  const search::extended::Criterion* criterion =
      found.foundBy != nullptr ? found.foundBy->matcher() : nullptr;
  if (criterion == nullptr || passage.VerseCount == 0) return passage.VerseCount;
  const std::string_view recorded = passage.Verses[0].Reference.view();
  const std::unique_ptr<const search::extended::FieldValues> fields =
      SideFieldsOf(found, *criterion);
  const ShortString<11> completing =
      search::CompletingVerse(*found.library, found.library->BookNamedBy(recorded), *criterion,
                              found.verses, recorded, fields.get());
  for (int v = 0; v < passage.VerseCount; ++v) {
    if (passage.Verses[v].Reference.view() == completing.view()) {
      return static_cast<std::uint8_t>(v + 1);
    }
  }
  return passage.VerseCount;
}

void ForEachShownFound(const FoundMarks& marks, std::string_view tagged, bool keepTags,
                       const std::function<void(std::size_t from, std::size_t to)>& mark) {
  if (marks.none()) return;
  const std::vector<std::size_t> to = text::ShownPlaces(tagged, keepTags);
  std::size_t c = 0;
  while (c < tagged.size()) {
    if (!marks[c]) {
      ++c;
      continue;
    }
    const std::size_t start = c;
    while (c < tagged.size() && marks[c]) ++c;
    if (to[start] < to[c]) mark(to[start], to[c]);
  }
}

void WriteLineMarked(std::string_view text, std::size_t start, std::size_t length,
                     const std::uint8_t* marks, bool markupShown) {
  if (length > kMostMarkedColumns) length = kMostMarkedColumns;
  tui::Role roles[kMostMarkedColumns];
  for (std::size_t c = 0; c < length; ++c) {
    const std::uint8_t mark = marks != nullptr ? marks[start + c] : 0;
    roles[c] = (mark & kFoundMark) != 0                  ? tui::Role::PassageWord
               : markupShown && (mark & kAddedMark) != 0 ? tui::Role::PassageAdded
               : markupShown && (mark & kRedMark) != 0   ? tui::Role::PassageRed
                                                         : tui::Role::PassageText;
  }
  WriteInRoles(text.substr(start, length), roles);
}

std::unique_ptr<text::SideData> OpenSideDataOf(std::string_view dataPath) {
  const std::string file = text::SideDataFile(dataPath);
  if (!platform::CanOpenToRead(file)) return nullptr;
  std::string problem;
  return text::SideData::Open(file, problem);
}

std::string SideMarksOf(text::SideData* data, std::string_view reference, std::string_view tagged) {
  text::VerseKey key;
  text::VerseSide side;
  std::string problem;
  if (data == nullptr || !text::KeyOfReference(reference, key) ||
      !data->Verse(key, side, problem) || side.spans.empty()) {
    return {};
  }
  const std::vector<std::size_t> to = text::ShownPlaces(tagged, false);
  std::string marks(to.back(), '\0');
  const auto at = [&](std::size_t place) { return to[std::min(place, tagged.size())]; };
  for (const text::TextSpan& span : side.spans) {
    if (span.kind == text::SpanKind::kDivine) continue;
    const std::uint8_t mark = span.kind == text::SpanKind::kRed ? kRedMark : kAddedMark;
    for (std::size_t c = at(span.start); c < at(std::size_t{span.start} + span.length); ++c) {
      marks[c] = static_cast<char>(static_cast<std::uint8_t>(marks[c]) | mark);
    }
  }
  return marks;
}

bool ShowFoundText(const FoundText& found, tui::ListModel& list,
                   const std::function<void()>& drawList) {
  // The text is held apart from the memory the found list fills, so a full list leaves it room.
  const auto view = std::make_unique<TextView>();
  tui::Window window;
  if (!tui::OpenWindow({kX1, kY1, kX2, kY2}, kStyle, window)) return false;
  view->showNumbers = false;
  view->markupShown = found.markupShown == nullptr || *found.markupShown;
  std::int32_t shown = 0;
  bool opening = true;   // the entry's match is read
  bool fresh = false;    // the verses shown must be read again
  bool noticed = false;  // the title holds a notice until the next key
  for (;;) {
    if (shown != list.Current || opening) {
      shown = list.Current;
      opening = false;
      TitleWithReference(found.head, list.Current, window);
      ReadEntry(*view, found, list.Current);
    } else if (fresh) {
      fresh = false;
      ReadVerses(*view, found);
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
      Scroll(*view, found, key.code);
    } else if (key.code == kEsc || letter == 'T') {
      break;
    } else if (letter == 'W' && !found.translations.empty()) {
      // The same verses in every listed translation, over the text.
      if (!ShowSideBySide(found, list, drawList)) {
        tui::CloseWindow(window);
        return false;
      }
    } else if (letter == 'A') {
      ReadOn(*view, found, Reading::kChapter);
    } else if (letter == 'N') {
      view->showNumbers = !view->showNumbers;
      fresh = true;
    } else if (letter == 'M') {
      view->markupShown = !view->markupShown;
      if (found.markupShown != nullptr) *found.markupShown = view->markupShown;
    } else if (letter == 'O') {
      std::vector<ModuleNotes> notes;
      for (int v = 0; view->message.empty() && v < view->passage.VerseCount; ++v) {
        const text::PassageVerse& verse = view->passage.Verses[v];
        notes.push_back({verse.Reference.str(), std::string(verse.text()), view->moduleNotes[v]});
      }
      if (!ShowNotes(notes)) {
        tui::CloseWindow(window);
        return false;
      }
    } else if (letter == 'K' || letter == 'X') {
      const std::string reference = ReferenceAt(found.head, list.Current);
      if (!(letter == 'K' ? ShowCommentaryOn(found, reference)
                          : ShowCrossReferences(found, reference))) {
        tui::CloseWindow(window);
        return false;
      }
    } else if (letter == 'E') {
      if (!EditNote(*view, found)) {
        tui::CloseWindow(window);
        return false;
      }
      fresh = true;
    } else if (letter == 'L' || letter == 'C' || letter == 'F') {
      bool held = true;
      if (letter == 'L') {
        const std::span<const ShortString<7>> numbers(view->numbers,
                                                      static_cast<std::size_t>(view->numberCount));
        held = ShowLexicon(found.library->DataPath(), numbers);
      } else {
        held = CopyShown(*view, found, letter, window);
        noticed = true;
      }
      if (!held) {
        tui::CloseWindow(window);
        return false;
      }
    }
  }
  tui::CloseWindow(window);
  return true;
}

}  // namespace results
