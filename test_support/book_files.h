// Book files, libraries and selections for the tests.
#pragma once

#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "text/book_table.h"
#include "text/library.h"

namespace test_support {

// Writes <dir>/<code>.TXT with the bytes given.
void WriteBook(const TempDir& dir, const std::string& code, const std::string& bytes);
// The library of the book files <dir>/<code>.TXT.
text::Library LibraryIn(const TempDir& dir);
// The books of the codes given selected, the others not.
text::BookSelection SelectionOf(const std::vector<std::string>& codes);

// References "GEN 1:1" to "GEN 1:n".
std::vector<std::string> Genesis(int n);

// Book text of one verse a line: the verse mark, "<code> 1:<n>  <text>", CR LF line ends.
std::string Verses(const std::string& code, const std::vector<std::string>& texts);

}  // namespace test_support
