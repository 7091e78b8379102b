// A verse as the import writes it: its lines in the book file, and what it carries beside its
// words as the side data keeps it, at places in its text as the book file gives it back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "text/side_data.h"
#include "tools/import/code_page.h"
#include "tools/import/source.h"

namespace importer {

struct WrittenVerse {
  std::string text;                // in code page 437, as given to the book file's lines
  std::vector<std::string> lines;  // the book file's lines of the verse
  text::VerseSide side;
};

// The verse's text in code page 437 (its conversion counted in `conversion`, the side texts'
// in `sideConversion`), its lines under `reference`, and its markup as places in the text read
// back: the lines without mark and reference, trimmed, joined with single blanks.
WrittenVerse WriteVerse(std::string_view reference, const SourceVerse& verse, bool ascii,
                        Conversion& conversion, Conversion& sideConversion);

// The verse text as the searcher reads its lines back.
std::string ReadBack(const std::vector<std::string>& lines);

}  // namespace importer
