/*
 * Takes verses out of a book's text file into fixed-size records, each with its reference, line
 * number and text. A line beginning with VerseMark starts a verse and the lines up to the next
 * mark continue it, so both readers go forward through the file once, calling StartVerse at a mark
 * and AppendPiece on the lines between. ReadPassage gathers one passage from a given reference on.
 * ReadPassages serves a list of found verses in one pass, keeping overlapping passages open in the
 * caller's slots and handing each to the sink once it is complete or the text ends.
 */
#include "search/verse_passage.h"

#include "platform/files.h"
#include "platform/text_lines.h"
#include "search/found_list.h"
#include "search/verse_window.h"

namespace search {
namespace {

// The search sees only the first 80 characters of a line, so the reference is taken from them.
constexpr std::size_t kSearchedColumns = 80;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Adds one line's words to the verse's text, a blank between it and what stands before.
void AppendPiece(PassageVerse& verse, std::string_view piece) {
  piece = Trimmed(piece);
  // After a cut, later lines are dropped whole, so the kept text is an unbroken beginning of the
  // verse and not one with a hole in it.
  if (piece.empty() || verse.Cut) return;
  std::size_t room = kVerseTextCapacity - verse.TextLength;
  if (verse.TextLength > 0) {
    if (room == 0) {
      verse.Cut = true;
      return;
    }
    // The blank uses up a place as well: with one place left it takes that place, room falls to 0,
    // and the piece is cut to nothing below, which sets Cut.
    verse.Text[verse.TextLength++] = ' ';
    --room;
  }
  if (piece.size() > room) {
    piece = piece.substr(0, room);
    verse.Cut = true;
  }
  piece.copy(verse.Text + verse.TextLength, piece.size());
  verse.TextLength = static_cast<std::uint16_t>(verse.TextLength + piece.size());
}

void StartVerse(PassageVerse& verse, std::string_view line, std::uint32_t lineNumber) {
  const std::string_view reference = VerseReference(line.substr(0, kSearchedColumns));
  verse.Reference.Assign(reference);
  verse.LineNumber = lineNumber;
  verse.Cut = false;
  verse.TextLength = 0;
  // The text begins behind the reference's two spaces; a line without them is text after the
  // mark.
  const std::size_t behind = reference.empty() ? 1 : reference.size() + 3;
  // The 3 counts the mark and the two blanks: behind a reference of 7 characters the text begins
  // at index 1 + 7 + 2 = 10. A line that ends before that gives an empty piece, which AppendPiece
  // passes over.
  AppendPiece(verse, behind < line.size() ? line.substr(behind) : std::string_view());
}

}  // namespace

PassageOutcome ReadPassage(std::string_view fileName, std::string_view reference, std::uint8_t n,
                           VersePassage& passage) {
  passage.VerseCount = 0;
  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    return PassageOutcome::kNoFile;
  }
  // With n at 0 the loop ends at the first verse start and the answer is kNoVerse.
  const std::uint8_t wanted = n < kPassageVerses ? n : kPassageVerses;
  char text[255];
  std::uint32_t lineNumber = 0;
  bool failed = false;
  while (!platform::AtEndOfText(file)) {
    std::uint8_t length = 0;
    if (platform::ReadTextLine(file, text, length) != platform::kOk) {
      failed = true;
      break;
    }
    ++lineNumber;
    const std::string_view line(text, length);
    const bool verseStart = length > 0 && line[0] == VerseMark;
    if (verseStart) {
      // Tested only at a mark, so the last verse wanted still receives its continuation lines.
      if (passage.VerseCount == wanted) break;
      // Only the first verse is compared; those after it are taken whatever their reference. The
      // comparison uses 11 characters, so a longer `reference` matches nothing.
      if (passage.VerseCount > 0 ||
          VerseReference(line.substr(0, kSearchedColumns)).substr(0, 11) == reference) {
        StartVerse(passage.Verses[passage.VerseCount++], line, lineNumber);
      }
    } else if (passage.VerseCount > 0) {
      AppendPiece(passage.Verses[passage.VerseCount - 1], line);
    }
  }
  platform::CloseFile(file);
  if (failed) return PassageOutcome::kReadFailed;
  return passage.VerseCount > 0 ? PassageOutcome::kFound : PassageOutcome::kNoVerse;
}

// The list must stand in the book's order, since a node is compared only with verses behind the
// previous node's. `slots` needs room for `wanted` passages, and `count` must not exceed the list,
// as the reading loop goes by `left` and not by `next`.
void ReadPassages(std::string_view fileName, FoundList first, std::int32_t count, std::uint8_t n,
                  VersePassage* slots, const PassageSink& deliver) {
  // At least 1, because it is also the ring's modulus.
  const std::uint8_t wanted = n < 1 ? 1 : (n < kPassageVerses ? n : kPassageVerses);
  // The passages begun and not yet delivered, oldest first, in a ring over the slots: each new
  // verse goes to all of them, and the oldest is complete first.
  const FoundNode* openNode[kPassageVerses] = {};
  int oldest = 0;
  int open = 0;
  const auto slotOf = [&](int i) { return (oldest + i) % wanted; };
  const auto deliverOldest = [&](PassageOutcome outcome) {
    deliver(*openNode[oldest], outcome, slots[oldest]);
    oldest = (oldest + 1) % wanted;
    --open;
  };
  FoundList next = count > 0 ? first : memory::kNil;
  std::int32_t left = count;
  const auto deliverRest = [&](PassageOutcome outcome) {
    for (; left > 0 && next != memory::kNil; --left, next = NodeAt(next)->Next) {
      // Nothing was gathered for these nodes; slots[0] only fills the sink's parameter.
      deliver(*NodeAt(next), outcome, slots[0]);
    }
  };

  platform::File file;
  if (platform::OpenFile(file, fileName, platform::OpenMode::kRead) != platform::kOk) {
    deliverRest(PassageOutcome::kNoFile);
    return;
  }
  char text[255];
  std::uint32_t lineNumber = 0;
  bool failed = false;
  while (!platform::AtEndOfText(file) && (open > 0 || left > 0)) {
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
        AppendPiece(passage.Verses[passage.VerseCount - 1], line);
      }
      continue;
    }
    while (open > 0 && slots[oldest].VerseCount == wanted) deliverOldest(PassageOutcome::kFound);
    // Done before a new passage is opened below, which would otherwise get its first verse twice.
    for (int i = 0; i < open; ++i) {
      VersePassage& passage = slots[slotOf(i)];
      StartVerse(passage.Verses[passage.VerseCount++], line, lineNumber);
    }
    if (left > 0 && VerseReference(line.substr(0, kSearchedColumns)).substr(0, 11) ==
                        NodeAt(next)->Reference.view()) {
      // This slot is free: at most one passage begins per verse, and the full ones have just left.
      // With wanted at 3 and passages begun at verses 5, 6 and 7, verse 8 first delivers the one
      // from 5, and a passage from 8 takes its slot.
      const int slot = slotOf(open);
      openNode[slot] = NodeAt(next);
      slots[slot].VerseCount = 1;
      StartVerse(slots[slot].Verses[0], line, lineNumber);
      ++open;
      --left;
      next = NodeAt(next)->Next;
    }
  }
  platform::CloseFile(file);
  // A passage that the end of the text stops short still counts as found, with fewer verses.
  const PassageOutcome ended = failed ? PassageOutcome::kReadFailed : PassageOutcome::kFound;
  while (open > 0) deliverOldest(ended);
  deliverRest(failed ? PassageOutcome::kReadFailed : PassageOutcome::kNoVerse);
}

}  // namespace search
