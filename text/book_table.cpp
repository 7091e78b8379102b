/*
 * Turns a constant list of codes and titles into the shared book catalogue and finds a book's
 * number by its code. The catalogue is built at the first request and then handed out by
 * reference, and the lookup scans that same table, so numbers and rows can't drift apart.
 */
#include "text/book_table.h"

namespace text {
namespace {

struct CatalogueRow {
  const char* code;
  const char* title;
};

// Position is identity: the first row becomes book 1 and the last book 66, so moving a row
// renumbers books. Codes must fit in 3 characters and titles in 30.
constexpr CatalogueRow kRows[kBooks] = {
    {"GEN", "Genesis"},
    {"EXO", "Exodus"},
    {"LEV", "Leviticus"},
    {"NUM", "Numbers"},
    {"DEU", "Deuteronomy"},
    {"JOS", "Joshua (Josue)"},
    {"JDG", "Judges"},
    {"RTH", "Ruth"},
    {"SA1", "1 Samuel (1 Kings)"},
    {"SA2", "2 Samuel (2 Kings)"},
    {"KI1", "1 Kings (3 Kings)"},
    {"KI2", "2 Kings (4 Kings)"},
    {"CH1", "1 Chronicles (1 Paralipomena)"},
    {"CH2", "2 Chronicles (2 Paralipomena)"},
    {"EZR", "Ezra (1 Esdras)"},
    {"NEH", "Nehemiah (2 Esdras, Nehemias)"},
    {"EST", "Esther"},
    {"JOB", "Job"},
    {"PSA", "Psalms"},
    {"PRO", "Proverbs"},
    {"ECC", "Ecclesiastes"},
    {"SON", "Song Of Songs"},
    {"ISA", "Isaiah (Isaias)"},
    {"JER", "Jeremiah (Jeremias)"},
    {"LAM", "Lamentations"},
    {"EZE", "Ezekiel (Ezechiel)"},
    {"DAN", "Daniel"},
    {"HOS", "Hosea (Osee)"},
    {"JOE", "Joel"},
    {"AMO", "Amos"},
    {"OBA", "Obadiah (Abdias)"},
    {"JON", "Jonah (Jonas)"},
    {"MIC", "Micah (Michaeas)"},
    {"NAH", "Nahum"},
    {"HAB", "Habakkuk (Habacuc)"},
    {"ZEP", "Zephaniah (Sophonias)"},
    {"HAG", "Haggai (Aggaeus)"},
    {"ZEC", "Zechariah (Zacharias)"},
    {"MAL", "Malachi (Malachias)"},
    {"MAT", "Matthew"},
    {"MAR", "Mark"},
    {"LUK", "Luke"},
    {"JOH", "John"},
    {"ACT", "Acts"},
    {"ROM", "Romans"},
    {"CO1", "1 Corinthians"},
    {"CO2", "2 Corinthians"},
    {"GAL", "Galatians"},
    {"EPH", "Ephesians"},
    {"PHI", "Philippians"},
    {"COL", "Colossians"},
    {"TH1", "1 Thessalonians"},
    {"TH2", "2 Thessalonians"},
    {"TI1", "1 Timothy"},
    {"TI2", "2 Timothy"},
    {"TIT", "Titus"},
    {"PHM", "Philemon"},
    {"HEB", "Hebrews"},
    {"JAM", "James"},
    {"PE1", "1 Peter"},
    {"PE2", "2 Peter"},
    {"JO1", "1 John"},
    {"JO2", "2 John"},
    {"JO3", "3 John"},
    {"JUD", "Jude"},
    {"REV", "Revelation (Apocalypse)"},
};

// Fills row[] directly, which counts from 0, whereas the table's operator[] counts from 1.
BookTable MakeCatalogue() {
  BookTable table;
  for (int i = 0; i < kBooks; ++i) {
    table.row[i].Code.Assign(kRows[i].code);
    table.row[i].Title.Assign(kRows[i].title);
  }
  return table;
}

}  // namespace

const BookTable& BookCatalogue() {
  // Initialised once, even with several threads calling, and alive until the program ends, so
  // callers may keep the reference.
  static const BookTable catalogue = MakeCatalogue();
  return catalogue;
}

// Case and length must match: "SA1" gives 9, "sa1" or "SA" gives 0. Test for 0 before indexing,
// since the table would turn it into row[-1].
int BookWithCode(std::string_view code) {
  for (int book = 1; book <= kBooks; ++book) {
    if (BookCatalogue()[book].Code.view() == code) return book;
  }
  return 0;
}

}  // namespace text
