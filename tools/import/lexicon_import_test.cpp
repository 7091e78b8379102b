#include "tools/import/lexicon_import.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "text/lexicon.h"
#include "tools/import/data_check.h"
#include "tools/import/importer.h"
#include "tools/import/sword_module.h"

namespace importer {
namespace {

TEST(LexiconEntry, TakesTheWordItsSpellingsAndItsDefinitionFromTheMarkup) {
  const std::string raw =
      "<entryFree n=\"00025\">     <orth>\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89"
      "</orth> <orth type=\"writing\">A)GAPA/W</orth>   <orth rend=\"bold\" "
      "type=\"trans\">agap\xC3\xA1\xC5\x8D</orth>    <pron rend=\"italic\">ag-ap-ah'-o</pron>"
      "<lb/> <lb/> perhaps from  <orth>x</orth> <orth type=\"writing\">A)/GAN</orth> (much);"
      "<lb/> <def>to love (in a social or moral sense):--(be-)love(-ed). Compare <ref "
      "target=\"StrongsGreek:5368\">G5368</ref>. </def> </entryFree>";
  text::LexiconEntry entry;
  ASSERT_TRUE(ParseLexiconEntry(raw, 'G', "00025", entry));
  EXPECT_EQ(entry.number, "G0025");
  EXPECT_EQ(entry.word, "\xE1\xBC\x80\xCE\xB3\xCE\xB1\xCF\x80\xCE\xAC\xCF\x89");
  EXPECT_EQ(entry.transliteration, "agap\xC3\xA1\xC5\x8D");
  EXPECT_EQ(entry.pronunciation, "ag-ap-ah'-o");
  EXPECT_EQ(entry.definition,
            "to love (in a social or moral sense):--(be-)love(-ed). Compare G5368.");
  EXPECT_EQ(entry.derivation, "perhaps from x (much);");

  EXPECT_FALSE(ParseLexiconEntry("<entryFree n=\"x\"><orth>a</orth></entryFree>", 'H', "x", entry));
}

// The real modules, when Debian's packages are installed.
class StrongsModules : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name;
    std::string error;
    if (!FindBibleModule("KJV", name, error) || !HasStrongsNumbers(name)) {
      GTEST_SKIP() << "The King James module is not installed (Debian package sword-text-kjv).";
    }
  }
  test_support::TempDir folder_;
};

std::vector<std::string> Verses(const std::string& book) {
  std::vector<std::string> verses;
  std::istringstream text(book);
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with('\x1F')) {
      verses.push_back(line.substr(1));
    } else if (!verses.empty() && !line.empty()) {
      verses.back() += " " + line;
    }
  }
  return verses;
}

TEST_F(StrongsModules, TheTaggedTextIsThePlainTextWithTheNumbersAfterItsWords) {
  const std::string tagged = (folder_.path() / "tagged").string();
  const std::string plain = (folder_.path() / "plain").string();
  ImportReport report;
  std::string error;
  ASSERT_TRUE(ImportScripture({"KJV", tagged, false, true}, report, error, nullptr)) << error;
  ASSERT_TRUE(ImportScripture({"KJV", plain, false, false}, report, error, nullptr)) << error;

  const std::vector<std::string> john = Verses(folder_.Read("tagged/JOH.TXT"));
  const auto verse = std::find_if(john.begin(), john.end(),
                                  [](const std::string& v) { return v.starts_with("JOH 3:16 "); });
  ASSERT_NE(verse, john.end());
  EXPECT_NE(verse->find("so <G3779> loved <G0025> the world <G2889>,"), std::string::npos)
      << *verse;

  const CheckReport check = CheckDataDirectory(tagged);
  EXPECT_EQ(check.verses, 31102);
  EXPECT_TRUE(check.faults.empty())
      << check.faults.front().file << ": " << check.faults.front().what;

  // Hidden, the numbers leave exactly the plain import's text, verse for verse.
  long compared = 0;
  for (const char* code : {"GEN", "PSA", "ISA", "MAT", "JOH", "ROM", "REV"}) {
    const std::string file = std::string(code) + ".TXT";
    const std::vector<std::string> a = Verses(folder_.Read("plain/" + file));
    const std::vector<std::string> b = Verses(folder_.Read("tagged/" + file));
    ASSERT_EQ(a.size(), b.size()) << code;
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(text::WithoutStrongsTags(b[i]), a[i]);
      ++compared;
    }
  }
  EXPECT_GT(compared, 8000);
}

TEST_F(StrongsModules, TheLexiconHoldsBothLanguagesInTheirOwnLetters) {
  LexiconReport report;
  std::string error;
  if (!ImportLexicon(folder_.path().string(), report, error)) GTEST_SKIP() << error;
  EXPECT_GT(report.greek, 5000);
  EXPECT_GT(report.hebrew, 8000);
  const auto lexicon = text::ReadLexicon(folder_.path().string());
  ASSERT_TRUE(lexicon.has_value());
  const text::LexiconEntry* love = lexicon->Find("G0025");
  ASSERT_NE(love, nullptr);
  EXPECT_EQ(love->transliteration, "agap\xC3\xA1\xC5\x8D");
  const text::LexiconEntry* god = lexicon->Find("H0430");
  ASSERT_NE(god, nullptr);
  EXPECT_EQ(god->word, "\xD7\x90\xD7\x9C\xD7\x94\xD7\x99\xD7\x9D");  // the Hebrew letters, once
  EXPECT_EQ(god->pronunciation, "el-o-heem'");
}

}  // namespace
}  // namespace importer
