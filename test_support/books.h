// Book files, book tables and found lists for the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "search/book_table.h"
#include "search/found_list.h"
#include "test_support/temp_dir.h"

namespace test_support {

// Writes <dir>/<code>.TXT with the bytes given.
void WriteBook(const TempDir& dir, const std::string& code, const std::string& bytes);
// The compacted table of the books given as (code, title), in the order given, each file
// <dir>/<code>.TXT.
search::BookTable BookTableOf(const TempDir& dir,
                              const std::vector<std::pair<std::string, std::string>>& books);
// The catalogue with every code behind dataPath and ".TXT", as the main loop builds it.
search::BookTable MakeWorkTable(const std::string& dataPath);

// A found list of the references, in order, in memory blocks.
search::FoundList BuildList(const std::vector<std::string>& references);
// References "GEN 1:1" to "GEN 1:n".
std::vector<std::string> Genesis(int n);

// Book text of one verse a line: the verse mark, "<code> 1:<n>  <text>", CR LF line ends.
std::string Verses(const std::string& code, const std::vector<std::string>& texts);

// The references of a found list, in its order.
std::vector<std::string> References(search::FoundList head);

}  // namespace test_support
