// Book files, libraries, selections and found lists for the tests.
#pragma once

#include <string>
#include <vector>

#include "search/book_table.h"
#include "search/found_list.h"
#include "search/library.h"
#include "test_support/temp_dir.h"

namespace test_support {

// Writes <dir>/<code>.TXT with the bytes given.
void WriteBook(const TempDir& dir, const std::string& code, const std::string& bytes);
// The library of the book files <dir>/<code>.TXT.
search::Library LibraryIn(const TempDir& dir);
// The books of the codes given selected, the others not.
search::BookSelection SelectionOf(const std::vector<std::string>& codes);

// A found list of the references, in order, in memory blocks.
search::FoundList BuildList(const std::vector<std::string>& references);
// References "GEN 1:1" to "GEN 1:n".
std::vector<std::string> Genesis(int n);

// Book text of one verse a line: the verse mark, "<code> 1:<n>  <text>", CR LF line ends.
std::string Verses(const std::string& code, const std::vector<std::string>& texts);

// The references of a found list, in its order.
std::vector<std::string> References(search::FoundList head);

}  // namespace test_support
