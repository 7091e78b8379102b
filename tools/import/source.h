// What a scripture source hands to the importer: its books, one at a time, in source order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace importer {

struct SourceVerse {
  int chapter = 0;
  int verse = 0;
  std::string text;  // plain UTF-8 words and punctuation
};

struct SourceBook {
  std::string osisId;  // "Gen", "1Sam", "Tob"
  std::vector<SourceVerse> verses;
};

// Takes a finished book; false stops the reading (the book could not be written).
using BookSink = std::function<bool(SourceBook&&)>;

}  // namespace importer
