// Working copies of the book catalogue: full file names from the data path, and the table
// shrunk to the selected books before a search.
#pragma once

#include "base/short_string.h"
#include "search/book_table.h"

namespace shell {

// Pre: the table's FileName fields hold the codes (a fresh copy of the catalogue).
void BuildFileNames(search::BookTable& table, const String255& dataPath);
// Leaves only the selected books, at the front in catalogue order; the rest made empty.
void CompactTable(search::BookTable& table, const search::BookSelection& selection);

}  // namespace shell
