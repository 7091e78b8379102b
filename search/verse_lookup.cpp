/*
 * Reads a book file line by line and hands on the reference of each verse inside a span, in file
 * order. AppendVerses runs LookUpVerses with a callback that adds to a found list and stops the
 * reading when memory runs short.
 */
#include "search/verse_lookup.h"

#include "memory/blocks.h"
#include "platform/files.h"
#include "search/search_run.h"

namespace search {
namespace {

// The search sees only the first 80 characters of a line, so the reference is taken from them.
constexpr std::size_t kSearchedColumns = 80;

}  // namespace

LookupOutcome LookUpVerses(std::string_view fileName, const VerseSpan& span,
                           const std::function<bool(std::string_view reference)>& take) {
  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    return LookupOutcome::kNoFile;
  }
  LookupOutcome outcome = LookupOutcome::kNoVerse;
  char text[255];
  while (!platform::AtEndOfText(file)) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) {
      // Replaces kFound too, even though verses may already have been handed over.
      outcome = LookupOutcome::kReadFailed;
      break;
    }
    // The length is tested first because after an empty line the buffer may still hold an earlier
    // line's mark.
    if (length == 0 || text[0] != VerseMark) continue;
    const std::string_view reference =
        VerseReference(std::string_view(text, length).substr(0, kSearchedColumns)).substr(0, 11);
    std::uint32_t chapter = 0;
    std::uint32_t verse = 0;
    if (!ChapterAndVerse(reference, chapter, verse)) continue;
    // Relies on verses standing in ascending order; one inside the span after this point would be
    // missed.
    if (span.EndsBefore(chapter, verse)) break;
    if (!span.Holds(chapter, verse)) continue;
    outcome = LookupOutcome::kFound;
    // The outcome is already kFound here, so AppendVerses needs its own flag to tell a memory stop
    // from success.
    if (!take(reference)) break;
  }
  platform::CloseFile(file);
  return outcome;
}

LookupOutcome AppendVerses(std::string_view fileName, const VerseSpan& span, FoundList& head,
                           FoundList& tail) {
  bool memoryOut = false;
  const LookupOutcome outcome = LookUpVerses(fileName, span, [&](std::string_view reference) {
    // Checked before each append, so references added earlier stay in the list when kNoMemory is
    // returned.
    memoryOut =
        memory::LargestFreeBlock() <= kEvaluationMemory || !AppendReference(reference, head, tail);
    return !memoryOut;
  });
  return memoryOut ? LookupOutcome::kNoMemory : outcome;
}

}  // namespace search
