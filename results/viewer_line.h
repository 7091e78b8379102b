// The command line that runs the viewer on a book through the command interpreter.
#pragma once

#include <string_view>

#include "base/short_string.h"
#include "text/library.h"

namespace results {

// "/C" + viewer + " " + the file name of the reference's book in the library. The viewer may
// hold placeholders, which no command of the line editor's upper-cased kind needs otherwise:
//   %L  the line of the reference's verse in its book file (1 when it cannot be found)
//   %F  the book file's host path; with it the file name is not appended
//   %_  before a letter: that letter in lower case (LESS -%_I gives less the option -i)
//   %%  a single %
// Any other % stands as it is, so a viewer without placeholders gives exactly the line above.
void BuildViewerLine(const String255& viewer, const text::Library& library,
                     std::string_view reference, String255& line);

}  // namespace results
