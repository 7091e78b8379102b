/*
 * Tests the table of books, the file names built from a data path, the comparison of folders, and
 * the finding of a book by its code. Most cases work on the text of paths alone and need no book
 * files. The lengths are chosen around the 79 characters a table name holds, to set the cut name
 * apart from the whole one.
 */
#include "text/library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace text {
namespace {

// Ends in its separator because BookFileName adds none.
constexpr const char* kDefaultDataPath = "C:\\QORVEX\\KJV\\";

TEST(Catalogue, HoldsTheSixtySixBooksAsListed) {
  const auto& c = BookCatalogue();
  EXPECT_EQ(c[1].Code.view(), "GEN");
  EXPECT_EQ(c[9].Code.view(), "SA1");
  EXPECT_EQ(c[13].Title.view(), "1 Chronicles (1 Paralipomena)");
  EXPECT_EQ(c[22].Title.view(), "Song Of Songs");
  EXPECT_EQ(c[57].Code.view(), "PHM");
  EXPECT_EQ(c[66].Code.view(), "REV");
  EXPECT_EQ(c[66].Title.view(), "Revelation (Apocalypse)");
  EXPECT_EQ(BookWithCode("SA1"), 9);
  EXPECT_EQ(BookWithCode("REV"), 66);
  // The codes are matched with their letter case; 0 means no book.
  EXPECT_EQ(BookWithCode("rev"), 0);
}

TEST(Library, PrefixesTheDataPathAndTheTableCutsAt79) {
  EXPECT_EQ(Library(kDefaultDataPath).FileOf(1), "C:\\QORVEX\\KJV\\GEN.TXT");
  EXPECT_EQ(Library(kDefaultDataPath).FileOf(66), "C:\\QORVEX\\KJV\\REV.TXT");
  EXPECT_EQ(Library("").FileOf(1), "GEN.TXT");
  EXPECT_EQ(Library().FileOf(9), "SA1.TXT");
  // 73 characters and the 7 of "GEN.TXT" make 80, one too many, so the table's name loses its last
  // letter.
  const std::string path73(73, 'p');
  EXPECT_EQ(Library(path73).TableFileOf(1).view(), path73 + "GEN.TX");
  // Here the path alone fills the 79 characters and nothing of the book's name is left.
  const std::string path90(90, 'q');
  EXPECT_EQ(Library(path90).TableFileOf(1).view(), std::string(79, 'q'));
  // Everywhere else the name is whole, however long the path.
  EXPECT_EQ(Library(path73).FileOf(1), path73 + "GEN.TXT");
  const std::string path300 = "/" + std::string(298, 'r') + "/";
  EXPECT_EQ(Library(path300).FileOf(66), path300 + "REV.TXT");
  EXPECT_EQ(Library(path300).DataPath(), path300);
  EXPECT_EQ(BookFileName(path300, 43), path300 + "JOH.TXT");
}

// Two translations side by side: each library keeps its own path.
TEST(Library, TwoLibrariesStandSideBySide) {
  const Library kjv("/data/kjv/");
  const Library web("/data/web/");
  EXPECT_EQ(kjv.FileOf(43), "/data/kjv/JOH.TXT");
  EXPECT_EQ(web.FileOf(43), "/data/web/JOH.TXT");
  EXPECT_EQ(kjv.DataPath(), "/data/kjv/");
}

// "./kjv" read in a folder and that folder's "kjv/" written whole are one translation.
TEST(Library, PathsNamingOneFolderAreOneTranslation) {
  // No "kjv" folder has to exist here: FolderKey makes the paths absolute and normal as text, and
  // equal keys settle it.
  const std::string here = std::filesystem::current_path().string();
  EXPECT_TRUE(SameFolder("./kjv", here + "/kjv/"));
  EXPECT_TRUE(SameFolder("kjv/", here + "/kjv"));
  // The normal form drops "kjv/.." and the doubled separator, and FolderKey adds the last one
  // where it lacks.
  EXPECT_TRUE(SameFolder("/data/kjv/../kjv//", "/data/kjv"));
  EXPECT_TRUE(Library("./kjv/").SameBooksAs(Library(here + "/kjv/")));
  // The keys differ, so the answer comes from the file system; it is false too when the folders do
  // not exist.
  EXPECT_FALSE(SameFolder("/data/kjv/", "/data/web/"));
  EXPECT_FALSE(Library("/data/kjv/").SameBooksAs(Library("/data/kjv2/")));
}

TEST(Library, BookNamedByComparesTheCodeWithBooksOneTo65) {
  const Library library(kDefaultDataPath);
  // JUD is the last code compared. REV gives 66 only because nothing before it matches, just as
  // "gen", "XYZ", the short "GE" and the empty reference do.
  const struct {
    const char* reference;
    int book;
  } cases[] = {
      {"GEN 1:1", 1},  {"EXO 20:13", 2}, {"SA1 3:4", 9}, {"JUD 1:25", 65}, {"REV 22:21", 66},
      {"gen 1:1", 66}, {"XYZ 1:1", 66},  {"GE", 66},     {"", 66},
  };
  for (const auto& c : cases) EXPECT_EQ(library.BookNamedBy(c.reference), c.book) << c.reference;
}

TEST(BookSelection, AnyFlagButZeroSelects) {
  BookSelection selection;
  // The flags count from 0 and the books from 1: flag[0] is book 1, flag[65] book 66.
  selection.flag[0] = 7;
  selection.flag[65] = 1;
  EXPECT_TRUE(selection.Selected(1));
  EXPECT_FALSE(selection.Selected(2));
  EXPECT_TRUE(selection.Selected(66));
}

}  // namespace
}  // namespace text
