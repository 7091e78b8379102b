/*
 * Checks the catalogue's rows, the file names built from them and the packing of selected books.
 * The functions under test change the table they are given, so each check begins with a new copy
 * of the catalogue.
 */
#include "shell/catalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/config.h"

namespace shell {
namespace {

search::BookTable Built(const std::string& dataPath) {
  search::BookTable table = search::BookCatalogue();
  BuildFileNames(table, String255(dataPath));
  return table;
}

TEST(Catalogue, HoldsTheSixtySixBooksAsListed) {
  const auto& c = search::BookCatalogue();
  EXPECT_EQ(c[1].FileName.view(), "GEN");
  EXPECT_EQ(c[9].FileName.view(), "SA1");
  EXPECT_EQ(c[13].Title.view(), "1 Chronicles (1 Paralipomena)");
  EXPECT_EQ(c[22].Title.view(), "Song Of Songs");
  EXPECT_EQ(c[57].FileName.view(), "PHM");
  EXPECT_EQ(c[66].FileName.view(), "REV");
  EXPECT_EQ(c[66].Title.view(), "Revelation (Apocalypse)");
}

TEST(BuildFileNames, PrefixesTheDataPathAndCutsAt79) {
  EXPECT_EQ(Built(kDefaultDataPath)[1].FileName.view(), "C:\\QORVEX\\KJV\\GEN.TXT");
  EXPECT_EQ(Built(kDefaultDataPath)[66].FileName.view(), "C:\\QORVEX\\KJV\\REV.TXT");
  EXPECT_EQ(Built("")[1].FileName.view(), "GEN.TXT");
  const std::string path73(73, 'p');
  // The name would be 73 + 7 = 80 characters, one more than the field holds, so the last "T" is
  // lost.
  EXPECT_EQ(Built(path73)[1].FileName.view(), path73 + "GEN.TX");
  const std::string path90(90, 'q');
  // A path that is too long by itself fills all 79 places and leaves no room for the code.
  EXPECT_EQ(Built(path90)[1].FileName.view(), std::string(79, 'q'));
}

TEST(CompactTable, KeepsTheSelectedBooksInCatalogueOrder) {
  // A new selection has every flag at 0, which this case and the two set flags below depend on.
  search::BookSelection none;
  search::BookTable table = search::BookCatalogue();
  CompactTable(table, none);
  for (int r = 1; r <= search::kBooks; ++r) {
    EXPECT_TRUE(table[r].Title.empty()) << r;
    EXPECT_TRUE(table[r].FileName.empty()) << r;
  }

  search::BookSelection all;
  for (auto& f : all.flag) f = 1;
  table = search::BookCatalogue();
  CompactTable(table, all);
  for (int r = 1; r <= search::kBooks; ++r) {
    EXPECT_EQ(table[r].Title.view(), search::BookCatalogue()[r].Title.view());
  }

  search::BookSelection two;
  // Flags count from 0 and rows from 1: flag 65 is row 66, which packing brings to row 2.
  two.flag[65] = 1;
  two.flag[0] = 7;  // any value but 0 counts as selected
  table = search::BookCatalogue();
  CompactTable(table, two);
  EXPECT_EQ(table[1].FileName.view(), "GEN");
  EXPECT_EQ(table[2].FileName.view(), "REV");
  for (int r = 3; r <= search::kBooks; ++r) EXPECT_TRUE(table[r].Title.empty()) << r;
}

}  // namespace
}  // namespace shell
