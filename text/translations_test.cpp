#include "text/translations.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/temp_dir.h"

namespace text {
namespace {

TEST(TranslationList, ReadsOneTranslationALineWithRelativePathsFromItsDirectory) {
  const auto list = ParseTranslations(
      "kjv\tKing James Version\tkjv/\r\n"
      "\n"
      "rv1909\tReina Valera 1909\t/srv/bibles/rv1909\n",
      "/home/ann/.config/veradyne/");
  ASSERT_TRUE(list.has_value());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].name, "kjv");
  EXPECT_EQ((*list)[0].title, "King James Version");
  EXPECT_EQ((*list)[0].dataPath, "/home/ann/.config/veradyne/kjv/");
  EXPECT_EQ((*list)[1].dataPath, "/srv/bibles/rv1909/");
  EXPECT_EQ(ParseTranslations("", "/x/"), TranslationList{});
}

TEST(TranslationList, ADamagedListIsNoList) {
  const char* damaged[] = {
      "kjv\tKing James Version\n",                   // two fields
      "kjv\tKing James Version\tkjv/\textra\n",      // four
      "KJV\tKing James Version\tkjv/\n",             // not lower case
      "kjv\t\tkjv/\n",                               // no title
      "kjv\tKing James Version\t\n",                 // no path
      "kjv\tKing James\tkjv/\nkjv\tAgain\tkjv2/\n",  // twice
      "a name that is far too long\tTitle\tx/\n",    // not a short name
  };
  for (const char* text : damaged) {
    EXPECT_FALSE(ParseTranslations(text, "/x/").has_value()) << text;
  }
  EXPECT_FALSE(ParseTranslations(std::string("kjv\tKing\0James\tkjv/\n", 20), "/x/").has_value());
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
  EXPECT_EQ(ReadTranslationsFile(file), list);

  // Beside the data it names, the list names it relatively, so the folder may move.
  const std::string beside = dir.Name("veradyne.translations");
  ASSERT_EQ(WriteTranslationsFile(beside, list), std::error_code());
  EXPECT_EQ(dir.Read("veradyne.translations"),
            "kjv\tKing James Version\tkjv/\nweb\tWorld English Bible\t/srv/web/\n");
  EXPECT_EQ(ReadTranslationsFile(beside), list);
}

TEST(TranslationList, AMissingOrDamagedFileReadsAsNone) {
  test_support::TempDir dir;
  EXPECT_FALSE(ReadTranslationsFile(dir.Name("none")).has_value());
  dir.Write("bad", "kjv only\n");
  EXPECT_FALSE(ReadTranslationsFile(dir.Name("bad")).has_value());
  dir.Write("big", std::string(65 * 1024, 'a'));
  EXPECT_FALSE(ReadTranslationsFile(dir.Name("big")).has_value());
  // Beside a program that is not installed there are no defaults to fall back on.
  const std::string besideName = dir.Name("bad");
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
