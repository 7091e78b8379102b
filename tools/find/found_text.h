// The forms in which veradyne-find prints what it found: the references, each with the text of
// its verse (and of the other verses of its match), their number, or JSON for scripts; and the
// list of the book codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/found_list.h"

namespace find {

enum class OutputForm : std::uint8_t {
  kReferences,  // one reference a line
  kText,        // reference, a tab, the text of its verse
  kCount,       // the number of references
  kJson,        // an array of one object per reference
};

struct Output {
  OutputForm form = OutputForm::kReferences;
  bool context = false;  // text and JSON: the match's other verses as well
};

// Writes the found list in the form asked for. The text is read back from the book files: a
// reference's book is the catalogue book whose code it begins with, its file dataPath, the code
// and ".TXT". A verse that cannot be read keeps its place with no text, and error tells why.
void WriteFound(search::FoundList found, const std::string& dataPath, std::uint8_t verses,
                const Output& output, std::string& out, std::string& error);

// The 66 book codes with their titles, a tab between, one book a line.
void WriteBooksList(std::string& out);

// Text of the book files and the catalogue, in code page 437 as all of the output is; the
// program turns the whole output into the locale's encoding as it prints it.
void AppendText(std::string& out, std::string_view text);

}  // namespace find
