/*
 * Looks up verse spans of one book in a single forward pass over its file, testing each
 * verse-start line against the earliest span not yet passed. This needs spans in book order
 * without overlap, which SpansInOrder measures beforehand. Verses are handed out as they are met,
 * but a span's outcome may still change once reading has ended.
 */
#include "text/verse_lookup.h"

#include <vector>

#include "platform/files.h"
#include "platform/text_lines.h"
#include "text/verse_line.h"

namespace text {

std::size_t SpansInOrder(std::span<const VerseSpan> spans) {
  // The first span always counts, so only an empty input gives 0.
  std::size_t count = spans.empty() ? 0 : 1;
  while (count < spans.size() && spans[count].book == spans[0].book &&
         spans[count - 1].EndsBefore(spans[count].firstChapter, spans[count].firstVerse)) {
    ++count;
  }
  return count;
}

void LookUpSpans(std::string_view fileName, std::span<const VerseSpan> spans,
                 std::span<LookupOutcome> outcomes,
                 const std::function<bool(std::size_t span, std::string_view reference)>& take) {
  platform::File file;
  const bool opened =
      platform::OpenFile(file, fileName, platform::OpenMode::kRead) == platform::kOk;
  for (LookupOutcome& outcome : outcomes) {
    outcome = opened ? LookupOutcome::kNoVerse : LookupOutcome::kNoFile;
  }
  if (!opened) return;
  std::size_t current = 0;  // the span the next verses may belong to
  // Whether the file shows each span's end within its book: its last verse, or a verse of its
  // last chapter after it (the translation leaves the last one out).
  std::vector<bool> ended(spans.size());
  // A span open to the book's last chapter ends where the file does, so it is never cut short.
  for (std::size_t i = 0; i < spans.size(); ++i) ended[i] = spans[i].lastChapter == kLastOne;
  bool stopped = false;
  char text[255];
  while (current < spans.size() && !platform::AtEndOfText(file)) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) {
      // Spans already passed keep their outcome; the current one fails even if some of its verses
      // were handed out.
      for (std::size_t i = current; i < spans.size(); ++i) {
        outcomes[i] = LookupOutcome::kReadFailed;
      }
      break;
    }
    if (length == 0 || text[0] != VerseMark) continue;
    const std::string_view reference =
        VerseReference(std::string_view(text, length).substr(0, kStoredLength)).substr(0, 11);
    std::uint32_t chapter = 0;
    std::uint32_t verse = 0;
    if (!ChapterAndVerse(reference, chapter, verse)) continue;
    while (current < spans.size() && spans[current].EndsBefore(chapter, verse)) {
      // Verse 2:3 passes the end of a span 2:1 to 2:2 and shows that chapter 2 goes on, so the
      // span is whole though the file lacks 2:2.
      if (chapter == spans[current].lastChapter) ended[current] = true;
      ++current;
    }
    if (current == spans.size() || !spans[current].Holds(chapter, verse)) continue;
    const VerseSpan& span = spans[current];
    if (chapter == span.lastChapter && (verse == span.lastVerse || span.lastVerse == kLastOne)) {
      ended[current] = true;
    }
    outcomes[current] = LookupOutcome::kFound;
    if (!take(current, reference)) {
      stopped = true;
      break;
    }
  }
  platform::CloseFile(file);
  // When `take` has stopped the pass, an end not seen proves nothing, so kFound stands.
  for (std::size_t i = 0; i < spans.size() && !stopped; ++i) {
    if (outcomes[i] == LookupOutcome::kFound && !ended[i]) outcomes[i] = LookupOutcome::kCutShort;
  }
}

LookupOutcome LookUpVerses(std::string_view fileName, const VerseSpan& span,
                           const std::function<bool(std::string_view reference)>& take) {
  LookupOutcome outcome = LookupOutcome::kNoVerse;
  LookUpSpans(fileName, std::span(&span, 1), std::span(&outcome, 1),
              [&take](std::size_t, std::string_view reference) { return take(reference); });
  return outcome;
}

}  // namespace text
