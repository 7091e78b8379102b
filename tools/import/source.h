// What a scripture source hands to the importer: its books, one at a time, in source order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/import/verse_text.h"

namespace importer {

struct SourceVerse {
  int chapter = 0;
  int verse = 0;
  std::string text;    // plain UTF-8 words and punctuation
  VerseMarkup markup;  // what the verse carries beside them, at places in text
};

struct SourceBook {
  std::string osisId;  // "Gen", "1Sam", "Tob"
  std::vector<SourceVerse> verses;
  MarkupCounts counts;  // the elements of markup met in the book's entries
};

// Takes a finished book; false stops the reading (the book could not be written).
using BookSink = std::function<bool(SourceBook&&)>;

}  // namespace importer
