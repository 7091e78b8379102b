/*
 * Tests the lexicon import on handmade entries and index files, then on the installed SWORD
 * modules. The StrongsModules tests call the importer in this process and compare its output with
 * what small readers written here make of the same text. The DamagedLexicon test runs the built
 * program as a child process on a private copy of the modules, so a hang or crash stays outside
 * the test. Tests that need installed modules are skipped when those are absent.
 */
#include "tools/import/lexicon_import.h"

#include <gtest/gtest.h>
#include <swmgr.h>
#include <swmodule.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "text/lexicon.h"
#include "text/strongs_tags.h"
#include "tools/import/data_check.h"
#include "tools/import/importer.h"
#include "tools/import/module_index.h"
#include "tools/import/sword_module.h"

namespace importer {
namespace {

// The head ends at the first def element, and the end of the pron element divides it again: what
// follows is the derivation. The orth element holding x therefore stays in the derivation, while
// the Beta Code spelling beside it is dropped with its content.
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

  // The entry has a word, so it is the number that fails: Hx has no normal form, and
  // ParseLexiconEntry returns false before it touches the entry.
  EXPECT_FALSE(ParseLexiconEntry("<entryFree n=\"x\"><orth>a</orth></entryFree>", 'H', "x", entry));
}

// The first def ends the head, so B, theo and theh'-o stay in the definition although they look
// like head fields; the Beta Code QE/W is cut. Between the first pronunciation and the first def
// stands a lone semicolon, which becomes the derivation.
TEST(LexiconEntry, KeepsTheAlternateFormsAndEveryDefinitionInTheirOrder) {
  const std::string raw =
      "<entryFree n=\"05087\"> <orth>A</orth> <orth type=\"writing\">TI/QHMI</orth> "
      "<orth rend=\"bold\" type=\"trans\">tithemi</orth> <pron>tith'-ay-mee</pron><lb/> ; <lb/> "
      "<def>a prolonged form of a primary </def> <orth>B</orth> <orth type=\"writing\">QE/W"
      "</orth> <orth type=\"trans\">theo</orth> <pron>theh'-o</pron><lb/> <def>(used only as "
      "alternate);<lb/> to place (&amp; set)</def> </entryFree>";
  text::LexiconEntry entry;
  ASSERT_TRUE(ParseLexiconEntry(raw, 'G', "05087", entry));
  EXPECT_EQ(entry.word, "A");
  EXPECT_EQ(entry.transliteration, "tithemi");
  EXPECT_EQ(entry.derivation, ";");
  EXPECT_EQ(entry.definition,
            "a prolonged form of a primary B theo theh'-o (used only as alternate); to place (& "
            "set)");
}

// A dictionary stored without compression (RawLD, RawLD4): its index entries, a place and a
// size of two or four bytes, must lie in its data.
TEST(DictionaryIndex, HoldsEachEntryInsideTheData) {
  const test_support::TempDir dir;
  // Packs one index entry, low byte first: entry(17, 17, 2) gives 11 00 00 00 11 00 in
  // hexadecimal, six bytes for RawLD. With a size width of 4 it is eight bytes, for RawLD4.
  const auto entry = [](unsigned start, unsigned size, int sizeWidth) {
    std::string bytes;
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>(start >> (8 * i));
    for (int i = 0; i < sizeWidth; ++i) bytes += static_cast<char>(size >> (8 * i));
    return bytes;
  };
  // The data is 35 bytes, 17 for the first record and 18 for the second. The good index ends at 17
  // + 17 = 34, inside it; the bad one claims 17 + 19 = 36, one byte past it. The extra byte in the
  // fourth case makes 9 where an entry takes 8.
  dir.Write("dict.dat", "00001\r\nthe first\n00002\r\nthe second\n");
  const std::string prefix = dir.Name("dict");
  const struct {
    const char* driver;
    std::string index;
    const char* error;  // empty: the index holds
  } cases[] = {
      {"RawLD", entry(0, 16, 2) + entry(17, 17, 2), ""},
      {"RawLD4", entry(0, 16, 4) + entry(17, 17, 4), ""},
      {"RawLD", entry(0, 16, 2) + entry(17, 19, 2), "dict.dat is shorter than its index says"},
      {"RawLD4", entry(0, 16, 4) + "\x01", "dict.idx is not a whole number of entries"},
      {"RawLD", "", "dict.idx holds no entries"},
      {"zCom", entry(0, 16, 4), "its driver zCom is not one the importer can check"},
  };
  for (const auto& c : cases) {
    dir.Write("dict.idx", c.index);
    long entries = 0;
    std::string error;
    EXPECT_EQ(LoadDictionaryIndex(prefix, c.driver, entries, error), *c.error == '\0')
        << c.driver << " " << c.error;
    EXPECT_EQ(error, c.error) << c.driver;
    if (*c.error == '\0') {
      EXPECT_EQ(entries, 2) << c.driver;
    }
  }
}

// The real modules, when Debian's packages are installed.
class StrongsModules : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running. The lexicon tests of this fixture pass the
  // same gate, so they too need the King James module with its numbers.
  void SetUp() override {
    std::string name;
    std::string error;
    if (!FindBibleModule("KJV", name, error) || !HasStrongsNumbers(name)) {
      GTEST_SKIP() << "The King James module is not installed (Debian package sword-text-kjv).";
    }
  }
  test_support::TempDir folder_;
};

// Joins a book file's wrapped lines back into verses, so that texts broken at different blanks can
// be compared. A line starting with the byte 1F opens a verse and loses that byte; a later line
// without it is appended after one blank. Empty lines and those before the first verse are
// dropped.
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
  // The streamed text is evaluated only when the expectation fails, so front() is not reached with
  // an empty list.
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
  // Two files without a single verse would also match, so this floor shows that the loops did
  // compare text.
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

// An entry's text as a reader of the module sees it: the markup and the Beta Code spellings
// left out, a line break a blank, entities replaced, blanks made single.
std::string TextOfRawEntry(std::string_view raw) {
  // This shares no code with PlainText or Without, so a mistake in those shows up as a difference
  // instead of appearing on both sides.
  std::string text;
  bool inTag = false;
  for (std::size_t at = 0; at < raw.size(); ++at) {
    if (raw.substr(at).starts_with("<orth type=\"writing\">")) {
      // The closing tag has 7 characters; adding 6 lands on its last one, and the loop's own step
      // moves past it. The step of 4 over the five-character ampersand entity below works the same
      // way.
      at = raw.find("</orth>", at) + 6;
    } else if (raw[at] == '<' || raw[at] == '>') {
      inTag = raw[at] == '<';
      if (raw.substr(at).starts_with("<lb")) text += ' ';
    } else if (!inTag) {
      text += raw.substr(at).starts_with("&amp;") ? (at += 4, '&') : raw[at];
    }
  }
  std::string single;
  std::istringstream words(text);
  for (std::string word; words >> word;) single += (single.empty() ? "" : " ") + word;
  return single;
}

TEST_F(StrongsModules, TheLexiconHoldsEveryEntryOfBothModulesWhole) {
  LexiconReport report;
  std::string error;
  if (!ImportLexicon(folder_.path().string(), report, error)) GTEST_SKIP() << error;
  const auto lexicon = text::ReadLexicon(folder_.path().string());
  ASSERT_TRUE(lexicon.has_value());
  sword::SWMgr library;
  std::map<std::string, std::string> raw;  // by number; the Hebrew module files one twice
  for (const auto& [module, language] : {std::pair{"StrongsGreek", 'G'}, {"StrongsHebrew", 'H'}}) {
    sword::SWModule* lexiconModule = library.getModule(module);
    ASSERT_NE(lexiconModule, nullptr) << module;
    for (lexiconModule->setPosition(sword::TOP); !lexiconModule->popError();
         lexiconModule->increment()) {
      const std::string entry = lexiconModule->getRawEntry();
      const std::size_t n = entry.find("n=\"") + 3;
      const auto number = text::NormalStrongsNumber(std::string(1, language) +
                                                    entry.substr(n, entry.find('"', n) - n));
      ASSERT_TRUE(number.has_value()) << entry;
      // emplace keeps the first entry of a number, as ReadLexiconModule does, so for a number
      // filed twice both sides hold the same text.
      raw.emplace(*number, entry);
    }
  }
  EXPECT_EQ(raw.size(), 14298U);
  EXPECT_EQ(lexicon->size(), raw.size());
  for (const auto& [number, entry] : raw) {
    const text::LexiconEntry* found = lexicon->Find(number);
    ASSERT_NE(found, nullptr) << number;
    std::string line;
    // The fields are joined in the order their text has in the markup, so a part lost, doubled or
    // moved makes the line differ from the entry's text. Empty fields are passed over, or they
    // would leave two blanks in a row.
    for (const std::string* field : {&found->word, &found->transliteration, &found->pronunciation,
                                     &found->derivation, &found->definition}) {
      if (!field->empty()) line += (line.empty() ? "" : " ") + *field;
    }
    EXPECT_EQ(line, TextOfRawEntry(entry)) << number;
  }
  // In the sample entry for this number above, "to place" stands in the second definition, so
  // finding it here shows that reading went beyond the first.
  const text::LexiconEntry* place = lexicon->Find("G5087");
  ASSERT_NE(place, nullptr);
  EXPECT_NE(place->definition.find("to place"), std::string::npos) << place->definition;
  const text::LexiconEntry* drink = lexicon->Find("G4095");
  ASSERT_NE(drink, nullptr);
  EXPECT_NE(drink->definition.find("drink"), std::string::npos) << drink->definition;
}

// Copies of the installed lexicon modules in a library of their own, which the importer is
// pointed at by SWORD_PATH; each case damages the Greek one a way.
class DamagedLexicon : public ::testing::Test {
 protected:
  static constexpr const char* kInstalled = "/usr/share/sword";

  void SetUp() override {
    if (!std::filesystem::exists(Installed("strongsgreek") / "dict.zdt") ||
        !std::filesystem::exists(Installed("strongshebrew") / "dict.zdt")) {
      GTEST_SKIP() << "The lexicon modules are not installed (Debian packages "
                      "sword-dict-strongs-greek and sword-dict-strongs-hebrew).";
    }
    for (const std::string name : {"strongsgreek", "strongshebrew"}) {
      std::filesystem::create_directories(library_.path() / "mods.d");
      std::filesystem::copy_file(std::filesystem::path(kInstalled) / "mods.d" / (name + ".conf"),
                                 library_.path() / "mods.d" / (name + ".conf"));
    }
    Restore();
  }

  static std::filesystem::path Installed(const std::string& name) {
    return std::filesystem::path(kInstalled) / "modules/lexdict/zld" / name;
  }
  std::filesystem::path Greek() const {
    return library_.path() / "modules/lexdict/zld/strongsgreek";
  }

  // Both modules as installed.
  void Restore() {
    for (const char* name : {"strongsgreek", "strongshebrew"}) {
      const std::filesystem::path copy = library_.path() / "modules/lexdict/zld" / name;
      // The folder is cleared first because copy_file refuses an existing target, and a case may
      // have left a FIFO or a link there. remove_all deletes a link itself, not what it points to.
      std::filesystem::remove_all(copy);
      std::filesystem::create_directories(copy);
      for (const auto& file : std::filesystem::directory_iterator(Installed(name))) {
        std::filesystem::copy_file(file.path(), copy / file.path().filename());
      }
    }
  }

  // Replaces a Greek file with noise of the same length, so its size gives no hint of the damage.
  // A fixed seed yields the same bytes in each run. The size is read before the stream is opened,
  // since opening truncates the file.
  void Randomize(const std::string& file, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(std::filesystem::file_size(Greek() / file), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream(Greek() / file, std::ios::binary | std::ios::trunc) << bytes;
  }

  // Imports the lexicon into a folder that holds an older one; gives the exit status. An
  // import that reads without end is ended after two minutes and fails.
  int Import(std::string& output) {
    // When the two minutes are up, timeout exits with 124, which a test can tell from the 1 of a
    // refused import. Both output streams go into one file in the target folder, removed again
    // once it is read.
    const std::string command = "SWORD_PATH=" + library_.path().string() + " timeout 120 " +
                                VERADYNE_IMPORT_PROGRAM + " --lexicon " + target_.path().string() +
                                " >" + target_.Name("..out") + " 2>&1";
    const int status = std::system(command.c_str());
    output = target_.Read("..out");
    std::filesystem::remove(target_.path() / "..out");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test_support::TempDir library_;
  // Lives through all the cases of a test, so the lexicon of the first good import is there for
  // the damaged ones to leave alone.
  test_support::TempDir target_;
};

TEST_F(DamagedLexicon, IsRefusedAndTheOldLexiconKept) {
  const std::filesystem::path greek = Greek();
  const struct {
    const char* damage;
    std::function<void()> apply;
  } cases[] = {
      {"a truncated dict.zdt", [&] { std::filesystem::resize_file(greek / "dict.zdt", 300000); }},
      {"a random dict.zdt", [&] { Randomize("dict.zdt", 31); }},
      {"a dict.idx of 0xFF bytes",
       [&] {
         const std::string bytes(std::filesystem::file_size(greek / "dict.idx"), '\xFF');
         std::ofstream(greek / "dict.idx", std::ios::binary | std::ios::trunc) << bytes;
       }},
      {"four empty files",
       [&] {
         for (const char* file : {"dict.idx", "dict.dat", "dict.zdx", "dict.zdt"}) {
           std::filesystem::resize_file(greek / file, 0);
         }
       }},
      {"a random dict.idx", [&] { Randomize("dict.idx", 32); }},
      {"a random dict.dat", [&] { Randomize("dict.dat", 33); }},
      {"a FIFO for dict.zdt",
       [&] {
         // Opening a FIFO for reading normally blocks until a writer comes, and here none does, so
         // the program has to refuse it without waiting.
         std::filesystem::remove(greek / "dict.zdt");
         ASSERT_EQ(::mkfifo((greek / "dict.zdt").c_str(), 0600), 0);
       }},
      {"dict.dat a link to /dev/zero",
       [&] {
         std::filesystem::remove(greek / "dict.dat");
         // /dev/zero has no end, so a reader that takes in the whole file would not finish.
         std::filesystem::create_symlink("/dev/zero", greek / "dict.dat");
       }},
  };
  std::string output;
  // An undamaged import comes first: it shows that the copied library works and leaves the lexicon
  // the later cases are compared with. ImportLexicon ends each entry with a line feed, so the
  // feeds count the entries.
  ASSERT_EQ(Import(output), 0) << output;
  const std::string whole = target_.Read("STRONGS.LEX");
  EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 14298);
  for (const auto& c : cases) {
    Restore();
    c.apply();
    const int status = Import(output);
    EXPECT_EQ(status, 1) << c.damage << ": " << output;
    EXPECT_NE(output.find("veradyne-import: the lexicon module StrongsGreek is damaged: "),
              std::string::npos)
        << c.damage << ": " << output;
    // ImportLexicon opens its file after the last module has been read without fault, so a refusal
    // leaves the old one byte for byte.
    EXPECT_EQ(target_.Read("STRONGS.LEX"), whole) << c.damage;
  }
}

}  // namespace
}  // namespace importer
