/*
 * Gathers verses and their running text from a book file, reading line by line: a line with the
 * verse mark starts a verse, and the lines up to the next mark are joined to it. ReadPassages
 * serves many references in one pass by keeping several overlapping passages open at once, and
 * ReadPassage is the same pass for one reference. ReadVersesBefore goes the other way, remembering
 * the latest verses until the reference turns up.
 */
#include "text/verse_passage.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/text_lines.h"
#include "text/verse_line.h"

namespace text {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Adds one line's words behind `from` to the verse's text, a blank between them and what
// stands before, and (keepLines) keeps the line and where its words went.
void AppendLine(PassageVerse& verse, std::string_view line, std::size_t from, bool keepLines) {
  PassageLine* kept = nullptr;
  // Lines past kMostPassageLines are not kept, but their words still join the text.
  if (keepLines && verse.LineCount < kMostPassageLines) {
    kept = &verse.Lines[verse.LineCount++];
    const std::string_view head = line.substr(0, kStoredLength);
    head.copy(kept->Head, head.size());
    kept->Length = static_cast<std::uint8_t>(head.size());
    kept->From = 0;
    kept->At = 0;
    kept->Count = 0;
  }
  std::string_view piece = Trimmed(from < line.size() ? line.substr(from) : std::string_view());
  // A blank line, or one after the cut, stays among the kept lines with a Count of 0 and adds
  // nothing to the text.
  if (piece.empty() || verse.Cut) return;
  std::size_t room = kVerseTextCapacity - verse.TextLength;
  if (verse.TextLength > 0) {
    // A full text is cut only when more words come; one that fits exactly is whole.
    if (room == 0) {
      verse.Cut = true;
      return;
    }
    verse.Text[verse.TextLength++] = ' ';
    --room;
  }
  if (piece.size() > room) {
    piece = piece.substr(0, room);
    verse.Cut = true;
  }
  if (kept != nullptr) {
    // The piece is still a view into `line`, so the pointer difference is the offset of its first
    // word after trimming. From and Count measure the whole line and can reach beyond the 80
    // characters in Head, while At is taken after the joining blank.
    kept->From = static_cast<std::uint8_t>(piece.data() - line.data());
    kept->At = verse.TextLength;
    kept->Count = static_cast<std::uint8_t>(piece.size());
  }
  piece.copy(verse.Text + verse.TextLength, piece.size());
  verse.TextLength = static_cast<std::uint16_t>(verse.TextLength + piece.size());
}

void StartVerse(PassageVerse& verse, std::string_view line, std::uint32_t lineNumber,
                bool keepLines) {
  // For the mark and "TST 1:1  One," the reference has 7 characters, so the text starts at 7 + 3 =
  // 10, behind the mark and both spaces. Only the reference is limited to the stored length; the
  // words come from the whole line.
  const std::string_view reference = VerseReference(line.substr(0, kStoredLength));
  verse.Reference.Assign(reference);
  verse.LineNumber = lineNumber;
  verse.Cut = false;
  verse.TextLength = 0;
  verse.LineCount = 0;
  // The text begins behind the reference's two spaces; a line without them is text after the
  // mark.
  AppendLine(verse, line, reference.empty() ? 1 : reference.size() + 3, keepLines);
}

}  // namespace

void ReadPassages(std::string_view fileName, std::span<const ShortString<11>> references,
                  std::uint8_t n, VersePassage* slots, const PassageSink& deliver, bool keepLines) {
  // `slots` must have room for this many passages; an n of 0 counts as 1.
  const std::uint8_t wanted = n < 1 ? 1 : (n < kPassageVerses ? n : kPassageVerses);
  // The passages begun and not yet delivered, oldest first, in a ring over the slots: each new
  // verse goes to all of them, and the oldest is complete first.
  std::size_t openReference[kPassageVerses] = {};
  int oldest = 0;
  int open = 0;
  const auto slotOf = [&](int i) { return (oldest + i) % wanted; };
  // A delivered slot may be filled again for a later reference, so the sink must take what it
  // needs during the call.
  const auto deliverOldest = [&](PassageOutcome outcome) {
    deliver(references[openReference[oldest]].view(), outcome, slots[oldest]);
    oldest = (oldest + 1) % wanted;
    --open;
  };
  std::size_t next = 0;  // the first reference not yet begun
  // These references have no passage: slots[0] only fills the argument, and its contents do not
  // belong to them.
  const auto deliverRest = [&](PassageOutcome outcome) {
    for (; next < references.size(); ++next) deliver(references[next].view(), outcome, slots[0]);
  };

  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    deliverRest(PassageOutcome::kNoFile);
    return;
  }
  char text[255];
  std::uint32_t lineNumber = 0;
  bool failed = false;
  // With every reference begun, reading goes on until the last open passage is complete, which
  // only the verse line after it can show.
  while (!platform::AtEndOfText(file) && (open > 0 || next < references.size())) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) {
      failed = true;
      break;
    }
    ++lineNumber;
    const std::string_view line(text, length);
    if (length == 0 || line[0] != VerseMark) {
      for (int i = 0; i < open; ++i) {
        VersePassage& passage = slots[slotOf(i)];
        AppendLine(passage.Verses[passage.VerseCount - 1], line, 0, keepLines);
      }
      continue;
    }
    while (open > 0 && slots[oldest].VerseCount == wanted) deliverOldest(PassageOutcome::kFound);
    // Full passages were delivered just above, so VerseCount is below `wanted` here and the new
    // verse has a place.
    for (int i = 0; i < open; ++i) {
      VersePassage& passage = slots[slotOf(i)];
      StartVerse(passage.Verses[passage.VerseCount++], line, lineNumber, keepLines);
    }
    // Only the next reference is looked for, so references must stand in file order; one that the
    // file lacks also keeps those behind it from being begun.
    if (next < references.size() &&
        VerseReference(line.substr(0, kStoredLength)).substr(0, 11) == references[next].view()) {
      // Open passages began at different verses and none is full, so at most wanted - 1 are open
      // and a slot is free. With two slots and references 1:1, 1:2 and 1:3, the verse 1:3 first
      // completes slot 0, then joins slot 1 and begins its own passage in slot 0.
      const int slot = slotOf(open);
      openReference[slot] = next++;
      slots[slot].VerseCount = 1;
      StartVerse(slots[slot].Verses[0], line, lineNumber, keepLines);
      ++open;
    }
  }
  platform::CloseFile(file);
  // At the end of the file an open passage counts as found even with fewer verses than wanted.
  // Open ones go out before the rest, which keeps deliveries in the order of the references.
  const PassageOutcome ended = failed ? PassageOutcome::kReadFailed : PassageOutcome::kFound;
  while (open > 0) deliverOldest(ended);
  deliverRest(failed ? PassageOutcome::kReadFailed : PassageOutcome::kNoVerse);
}

PassageOutcome ReadPassage(std::string_view fileName, std::string_view reference, std::uint8_t n,
                           VersePassage& passage) {
  // ReadPassages leaves the slot untouched when the verse or file is missing, so an earlier
  // passage's count must be cleared here.
  passage.VerseCount = 0;
  const ShortString<11> recorded(reference);
  // The found list keeps 11 characters: a longer reference is no verse's.
  if (recorded.size() < reference.size()) {
    return platform::CanOpenToRead(fileName) ? PassageOutcome::kNoVerse : PassageOutcome::kNoFile;
  }
  PassageOutcome read = PassageOutcome::kNoVerse;
  // One reference is only ever open in one slot: the passage itself.
  ReadPassages(
      fileName, std::span(&recorded, 1), n, &passage,
      [&read](std::string_view, PassageOutcome outcome, const VersePassage&) { read = outcome; });
  return read;
}

PassageOutcome ReadVersesBefore(std::string_view fileName, std::string_view reference,
                                std::uint8_t n, VersePassage& passage) {
  passage.VerseCount = 0;
  const ShortString<11> recorded(reference);
  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    return PassageOutcome::kNoFile;
  }
  const int kept = n < 1 ? 1 : (n < kPassageVerses ? n : kPassageVerses);
  // The last verses read, in a ring over the passage's verses; `next` is the oldest when full.
  int next = 0;
  int held = 0;
  bool started = false;  // a verse is being read into the ring
  PassageOutcome outcome = PassageOutcome::kNoVerse;
  char text[255];
  std::uint32_t lineNumber = 0;
  // A reference too long to be recorded skips the reading and gives kNoVerse, but only after the
  // open has had its chance to report kNoFile.
  while (recorded.size() == reference.size() && !platform::AtEndOfText(file)) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) {
      outcome = PassageOutcome::kReadFailed;
      break;
    }
    ++lineNumber;
    const std::string_view line(text, length);
    if (length == 0 || line[0] != VerseMark) {
      // The newest verse stands just before `next` in the ring; lines ahead of the first verse
      // belong to none.
      if (started) AppendLine(passage.Verses[(next + kept - 1) % kept], line, 0, true);
      continue;
    }
    // Tested before the verse is stored, so the reference's own verse is left out; when it is the
    // book's first, the outcome is kFound with no verses.
    if (VerseReference(line.substr(0, kStoredLength)).substr(0, 11) == recorded.view()) {
      outcome = PassageOutcome::kFound;
      break;
    }
    StartVerse(passage.Verses[next], line, lineNumber, true);
    next = (next + 1) % kept;
    held = std::min(held + 1, kept);
    started = true;
  }
  platform::CloseFile(file);
  // VerseCount is still 0 here, so verses left in the ring are not offered as a result.
  if (outcome != PassageOutcome::kFound) return outcome;
  // With 3 places and five verses before the reference, the ring holds 4, 5, 3 and `next` is 2;
  // rotating gives 3, 4, 5. A ring not yet full is already in order.
  if (held == kept) std::rotate(passage.Verses, passage.Verses + next, passage.Verses + kept);
  passage.VerseCount = static_cast<std::uint8_t>(held);
  return outcome;
}

}  // namespace text
