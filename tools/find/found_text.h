// The forms in which veradyne-find prints what it found: the references, each with the text of
// its verse (and of the other verses of its match), their number, or JSON for scripts; and the
// list of the book codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/found_list.h"
#include "tools/find/output_stream.h"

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
// Stops early once out has failed.
void WriteFound(search::FoundList found, const std::string& dataPath, std::uint8_t verses,
                const Output& output, OutputStream& out, OutputStream& error);

// The 66 book codes with their titles, a tab between, one book a line.
void WriteBooksList(OutputStream& out);

// Text of the book files and the catalogue (references included), in code page 437, appended
// in the locale's encoding: the one place where printed text is converted. The rest of the
// output is ASCII, the same in every encoding.
void AppendText(std::string& out, std::string_view text);

}  // namespace find
