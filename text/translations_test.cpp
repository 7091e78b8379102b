#include "text/translations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/temp_dir.h"

namespace text {
namespace {

TEST(TranslationList, ReadsOneTranslationALineWithRelativePathsFromItsDirectory) {
  const ParsedTranslations parsed = ParseTranslations(
      "kjv\tKing James Version\tkjv/\r\n"
      "\n"
      "rv1909\tReina Valera 1909\t/srv/bibles/rv1909\n",
      "/home/ann/.config/veradyne/");
  EXPECT_TRUE(parsed.faults.empty());
  const TranslationList& list = parsed.list;
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "kjv");
  EXPECT_EQ(list[0].title, "King James Version");
  EXPECT_EQ(list[0].dataPath, "/home/ann/.config/veradyne/kjv/");
  EXPECT_EQ(list[1].dataPath, "/srv/bibles/rv1909/");
  EXPECT_EQ(ParseTranslations("", "/x/").list, TranslationList{});
  // A byte-order mark before the first line is no part of its name.
  EXPECT_EQ(ParseTranslations("\xEF\xBB\xBFkjv\tKJV\t/k/\n", "/x/").list,
            (TranslationList{{"kjv", "KJV", "/k/"}}));
}

// A damaged line between two sound ones is passed over, by its number; the sound ones stay.
TEST(TranslationList, ADamagedLineIsPassedOverAndTheRestKept) {
  const std::string damaged[] = {
      "kjv\tKing James Version",                 // two fields
      "kjv\tKing James Version\tkjv/\textra",    // four
      "kjv\tKing James Version\tkjv/\t",         // a tab after the path
      "KJV\tKing James Version\tkjv/",           // not lower case
      "kjv\t\tkjv/",                             // no title
      "kjv\tKing James Version\t",               // no path
      "web\tAgain\tkjv2/",                       // listed above
      "a name that is far too long\tTitle\tx/",  // not a short name
      std::string("kjv\tKing\0James\tkjv/", 19),
      "kjv\tA \x1B]2;x\a title\tkjv/",  // control characters in the title
      "kjv\t\x1B[?1049h\tkjv/",
      "kjv\tA \xC2\x9B title\tkjv/",  // a C1 control in UTF-8
  };
  for (const std::string& line : damaged) {
    const ParsedTranslations parsed =
        ParseTranslations("web\tWEB\t/w/\n" + line + "\nrv\tRV\t/r/\n", "/x/");
    EXPECT_EQ(parsed.list, (TranslationList{{"web", "WEB", "/w/"}, {"rv", "RV", "/r/"}})) << line;
    ASSERT_EQ(parsed.faults.size(), 1u) << line;
    EXPECT_EQ(parsed.faults[0].line, 2) << line;
  }
}

TEST(TranslationList, IsWrittenWholeAndReadBackTheSame) {
  test_support::TempDir dir;
  const std::string home = dir.path().string() + "/";
  const TranslationList list = {
      {"kjv", "King James Version", home + "kjv/"},
      {"web", "World English Bible", "/srv/web/"},
  };
  const std::string file = dir.Name("conf/veradyne.translations");
  ASSERT_EQ(WriteTranslationsFile(file, list), std::error_code());
  EXPECT_EQ(dir.Read("conf/veradyne.translations"),
            "kjv\tKing James Version\t" + home + "kjv/\nweb\tWorld English Bible\t/srv/web/\n");
  EXPECT_EQ(ReadTranslationsFile(file).list, list);

  // Beside the data it names, the list names it relatively, so the folder may move.
  const std::string beside = dir.Name("veradyne.translations");
  ASSERT_EQ(WriteTranslationsFile(beside, list), std::error_code());
  EXPECT_EQ(dir.Read("veradyne.translations"),
            "kjv\tKing James Version\tkjv/\nweb\tWorld English Bible\t/srv/web/\n");
  EXPECT_EQ(ReadTranslationsFile(beside).list, list);
}

// A file is read whole or not at all: a missing one is no fault, one too big for a list is;
// a damaged line is told by the file's name and the line's number.
TEST(TranslationList, AFileTellsWhetherItWasReadWhole) {
  test_support::TempDir dir;
  const TranslationsRead none = ReadTranslationsFile(dir.Name("none"));
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.faults.empty());
  dir.Write("bad", "web\tWEB\t/w/\nkjv only\n");
  const TranslationsRead bad = ReadTranslationsFile(dir.Name("bad"));
  EXPECT_TRUE(bad.found);
  EXPECT_FALSE(bad.whole);
  EXPECT_EQ(bad.list, (TranslationList{{"web", "WEB", "/w/"}}));
  EXPECT_EQ(bad.faults, std::vector<std::string>{
                            dir.Name("bad") + " line 2: not three fields between tabs (a name, a "
                                              "title and a data path); passed over"});
  dir.Write("big", std::string(65 * 1024, 'a'));
  const TranslationsRead big = ReadTranslationsFile(dir.Name("big"));
  EXPECT_TRUE(big.found);
  EXPECT_FALSE(big.whole);
  EXPECT_TRUE(big.list.empty());
  EXPECT_EQ(big.faults.size(), 1u);
  // Beside a program that is not installed there are no defaults to fall back on.
  const std::string besideName = dir.Name("none");
  if (TranslationsFileName(besideName) == besideName) {
    EXPECT_EQ(ReadTranslations(besideName), TranslationList{});
  }
}

TEST(TranslationList, AnImportAddsItsEntryOrReplacesItInPlace) {
  TranslationList list = {{"kjv", "King James Version", "/a/"}, {"web", "WEB", "/b/"}};
  PutTranslation(list, {"kjv", "King James Version", "/c/"});
  PutTranslation(list, {"rv1909", "Reina Valera 1909", "/d/"});
  const TranslationList expected = {{"kjv", "King James Version", "/c/"},
                                    {"web", "WEB", "/b/"},
                                    {"rv1909", "Reina Valera 1909", "/d/"}};
  EXPECT_EQ(list, expected);
  EXPECT_EQ(FindTranslation(list, "web"), &list[1]);
  EXPECT_EQ(FindTranslation(list, "niv"), nullptr);
}

TEST(TranslationList, TheEntryOfADataPathIsFoundHoweverThePathIsSpelt) {
  test_support::TempDir dir;
  dir.Write("Bibles/web/GEN.TXT", "Genesis\r\n");
  const std::string home = dir.path().string();
  const TranslationList list = {{"kjv", "King James Version", home + "/Bibles/kjv/"},
                                {"web", "World English Bible", home + "/Bibles/web/"}};
  for (const std::string& path : {home + "/Bibles/web/", home + "/Bibles/web",
                                  home + "/BIBLES/WEB/", home + "/Bibles/kjv/../web/"}) {
    EXPECT_EQ(TranslationAtPath(list, path), &list[1]) << path;
  }
  EXPECT_EQ(TranslationAtPath(list, home + "/Bibles/"), nullptr);
  EXPECT_EQ(TranslationAtPath(list, ""), nullptr);
}

TEST(TranslationList, GoesWithTheSettingsFile) {
  EXPECT_EQ(TranslationsBesideName("/usr/bin/veradyne.CFG"), "/usr/bin/veradyne.translations");
  EXPECT_EQ(TranslationsBesideName("/opt/v/SEARCH"), "/opt/v/SEARCH.translations");
}

}  // namespace
}  // namespace text
