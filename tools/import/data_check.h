// Reads a data directory's book files as the searcher does and finds what would go wrong.
#pragma once

#include <string>
#include <vector>

namespace importer {

struct Fault {
  std::string file;  // the book's file name, "GEN.TXT"
  long line = 0;     // 1-based; 0 for the file as a whole
  std::string what;
};

struct CheckReport {
  int books = 0;          // book files found
  long verses = 0;        // verse-start lines in them
  bool sideData = false;  // the directory holds side data
  long sideVerses = 0;    // the verses it keeps something for
  std::vector<Fault> faults;
};

// Checks the 66 book files: missing books, lines longer than the 80 characters the search
// looks at, verse starts without the two spaces after the reference, references longer than
// 11 characters or not beginning with the book's code, bytes that are not text. Side data
// beside them, when there is any, is read whole and checked against them: every verse it keeps
// is a verse of the books, and every span and note's word lies inside the verse's text.
CheckReport CheckDataDirectory(const std::string& directory);

}  // namespace importer
