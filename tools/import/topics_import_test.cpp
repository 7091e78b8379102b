/*
 * Tests the topic importer at three levels: the parser on one short entry, the file built from the
 * installed module, and the importer program run on damaged copies. The module is imported once
 * for the suite, and each test opens the resulting file for itself to compare it with fixed
 * totals, with the module read through the SWORD library, and with the King James text of the
 * build folder. The damage tests work on a private copy and look at the exit status, the message
 * and the bytes of the old file. Where the module is not installed, both fixtures skip.
 */
#include "tools/import/topics_import.h"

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
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/temp_dir.h"
#include "text/library.h"
#include "text/reference.h"
#include "text/side_data.h"
#include "text/topics.h"
#include "text/verse_lookup.h"

namespace importer {
namespace {

constexpr const char* kInstalled = "/usr/share/sword";

// Stands in for a table of chapter lengths: the whole-chapter reference Heb.11 must come out as
// verses 1 to 20, which shows that the parser takes the end from this callback.
int TwentyVerses(int, int) {
  return 20;
}

TEST(TopicEntry, HasAPartAtEachLineBreakAndItemWithItsWordsAndReferencesInOrder) {
  const std::string raw =
      "<entryFree n=\"ABEL\"> <def> <lb/>1. Son of Adam. History of <ref osisRef=\"Gen.4.1-"
      "Gen.4.15\">Ge 4:1-15</ref>,<ref osisRef=\"Gen.4.25\">25</ref> <list> <item>References "
      "to the death of <ref osisRef=\"Matt.23.35\">Mt 23:35</ref>; <ref osisRef=\"Heb.11\">"
      "Heb 11</ref></item> <item>See <ref target=\"Nave:CAIN\">CAIN</ref></item> </list> "
      "<lb/>\xE2\x86\x92 A stone &amp; a field <ref osisRef=\"1Sam.6.18\">1Sa 6:18</ref>; "
      "<ref osisRef=\"Wis.10.3\">Wis 10:3</ref></def> </entryFree>";
  // The sample gives six verse references but five stored ranges, because Wis.10.3 lies outside
  // the 66 books and is only counted. The blank before the first line break makes no part, which
  // leaves four: two line breaks and two list items. Labels lose the printed reference text, the
  // punctuation between references and the leading arrow, while the ampersand entity is decoded
  // and the words of the link to CAIN stay.
  text::NamedList topic;
  TopicCounts counts;
  ASSERT_TRUE(ParseTopicEntry(raw, "ABEL", TwentyVerses, topic, counts));
  const text::NamedList expected{
      "ABEL",
      {{"1. Son of Adam. History of", {{{1, 4, 1}, {1, 4, 15}}, {{1, 4, 25}, {1, 4, 25}}}},
       {"References to the death of", {{{40, 23, 35}, {40, 23, 35}}, {{58, 11, 1}, {58, 11, 20}}}},
       {"See CAIN", {}},
       {"A stone & a field", {{{9, 6, 18}, {9, 6, 18}}}}}};
  EXPECT_EQ(topic, expected);
  EXPECT_EQ(counts.parts, 4);
  EXPECT_EQ(counts.verseReferences, 6);
  EXPECT_EQ(counts.outside, 1);
  EXPECT_EQ(counts.topicReferences, 1);

  // Two refusals: text without entry markup, and an entry whose osisRef has a letter where the
  // chapter number belongs.
  EXPECT_FALSE(ParseTopicEntry("no entry", "X", TwentyVerses, topic, counts));
  EXPECT_FALSE(ParseTopicEntry("<entryFree n=\"X\"><ref osisRef=\"Gen.x\">?</ref></entryFree>", "X",
                               TwentyVerses, topic, counts));
}

std::string BuildFolder() {
  const char* build = std::getenv("VERADYNE_BUILD");
  return build != nullptr ? build : "";
}

// The command goes through the shell, so a variable set in front of it, as Import does, takes
// effect. Both output streams land in one scratch file. The result is the exit status, or -1 when
// the shell did not exit normally.
int RunCommand(const std::string& command, std::string& output) {
  test_support::TempDir scratch;
  const std::string file = scratch.Name("out");
  const int status = std::system((command + " >" + file + " 2>&1").c_str());
  output = scratch.Read("out");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The installed module imported once, beside a link to the build's King James text.
class InstalledTopics : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Without the module folder_ stays null, which is the sign SetUp skips on.
    if (!TopicsModuleInstalled()) return;
    folder_ = new test_support::TempDir;
    std::string error;
    report_ = new TopicsReport;
    imported_ = ImportTopics(folder_->path().string(), *report_, error);
    EXPECT_TRUE(imported_) << error;
    // With the link, the folder holds both kjv and TOPICS.DAT, so the finder can be pointed at its
    // kjv and still be asked for topics.
    std::filesystem::create_directory_symlink(BuildFolder() + "/kjv", folder_->path() / "kjv");
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete report_;
    folder_ = nullptr;
  }
  void SetUp() override {
    if (folder_ == nullptr) {
      GTEST_SKIP() << "Nave's Topical Bible is not installed (Debian package sword-dict-naves).";
    }
    ASSERT_TRUE(imported_);
    std::string problem;
    topics_ = text::SideData::Open(text::TopicsFileIn(folder_->path().string()), problem);
    ASSERT_NE(topics_, nullptr) << problem;
  }
  static std::string Kjv() { return (folder_->path() / "kjv").string() + "/"; }

  // Static because GoogleTest builds a new fixture object for every test: the import outlives
  // them, while topics_ is opened again each time.
  static test_support::TempDir* folder_;
  static TopicsReport* report_;
  static bool imported_;
  std::unique_ptr<text::SideData> topics_;
};
test_support::TempDir* InstalledTopics::folder_ = nullptr;
TopicsReport* InstalledTopics::report_ = nullptr;
bool InstalledTopics::imported_ = false;

TEST_F(InstalledTopics, HoldEveryEntryAndReferenceOfTheModule) {
  // The index has 5,322 entries, two names twice (REVERENCE, SIN): 5,320 topics.
  EXPECT_EQ(report_->entries, 5322);
  EXPECT_EQ(report_->topics, 5320);
  EXPECT_EQ(topics_->ListCount(), 5320u);
  // The two kinds together make 82,303, so the verse references number 82,303 - 4,368 = 77,935.
  // Less the 13 outside the 66 books, 77,922 must be found again when the parts of all topics are
  // added up below.
  EXPECT_EQ(report_->counts.verseReferences + report_->counts.topicReferences, 82303);
  EXPECT_EQ(report_->counts.topicReferences, 4368);
  // References to the Prayer of Azariah and Wisdom, outside the 66 books.
  EXPECT_EQ(report_->counts.outside, 13);
  std::vector<std::string> names;
  std::string problem;
  ASSERT_TRUE(topics_->ListNames(names, problem)) << problem;
  // Counted from the file and not from the report, so a reference lost while entries of one name
  // were joined, or while writing, shows up as a shortfall.
  long references = 0;
  for (const std::string& name : names) {
    text::NamedList topic;
    bool found = false;
    ASSERT_TRUE(topics_->List(name, topic, found, problem)) << problem;
    for (const text::ListPart& part : topic.parts) {
      references += static_cast<long>(part.references.size());
    }
  }
  EXPECT_EQ(references, report_->counts.verseReferences - report_->counts.outside);
}

// The verses the raw entry's references name, each looked up in the King James text.
std::vector<std::string> VersesOfTheRawEntry(const std::string& name) {
  // The module is read with the SWORD library directly, not with the importer's parser, so the
  // expected list does not depend on the code under test.
  sword::SWMgr library;
  sword::SWModule* module = library.getModule("Nave");
  module->setKey(name.c_str());
  const std::string raw = module->getRawEntry();
  const std::regex osisRef("osisRef=\"([^\"]+)\"");
  std::vector<std::string> verses;
  const text::Library kjv(BuildFolder() + "/kjv/");
  // Matches come in the order of the entry, and a verse cited twice is listed twice; the finder's
  // output must agree in both.
  for (auto match = std::sregex_iterator(raw.begin(), raw.end(), osisRef);
       match != std::sregex_iterator(); ++match) {
    std::vector<text::VerseSpan> spans;
    std::string problem;
    EXPECT_TRUE(text::ParseReferences((*match)[1].str(), spans, problem)) << problem;
    for (const text::VerseSpan& span : spans) {
      text::LookUpVerses(kjv.FileOf(span.book), span, [&](std::string_view reference) {
        verses.emplace_back(reference);
        return true;
      });
    }
  }
  return verses;
}

TEST_F(InstalledTopics, TheFinderListsATopicsVersesInTheOrderOfItsEntry) {
  for (const std::string name : {"AARON", "FAITH"}) {
    std::string output;
    const std::string lower = name == "FAITH" ? "faith" : name;
    ASSERT_EQ(RunCommand(std::string(VERADYNE_FIND_PROGRAM) + " --references -d " + Kjv() +
                             " --topic " + lower,
                         output),
              0)
        << output;
    std::vector<std::string> printed;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) printed.push_back(line);
    const std::vector<std::string> expected = VersesOfTheRawEntry(name);
    // Two empty lists would compare equal, so a minimum length is asked for as well.
    EXPECT_GT(expected.size(), 100u) << name;
    EXPECT_EQ(printed, expected) << name;
  }
  std::string output;
  EXPECT_EQ(
      RunCommand(std::string(VERADYNE_FIND_PROGRAM) + " -d " + Kjv() + " --topic faithh", output),
      1);
  EXPECT_EQ(output,
            "veradyne-find: no topic named 'faithh'; the nearest: FAITH, FITCH, AIAH, AIATH, "
            "AVITH\n");
}

// Every reference is looked up in the King James text; those it lacks are the module's own
// slips, kept as it gives them: Colossians for "Co 8:16" (Corinthians), and verses past their
// chapter's end (EXO 3:29, MAR 18:42, CH1 22:27).
TEST_F(InstalledTopics, EveryReferenceResolvesInTheKingJamesText) {
  std::vector<std::string> names;
  std::string problem;
  ASSERT_TRUE(topics_->ListNames(names, problem)) << problem;
  const text::Library kjv(BuildFolder() + "/kjv/");
  std::set<std::string> lacking;
  long verses = 0;
  for (const std::string& name : names) {
    text::NamedList topic;
    bool found = false;
    ASSERT_TRUE(topics_->List(name, topic, found, problem)) << problem;
    for (const text::VerseSpan& span : text::TopicSpans(topic)) {
      // Counts the verses the text really has in the span. EXO 3:29 asks for 29 - 29 + 1 = 1 verse
      // and gets 0, as the chapter ends sooner, so it goes into the set; a repeated slip stands
      // there once.
      long held = 0;
      text::LookUpVerses(kjv.FileOf(span.book), span, [&](std::string_view) {
        ++held;
        return true;
      });
      verses += held;
      if (held != span.lastVerse - span.firstVerse + 1) {
        lacking.insert(name + " " + text::SpanText(span));
      }
    }
  }
  const std::set<std::string> slips = {"CORINTH COL 12:18",
                                       "CORINTH COL 8:16",
                                       "CORINTH COL 8:17",
                                       "DILIGENCE COL 8:22",
                                       "MINISTER, CHRISTIAN COL 8:16",
                                       "MINISTER, CHRISTIAN COL 8:17",
                                       "MINISTER, CHRISTIAN COL 8:19",
                                       "MINISTER, CHRISTIAN COL 8:23",
                                       "MIRACLES EXO 3:29",
                                       "MIRACLES MAR 18:42",
                                       "MIRACLES MAR 18:43",
                                       "MUSIC CH1 22:27",
                                       "MUSIC CH1 22:30"};
  EXPECT_EQ(lacking, slips);
  EXPECT_EQ(verses, 213395);
}

// The verse-to-topics entries are the transpose of the topics: for every verse of the King
// James text and every verse a topic names, exactly the topics whose references hold it.
TEST_F(InstalledTopics, EachVerseIsCitedByExactlyTheTopicsThatHoldIt) {
  std::vector<std::string> names;
  std::string problem;
  ASSERT_TRUE(topics_->ListNames(names, problem)) << problem;
  std::map<text::VerseKey, std::set<std::string>> holding;
  for (const std::string& name : names) {
    text::NamedList topic;
    bool found = false;
    ASSERT_TRUE(topics_->List(name, topic, found, problem)) << problem;
    for (const text::ListPart& part : topic.parts) {
      for (const text::VerseRange& range : part.references) {
        // The chapter is taken from the first verse alone, which counts on each range staying
        // within one chapter.
        for (int verse = range.first.verse; verse <= range.last.verse; ++verse) {
          holding[{range.first.book, range.first.chapter, verse}].insert(name);
        }
      }
    }
  }
  std::set<text::VerseKey> verses;
  // Both sources are needed: verses past a chapter's end are found only in the topics, and verses
  // that no topic cites only in the King James text. For the latter TopicsCiting must give an
  // empty list.
  for (const auto& [key, cited] : holding) verses.insert(key);
  const text::Library kjv(BuildFolder() + "/kjv/");
  for (int book = 1; book <= text::kBooks; ++book) {
    text::VerseSpan whole;
    whole.book = book;
    text::LookUpVerses(kjv.FileOf(book), whole, [&](std::string_view reference) {
      text::VerseKey key;
      if (text::KeyOfReference(reference, key)) verses.insert(key);
      return true;
    });
  }
  EXPECT_GT(verses.size(), 31000u);
  long differing = 0;
  for (const text::VerseKey& key : verses) {
    std::vector<std::string> cited;
    ASSERT_TRUE(text::TopicsCiting(*topics_, key, cited, problem)) << problem;
    // A set alone would hide a topic listed twice for one verse, so the sizes are compared as
    // well. For an uncited verse holding[key] makes an empty set, which then has to match.
    const std::set<std::string> once(cited.begin(), cited.end());
    if (once != holding[key] || once.size() != cited.size()) ++differing;
  }
  EXPECT_EQ(differing, 0);
}

// Copies of the installed module in a library of their own, which the importer is pointed at
// by SWORD_PATH; each case damages it a way.
class DamagedTopics : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(Installed() / "nave.zdt")) {
      GTEST_SKIP() << "Nave's Topical Bible is not installed (Debian package sword-dict-naves).";
    }
    std::filesystem::create_directories(library_.path() / "mods.d");
    std::filesystem::copy_file(std::filesystem::path(kInstalled) / "mods.d/nave.conf",
                               library_.path() / "mods.d/nave.conf");
    Restore();
  }
  static std::filesystem::path Installed() {
    return std::filesystem::path(kInstalled) / "modules/lexdict/zld/nave";
  }
  std::filesystem::path Copy() const { return library_.path() / "modules/lexdict/zld/nave"; }
  void Restore() {
    // copy_file refuses a name that exists, so the folder is emptied first; that also clears a
    // FIFO left by the case before.
    std::filesystem::remove_all(Copy());
    std::filesystem::create_directories(Copy());
    for (const auto& file : std::filesystem::directory_iterator(Installed())) {
      std::filesystem::copy_file(file.path(), Copy() / file.path().filename());
    }
  }
  // Keeps the file's size, so that only its content is wrong, and draws the bytes from a fixed
  // seed, so that a failure can be repeated.
  void Randomize(const std::string& file, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(std::filesystem::file_size(Copy() / file), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream(Copy() / file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Imports the topics into a folder that holds older ones; an import that reads without end
  // is ended after two minutes and fails.
  int Import(std::string& output) {
    // SWORD_PATH holds for this one command. When the time runs out, timeout returns 124, which is
    // neither the 0 of a good import nor the 1 of a refused one.
    return RunCommand("SWORD_PATH=" + library_.path().string() + " timeout 120 " +
                          VERADYNE_IMPORT_PROGRAM + " --topics " + target_.path().string(),
                      output);
  }

  test_support::TempDir library_;
  test_support::TempDir target_;
};

TEST_F(DamagedTopics, AreRefusedAndTheOldTopicsKept) {
  const std::filesystem::path nave = Copy();
  const struct {
    const char* damage;
    std::function<void()> apply;
  } cases[] = {
      {"a truncated nave.zdt", [&] { std::filesystem::resize_file(nave / "nave.zdt", 700000); }},
      {"a random nave.idx", [&] { Randomize("nave.idx", 41); }},
      {"a random nave.dat", [&] { Randomize("nave.dat", 42); }},
      {"a random nave.zdx", [&] { Randomize("nave.zdx", 43); }},
      {"four empty files",
       [&] {
         for (const char* file : {"nave.idx", "nave.dat", "nave.zdx", "nave.zdt"}) {
           std::filesystem::resize_file(nave / file, 0);
         }
       }},
      {"a FIFO for nave.zdt",
       [&] {
         // A FIFO without a writer blocks whoever opens it for reading in the ordinary way, so an
         // importer that did so would hang until the time limit.
         std::filesystem::remove(nave / "nave.zdt");
         ASSERT_EQ(::mkfifo((nave / "nave.zdt").c_str(), 0600), 0);
       }},
      {"a FIFO for nave.idx",
       [&] {
         std::filesystem::remove(nave / "nave.idx");
         ASSERT_EQ(::mkfifo((nave / "nave.idx").c_str(), 0600), 0);
       }},
  };
  std::string output;
  // The undamaged copy is imported first: this proves that the copied library works and leaves the
  // older file whose bytes must survive each refusal.
  ASSERT_EQ(Import(output), 0) << output;
  const std::string whole = target_.Read("TOPICS.DAT");
  ASSERT_FALSE(whole.empty());
  for (const auto& c : cases) {
    Restore();
    c.apply();
    EXPECT_EQ(Import(output), 1) << c.damage << ": " << output;
    EXPECT_NE(output.find("veradyne-import: the topical module Nave is damaged: "),
              std::string::npos)
        << c.damage << ": " << output;
    EXPECT_EQ(target_.Read("TOPICS.DAT"), whole) << c.damage;
  }
}

}  // namespace
}  // namespace importer
