#include "text/verse_lookup.h"

#include "platform/files.h"
#include "platform/text_lines.h"
#include "text/verse_line.h"

namespace text {

std::size_t SpansInOrder(std::span<const VerseSpan> spans) {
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
  char text[255];
  while (current < spans.size() && !platform::AtEndOfText(file)) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) {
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
    while (current < spans.size() && spans[current].EndsBefore(chapter, verse)) ++current;
    if (current == spans.size() || !spans[current].Holds(chapter, verse)) continue;
    outcomes[current] = LookupOutcome::kFound;
    if (!take(current, reference)) break;
  }
  platform::CloseFile(file);
}

LookupOutcome LookUpVerses(std::string_view fileName, const VerseSpan& span,
                           const std::function<bool(std::string_view reference)>& take) {
  LookupOutcome outcome = LookupOutcome::kNoVerse;
  LookUpSpans(fileName, std::span(&span, 1), std::span(&outcome, 1),
              [&take](std::size_t, std::string_view reference) { return take(reference); });
  return outcome;
}

}  // namespace text
