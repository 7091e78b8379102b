// The verses of a reference looked up in a book file: the file's own verse-start lines whose
// chapter and verse lie in the span, so a verse that the translation leaves out is simply not
// among them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "text/reference.h"

namespace text {

enum class LookupOutcome : std::uint8_t {
  kFound,       // at least one verse of the span
  kNoVerse,     // the file holds no verse of the span
  kNoFile,      // the book file cannot be opened
  kReadFailed,  // the file could not be read to the end of the span
  kCutShort,    // some verses, but the span's end lies past the end of its chapter or book
};

// Hands `take` the recorded reference (at most 11 characters) of every verse-start line of the
// book file fileName whose "CODE chapter:verse" lies in span, in file order, and reads no further
// than the span's end; `take` answers false to stop.
LookupOutcome LookUpVerses(std::string_view fileName, const VerseSpan& span,
                           const std::function<bool(std::string_view reference)>& take);

// How many spans from the first one pass over a book file can look up: those of the first's
// book, each beginning after the one before ends.
std::size_t SpansInOrder(std::span<const VerseSpan> spans);

// Looks up such a run of spans in one pass over the book file: `take` gets the index of the span
// and the reference of each of its verses, in file order, and answers false to stop; outcomes
// gets one outcome a span, as LookUpVerses gives it. Pre: outcomes.size() == spans.size().
void LookUpSpans(std::string_view fileName, std::span<const VerseSpan> spans,
                 std::span<LookupOutcome> outcomes,
                 const std::function<bool(std::size_t span, std::string_view reference)>& take);

}  // namespace text
