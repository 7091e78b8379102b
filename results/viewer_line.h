// The command line that runs the viewer on a book through the command interpreter.
#pragma once

#include <string_view>

#include "base/short_string.h"
#include "search/book_table.h"

namespace results {

// Row (1 to 66) of the book whose code the reference begins with: the first of rows 1 to 65
// whose code equals the reference's first three characters, else row 66.
int FindBookRow(std::string_view reference);

// "/C" + viewer + " " + the file name of the reference's book in workTable.
void BuildViewerLine(const String255& viewer, const search::BookTable& workTable,
                     std::string_view reference, String255& line);

}  // namespace results
