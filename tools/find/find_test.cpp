#include "tools/find/find.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/headless.h"
#include "search/verse_window.h"
#include "search/word_index.h"
#include "test_support/books.h"
#include "text/book_table.h"
#include "text/lexicon.h"
#include "text/side_data.h"

namespace find {
namespace {

using test_support::TempDir;
using test_support::Verses;
using test_support::WriteBook;

const std::string kMark(1, text::VerseMark);

// What one run left behind. `output` is the pieces in `writes` joined; a write that was made to
// fail is in neither. `printed` comes from the headless screen, not from the two streams.
struct Result {
  int code;
  std::string output;
  std::string error;
  std::vector<std::string> printed;
  std::vector<std::string> writes;  // of the output, one by one
};

// Runs the tool as if it were installed in `programDir`; after `goodWrites` writes of its
// output (when not negative), each write fails with "Broken pipe".
Result RunTool(const std::vector<std::string>& arguments, const std::string& programDir = "",
               int goodWrites = -1) {
  // Declared outside the lambda because its printed lines are read after RunHeadless has returned.
  platform::HeadlessBackend screen;
  Result result;
  result.code = platform::RunHeadless(screen, [&] {
    // Many tests run the tool several times in one process, so every run begins by resetting the
    // arenas.
    platform::ResetArenas();
    // With an empty `programDir` the path is left alone, so a test that depends on settings or a
    // translations list beside the program must name a directory.
    if (!programDir.empty()) platform::SetExecutablePath(programDir + "/veradyne-find");
    // The writer's contract: an empty string means the bytes were taken, anything else is the
    // reason they were not.
    OutputStream output([&](std::string_view bytes) -> std::string {
      // A refused write is not recorded, so the size stops growing and later writes are refused
      // too. With goodWrites = 1 the first write sees size 0 and passes; the second sees 1 >= 1
      // and fails.
      if (goodWrites >= 0 && result.writes.size() >= static_cast<std::size_t>(goodWrites)) {
        return "Broken pipe";
      }
      result.writes.emplace_back(bytes);
      result.output.append(bytes);
      return {};
    });
    OutputStream error([&](std::string_view bytes) {
      result.error.append(bytes);
      return std::string();
    });
    // The captured strings can be read as soon as this returns, because FindReferences flushes
    // both streams first.
    return FindReferences(arguments, output, error);
  });
  result.printed = screen.printedLines();
  return result;
}

// Three books whose words are spread so that searches tell apart: only MAT has "love" and
// "brother" in one verse, EXO has them in neighbouring verses, and GEN has them two verses apart.
class FindTool : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBook(books_, "GEN", Verses("GEN", {"love", "hate", "brother"}));
    WriteBook(books_, "EXO", Verses("EXO", {"brother", "love"}));
    WriteBook(books_, "MAT", Verses("MAT", {"love and brother"}));
  }
  // Has no slash at the end; a test that needs one, as for search::Library or the settings record,
  // adds it.
  std::string Data() const { return books_.path().string(); }

  TempDir books_;
};

// The books are asked for as MAT, exo, GEN and still answer as GEN, EXO, MAT, and a code in small
// letters is taken.
TEST_F(FindTool, PrintsTheReferencesInCatalogueOrder) {
  const Result r = RunTool({"-b", "MAT,exo,GEN", "-d", Data(), "love"});
  EXPECT_EQ(r.code, kFound);
  EXPECT_EQ(r.output, "GEN 1:1\nEXO 1:2\nMAT 1:1\n");
  // A window of two verses holds EXO 1:1 (brother) and 1:2 (love), and the match is named by its
  // first verse. In GEN the words are in verses 1 and 3, which would need a window of three. The
  // criterion comes as three arguments and the directory with a slash at its end.
  const Result near =
      RunTool({"-n", "2", "-b", "GEN,EXO", "-d", Data() + "/", "love", "&", "brother"});
  EXPECT_EQ(near.output, "EXO 1:1\n");
}

TEST_F(FindTool, AnswersOneWhenNothingIsFound) {
  const Result r = RunTool({"-b", "GEN", "-d", Data(), "zebra"});
  EXPECT_EQ(r.code, kNothingFound);
  EXPECT_EQ(r.output, "");
}

TEST_F(FindTool, RefusesBadArgumentsWithAMessage) {
  // Covers an unfinished criterion, numbers out of range or not numbers, an unknown book code, a
  // missing criterion, unknown options, an option without its value, and book lists that hold
  // nothing but separators. For -j the bounds show here as 0 and 67 refused, while another test
  // runs with 66.
  const std::vector<std::vector<std::string>> cases = {
      {"-b", "GEN", "-d", Data(), "love", "&"},
      {"-b", "GEN", "-d", Data(), "(love"},
      {"-n", "0", "-b", "GEN", "-d", Data(), "love"},
      {"-n", "10", "-b", "GEN", "-d", Data(), "love"},
      {"-n", "x", "-b", "GEN", "-d", Data(), "love"},
      {"-b", "GEN,XYZ", "-d", Data(), "love"},
      {"-b", "GEN", "-d", Data()},
      {"-b", "GEN", "-d", Data(), "-q", "love"},
      {"-n"},
      {"--verses"},
      {"--verses=0", "love"},
      {"--bogus", "love"},
      {"-b", ",", "-d", Data(), "love"},
      {"--books=, ,", "-d", Data(), "love"},
      {"-j", "0", "-d", Data(), "love"},
      {"--jobs=67", "-d", Data(), "love"},
  };
  for (const auto& arguments : cases) {
    const Result r = RunTool(arguments);
    std::string shown;
    for (const std::string& a : arguments) shown += a + " ";
    EXPECT_EQ(r.code, kError) << shown;
    // The code alone would not show that the user was told anything, so the program's prefix must
    // be on the error stream as well.
    EXPECT_NE(r.error.find("veradyne-find: "), std::string::npos) << shown;
    EXPECT_EQ(r.output, "") << shown;
  }
}

// As GNU tools say it: the fault on one line, then where the usage is, so that the fault
// stays in sight.
TEST_F(FindTool, AMistypedOptionIsTwoLines) {
  const struct {
    std::vector<std::string> arguments;
    const char* fault;
  } cases[] = {
      {{"-N", "3", "love"}, "unknown option '-N'"},
      {{"--bogus", "love"}, "unknown option '--bogus'"},
      {{"-n"}, "-n needs a value"},
      {{"-n", "10", "love"}, "the number of verses must be 1 to 9, not '10'"},
  };
  for (const auto& c : cases) {
    const Result r = RunTool(c.arguments);
    EXPECT_EQ(r.code, kError) << c.fault;
    EXPECT_EQ(r.error, std::string("veradyne-find: ") + c.fault +
                           "\nTry 'veradyne-find --help' for more information.\n");
    EXPECT_EQ(r.output, "") << c.fault;
  }
}

// Options as getopt_long takes them: attached or apart, long with = or apart, anywhere
// before the criterion's words.
TEST_F(FindTool, TakesOptionsInEveryForm) {
  // Every form asks for the same search, a window of two over GEN and EXO, so one expected answer
  // serves them all. The criterion may be one argument or several, and in the last form the
  // options stand between and after its words.
  const std::vector<std::vector<std::string>> forms = {
      {"-n2", "-bGEN,EXO", "-d" + Data(), "love", "&", "brother"},
      {"-n", "2", "-b", "GEN,EXO", "-d", Data(), "love & brother"},
      {"--verses=2", "--books=GEN,EXO", "--data=" + Data(), "love & brother"},
      {"--verses", "2", "--books", "GEN,EXO", "--data", Data(), "love & brother"},
      {"love", "&", "-n2", "brother", "-b", "GEN,EXO", "-d", Data()},
  };
  for (const auto& arguments : forms) {
    const Result r = RunTool(arguments);
    EXPECT_EQ(r.code, kFound) << arguments[0] << " " << r.error;
    EXPECT_EQ(r.output, "EXO 1:1\n") << arguments[0];
  }
  // After "--" a word that looks like an option is one of the criterion's.
  WriteBook(books_, "GEN", Verses("GEN", {"a -q b"}));
  // Without the "--" the same "-q" would be refused as an unknown option.
  const Result dashed = RunTool({"-b", "GEN", "-d", Data(), "--", "-q"});
  EXPECT_EQ(dashed.code, kFound) << dashed.error;
  EXPECT_EQ(dashed.output, "GEN 1:1\n");
}

// Books read on one thread or on several: the same references in the same order, with the
// text and in every form; -j as getopt_long takes it.
TEST_F(FindTool, AnyNumberOfThreadsGivesTheSameAnswer) {
  // EXO is made far larger than its neighbours, so on several threads MAT can be finished long
  // before it, yet its reference must still come last. The answer has 1 + 20000 + 1 = 20002
  // references.
  WriteBook(books_, "EXO", Verses("EXO", std::vector<std::string>(20000, "brother love")));
  for (const std::string form : {"", "--text", "--json", "--count"}) {
    std::vector<std::string> arguments{"-b", "GEN,EXO,MAT", "-d", Data(), "love"};
    if (!form.empty()) arguments.insert(arguments.begin(), form);
    std::vector<std::string> one = arguments;
    one.insert(one.begin(), {"-j", "1"});
    const Result expected = RunTool(one);
    EXPECT_EQ(expected.code, kFound) << form;
    // Fewer threads than the three books, as many, and far more.
    for (const std::string threads : {"-j2", "--jobs=3", "-j66"}) {
      std::vector<std::string> several = arguments;
      several.insert(several.begin(), threads);
      const Result r = RunTool(several);
      EXPECT_EQ(r.code, kFound) << form << " " << threads;
      // EXPECT_EQ would print both outputs on a mismatch, thousands of lines each.
      EXPECT_TRUE(r.output == expected.output) << form << " " << threads;
    }
  }
}

// The index beside the books gives the answer reading every line gives, in every form, on one
// thread and several; --verbose says what it did, and a damaged index is read around.
TEST_F(FindTool, TheIndexGivesTheAnswerOfEveryLineRead) {
  // Past 512 KiB, as a book must be to be read through the index.
  std::vector<std::string> verses(16000, "and the lord spake");
  for (std::size_t v = 0; v < verses.size(); v += 2400) verses[v] = "love thy brother";
  WriteBook(books_, "EXO", Verses("EXO", verses));
  ASSERT_EQ(text::WriteWordIndex(text::Library(Data() + "/")).status, platform::kOk);
  for (const std::string form : {"--text", "--count", "--json"}) {
    for (const std::string criterion : {"love", "love & brother", "lord", "zebra"}) {
      const std::vector<std::string> arguments{form, "-b", "GEN,EXO,MAT", "-d", Data(), criterion};
      std::vector<std::string> whole = arguments;
      whole.insert(whole.begin(), "--no-index");
      const Result expected = RunTool(whole);
      for (const std::string threads : {"-j1", "-j3"}) {
        std::vector<std::string> indexed = arguments;
        indexed.insert(indexed.begin(), threads);
        const Result r = RunTool(indexed);
        EXPECT_EQ(r.code, expected.code) << form << " " << criterion << " " << threads;
        EXPECT_TRUE(r.output == expected.output) << form << " " << criterion << " " << threads;
        EXPECT_EQ(r.error, "");
      }
    }
  }
  const std::string index = Data() + "/WORDS.IDX";
  const Result told = RunTool({"--verbose", "-b", "EXO", "-d", Data(), "love"});
  EXPECT_EQ(told.error, "veradyne-find: the index " + index +
                            "\nveradyne-find: 1 book read only around the lines holding the "
                            "words, 0 books read whole (small, or the words in too many of "
                            "their lines)\n");
  books_.Write("WORDS.IDX", "not an index at all");
  const Result damaged = RunTool({"--verbose", "-b", "EXO", "-d", Data(), "love"});
  EXPECT_EQ(damaged.output,
            "EXO 1:1\nEXO 1:2401\nEXO 1:4801\nEXO 1:7201\nEXO 1:9601\n"
            "EXO 1:12001\nEXO 1:14401\n");
  EXPECT_EQ(damaged.error, "veradyne-find: " + index +
                               ": too short to be an index; the books "
                               "are read whole\n");
  std::filesystem::remove(index);
  EXPECT_EQ(RunTool({"--verbose", "-b", "EXO", "-d", Data(), "love"}).error,
            "veradyne-find: no index " + index + "; the books are read whole\n");
}

// Two translations of two books in <dir>/one and <dir>/two, listed as "one" and "two" in the
// list beside a program in <dir>.
class FindTranslations : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBook(one_, "GEN", Verses("GEN", {"love", "hate", "brother"}));
    WriteBook(one_, "MAT", Verses("MAT", {"love and brother", "x"}));
    WriteBook(two_, "GEN", Verses("GEN", {"loved", "brother love", "hate"}));
    WriteBook(two_, "MAT", Verses("MAT", {"x", "x", "brother"}));
    // One translation a line: name, title and directory with a slash at its end, separated by
    // tabs. The order here, one before two, is the order "-t all" answers in.
    program_.Write("veradyne.translations",
                   "one\tThe First\t" + One() + "/\ntwo\tThe Second\t" + Two() + "/\n");
  }
  std::string One() const { return one_.path().string(); }
  std::string Two() const { return two_.path().string(); }
  // Limits the search to the two books the directories hold, since a book without its file is an
  // error. The arguments are taken by value, so the insertion leaves the caller's list alone.
  Result Run(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-b", "GEN,MAT"});
    return RunTool(arguments, program_.path().string());
  }

  TempDir one_;
  TempDir two_;
  TempDir program_;
};

// Each translation's lines are those of a run on it alone, its name and a tab before each, in
// the order the translations are given.
TEST_F(FindTranslations, EachTranslationAnswersAsARunOnItAlone) {
  // The list includes "zebra", which neither translation has, for the exit code when nothing is
  // found, and a --context search, whose indented lines must get the name in front as well.
  const std::vector<std::vector<std::string>> criteria = {
      {"love"},
      {"brother"},
      {"love", "&", "brother"},
      {"-n", "2", "love & brother"},
      {"hate | x"},
      {"zebra"},
      {"--text", "love"},
      {"--text", "--context", "-n", "2", "love"},
  };
  for (const auto& criterion : criteria) {
    std::string shown;
    for (const std::string& word : criterion) shown += word + " ";
    // Asks for "two" before "one", the reverse of the list, so that an answer in list order would
    // fail. "one" is given by its directory and must still go by its listed name.
    std::vector<std::string> both = {"-t", "two", "-d", One()};
    both.insert(both.end(), criterion.begin(), criterion.end());
    std::vector<std::string> alone[2] = {{"-t", "two"}, {"-d", One()}};
    std::string expected;
    int code = kNothingFound;
    for (int i = 0; i < 2; ++i) {
      alone[i].insert(alone[i].end(), criterion.begin(), criterion.end());
      const Result single = Run(alone[i]);
      ASSERT_NE(single.code, kError) << shown << single.error;
      // One translation with a reference is enough for the joint run to answer kFound.
      if (single.code == kFound) code = kFound;
      // Cuts the output into lines, each with its line end, to put the name before it. For "GEN
      // 1:1\n" `end` is 7, eight characters are taken and the next line starts at 8.
      std::size_t at = 0;
      for (std::size_t end; (end = single.output.find('\n', at)) != std::string::npos;
           at = end + 1) {
        expected += (i == 0 ? "two\t" : "one\t") + single.output.substr(at, end + 1 - at);
      }
    }
    const Result r = Run(both);
    EXPECT_EQ(r.output, expected) << shown;
    EXPECT_EQ(r.code, code) << shown;
    EXPECT_EQ(r.error, "") << shown;
  }
}

// Each translation's books are opened when its turn comes and closed as they are read: forty
// listed translations of 66 books each are searched within 256 open files.
TEST(FindManyTranslations, AreSearchedWithinTheUsualLimitOfOpenFiles) {
  TempDir books;
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string code = text::BookCatalogue()[book].Code.str();
    WriteBook(books, code, Verses(code, {"love", "x"}));
  }
  TempDir program;
  std::string list;
  std::string expected;
  for (int t = 1; t <= 40; ++t) {
    const std::string name = "t" + std::to_string(t);
    list += name + "\tTranslation " + std::to_string(t) + "\t" + books.path().string() + "/\n";
    expected += name + "\t66\n";
  }
  program.Write("veradyne.translations", list);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  rlimit low = before;
  low.rlim_cur = 256;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const Result r = RunTool({"-t", "all", "--count", "love"}, program.path().string());
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
  EXPECT_EQ(r.code, kFound) << r.error;
  EXPECT_EQ(r.output, expected);
  EXPECT_EQ(r.error, "");
}

TEST_F(FindTranslations, CountsAndJsonNameTheTranslation) {
  // A plain criterion matches inside words: "two" has its two references from "loved" and "brother
  // love".
  const Result count = Run({"--count", "-t", "all", "love"});
  EXPECT_EQ(count.output, "one\t2\ntwo\t2\n");
  // With a single translation no name is put before the number.
  EXPECT_EQ(Run({"--count", "-t", "one", "love"}).output, "2\n");
  const Result json = Run({"--json", "-t", "all", "-b", "GEN", "hate"});
  EXPECT_EQ(
      json.output,
      "[\n{\"translation\": \"one\", \"reference\": \"GEN 1:2\", \"code\": \"GEN\", \"book\": "
      "\"Genesis\", \"chapter\": 1, \"verse\": 2, \"line\": 2, \"text\": \"hate\"},\n"
      "{\"translation\": \"two\", \"reference\": \"GEN 1:3\", \"code\": \"GEN\", \"book\": "
      "\"Genesis\", \"chapter\": 1, \"verse\": 3, \"line\": 3, \"text\": \"hate\"}\n]\n");
  // A directory the list does not have goes by its folder's name.
  TempDir other;
  WriteBook(other, "GEN", Verses("GEN", {"love"}));
  // Has no match for "love", but the file must exist because Run searches MAT too.
  WriteBook(other, "MAT", Verses("MAT", {"x"}));
  const std::string folder = other.path().filename().string();
  EXPECT_EQ(Run({"--count", "-d", other.path().string(), "-t", "one", "love"}).output,
            folder + "\t1\none\t2\n");
}

// Without -d or -t, --define reads the lexicon of the searcher's data path or else of the
// first listed translation that has one; when none has, the message names the tagged text.
TEST_F(FindTranslations, DefineFindsTheFirstListedTranslationWithALexicon) {
  const Result none = RunTool({"--define", "G25"}, program_.path().string());
  EXPECT_EQ(none.code, kError);
  EXPECT_EQ(none.error,
            "veradyne-find: no lexicon in ./ (STRONGS.LEX) nor in a listed translation: -t "
            "kjv-strongs names the King James text with its Strong's numbers and lexicon; "
            "veradyne-import --lexicon DIR writes one\n");
  text::LexiconEntry love{"G0025", "", "agapao", "", "to love", ""};
  two_.Write("STRONGS.LEX", text::LexiconLine(love) + "\n");
  const Result found = RunTool({"--define", "G25"}, program_.path().string());
  EXPECT_EQ(found.code, kFound) << found.error;
  EXPECT_EQ(found.output, "G0025 agapao\n  to love\n");
  // A translation named is the only one looked in.
  const Result named = RunTool({"-t", "one", "--define", "G25"}, program_.path().string());
  EXPECT_EQ(named.code, kError);
  EXPECT_EQ(named.error, "veradyne-find: no lexicon in " + One() +
                             "/ (STRONGS.LEX): veradyne-import --lexicon DIR writes it\n");
}

// A listed translation's folder may be far longer than a book name of the searcher holds.
TEST_F(FindTranslations, ATranslationOnALongPathIsSearched) {
  const std::filesystem::path deep =
      one_.path() / std::string(100, 'a') / std::string(100, 'b') / std::string(100, 'c');
  std::filesystem::create_directories(deep);
  std::filesystem::copy(one_.path() / "GEN.TXT", deep / "GEN.TXT");
  std::filesystem::copy(one_.path() / "MAT.TXT", deep / "MAT.TXT");
  ASSERT_GT(deep.string().size(), 300u);
  program_.Write("veradyne.translations", "deep\tThe Deep\t" + deep.string() + "/\n");
  const Result r = Run({"--text", "-t", "deep", "love"});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.code, kFound);
  EXPECT_EQ(r.output, Run({"--text", "-d", One(), "love"}).output);
}

// The list -t reads, as the completion offers its names.
TEST_F(FindTranslations, TranslationsListIsTheListTTakes) {
  const Result listed = RunTool({"--translations-list"}, program_.path().string());
  EXPECT_EQ(listed.code, kFound);
  EXPECT_EQ(listed.output, "one\tThe First\t" + One() + "/\ntwo\tThe Second\t" + Two() + "/\n");
  EXPECT_EQ(listed.error, "");
}

TEST_F(FindTranslations, ANameTheListDoesNotHaveIsAnError) {
  const Result r = Run({"-t", "niv", "love"});
  EXPECT_EQ(r.code, kError);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.error, "veradyne-find: no translation named 'niv' is listed (one, two)\n");
  // A translation whose books cannot be read stops the search before anything is printed.
  std::filesystem::remove(two_.path() / "MAT.TXT");
  // "one" comes first and has references for "love", so the empty output shows that nothing of it
  // was printed before the missing book of "two" was noticed.
  const Result missing = Run({"-t", "one", "-t", "two", "love"});
  EXPECT_EQ(missing.code, kError);
  EXPECT_EQ(missing.output, "");
  EXPECT_EQ(missing.error, "veradyne-find: " + Two() + "/MAT.TXT: No such file or directory\n");
}

// A folder longer than the searcher's data path (which the importer refuses to write) is
// searched as any other, named or listed: only the searcher's path field holds 72 characters.
TEST_F(FindTranslations, AFolderLongerThanTheSearchersDataPathIsSearched) {
  const std::string folder =
      One() + "/" + std::string(150, 'x') + "/" + std::string(150, 'y') + "/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "GEN.TXT", std::ios::binary) << Verses("GEN", {"hate", "love"});
  std::ofstream(folder + "MAT.TXT", std::ios::binary) << Verses("MAT", {"brother"});
  program_.Write("veradyne.translations", "long\tThe Long\t" + folder + "\n");
  for (const std::vector<std::string>& where :
       {std::vector<std::string>{"-d", folder}, std::vector<std::string>{"-t", "long"}}) {
    std::vector<std::string> arguments = where;
    arguments.emplace_back("love");
    const Result r = Run(arguments);
    EXPECT_EQ(r.code, kFound) << where[0] << " " << r.error;
    EXPECT_EQ(r.output, "GEN 1:2\n") << where[0];
  }
}

// -x takes the extended language: whole words, phrases across verses, negation, case; every
// output form and -n and -b go with it; a malformed criterion says what and where.
TEST_F(FindTool, TakesTheExtendedLanguage) {
  WriteBook(books_, "GEN", Verses("GEN", {"the love", "of money", "beloved Lord", "the LORD"}));
  const struct {
    std::vector<std::string> arguments;
    int code;
    const char* output;
  } kCases[] = {
      {{"-x", "=love"}, kFound, "GEN 1:1\nEXO 1:2\nMAT 1:1\n"},
      {{"-n", "2", "-x", "\"love of money\""}, kFound, "GEN 1:1\n"},
      {{"--extended", "\"love of money\""}, kNothingFound, ""},
      {{"-x", "love & !brother", "-b", "GEN,EXO"}, kFound, "GEN 1:1\nGEN 1:3\nEXO 1:2\n"},
      {{"-x", "=lord", "-b", "GEN"}, kFound, "GEN 1:3\nGEN 1:4\n"},
      {{"-x", "--case", "=LORD", "-b", "GEN"}, kFound, "GEN 1:4\n"},
      {{"-x", "--count", "love*"}, kFound, "3\n"},
      {{"-x", "gen"}, kNothingFound, ""},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> arguments = {"-d", Data(), "-b", "GEN,EXO,MAT"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Result r = RunTool(arguments);
    EXPECT_EQ(r.code, c.code) << c.arguments.back() << ": " << r.error;
    EXPECT_EQ(r.output, c.output) << c.arguments.back();
  }
  const Result json = RunTool({"-d", Data(), "-b", "GEN", "--json", "-x", "\"of money\""});
  EXPECT_NE(json.output.find("\"reference\": \"GEN 1:2\""), std::string::npos) << json.output;
  const Result malformed = RunTool({"-d", Data(), "-b", "GEN", "-x", "love of"});
  EXPECT_EQ(malformed.code, kError);
  EXPECT_EQ(malformed.error,
            "veradyne-find: in the extended criterion 'love of': put & or | between love and "
            "of, at column 6\n");
  // A criterion longer than the language takes is quoted whole.
  std::string longer;
  while (longer.size() < 300) longer += "love | ";
  longer += "love";
  const Result whole = RunTool({"-d", Data(), "-b", "GEN", "-x", longer});
  EXPECT_EQ(whole.code, kError);
  EXPECT_EQ(whole.error, "veradyne-find: in the extended criterion '" + longer +
                             "': a criterion holds at most 255 characters, at column 255\n");
  const Result caseAlone = RunTool({"-d", Data(), "--case", "love"});
  EXPECT_EQ(caseAlone.code, kError);
  EXPECT_NE(caseAlone.error.find("--case goes with -x"), std::string::npos);
}

// --within a list of one search's references finds, at one verse, what both searches find;
// a list read as --refs reads it (ranges, whole chapters, names) and one that does not read.
TEST_F(FindTool, WithinAListFindsWhatBothSearchesFind) {
  WriteBook(books_, "GEN",
            Verses("GEN", {"love thy brother", "hate", "brother of love", "sister"}));
  WriteBook(books_, "EXO", Verses("EXO", {"my brother", "love", "the love of a sister"}));
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
      end = text.find('\n', at);
      out.push_back(text.substr(at, end - at));
    }
    return out;
  };
  const struct {
    std::vector<std::string> listed;  // the search whose references are the list
    std::vector<std::string> within;  // the search inside them
  } kCases[] = {
      {{"love"}, {"brother"}},
      {{"brother"}, {"love"}},
      {{"love | sister"}, {"-x", "=love NEAR/2 =brother"}},
      {{"-x", "!hate"}, {"sister"}},
      {{"love"}, {"hate"}},
  };
  const std::string list = (books_.path() / "MYFIND").string();
  for (const auto& c : kCases) {
    std::vector<std::string> first = {"-d", Data(), "-b", "GEN,EXO"};
    first.insert(first.end(), c.listed.begin(), c.listed.end());
    const Result listed = RunTool(first);
    std::ofstream(list, std::ios::binary) << listed.output;
    std::vector<std::string> second = {"-d", Data(), "-b", "GEN,EXO"};
    second.insert(second.end(), c.within.begin(), c.within.end());
    const std::vector<std::string> alone = lines(RunTool(second).output);
    std::vector<std::string> both;
    for (const std::string& reference : lines(listed.output)) {
      if (std::find(alone.begin(), alone.end(), reference) != alone.end()) {
        both.push_back(reference);
      }
    }
    second.insert(second.end() - static_cast<std::ptrdiff_t>(c.within.size()), {"--within", list});
    const Result within = RunTool(second);
    EXPECT_EQ(lines(within.output), both) << c.listed.back() << " then " << c.within.back();
    EXPECT_EQ(within.code, both.empty() ? kNothingFound : kFound) << within.error;
  }
  std::ofstream(list, std::ios::binary) << "Genesis 1:2-4\r\nEXO 1\n\n";
  EXPECT_EQ(RunTool({"-d", Data(), "--within", list, "love"}).output,
            "GEN 1:3\nEXO 1:2\nEXO 1:3\n");
  std::ofstream(list, std::ios::binary) << "GEN 1:1\nnot a verse\n";
  const Result bad = RunTool({"-d", Data(), "--within", list, "love"});
  EXPECT_EQ(bad.code, kError);
  EXPECT_NE(bad.error.find(list + ":2"), std::string::npos) << bad.error;
  std::ofstream(list, std::ios::binary) << "GEN 1:1\n";
  const Result lookUp = RunTool({"-d", Data(), "--within", list, "--ref", "GEN 1:1"});
  EXPECT_EQ(lookUp.code, kError);
  EXPECT_NE(lookUp.error.find("--within goes with a search"), std::string::npos) << lookUp.error;
}

TEST_F(FindTool, AnswersHelpAndVersionOnStandardOutput) {
  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.code, kFound);
  EXPECT_EQ(help.output.rfind("usage: veradyne-find", 0), 0u) << help.output;
  EXPECT_EQ(help.error, "");
  const Result h = RunTool({"-h"});
  EXPECT_EQ(h.code, kFound);
  EXPECT_EQ(h.output, help.output);
  const Result version = RunTool({"--version"});
  EXPECT_EQ(version.code, kFound);
  EXPECT_EQ(version.output, std::string("veradyne-find (veradyne) ") + VERADYNE_VERSION + "\n");
}

// As grep: a book file that cannot be read is an error (2), said on standard error with the
// file and the system's reason; standard output holds nothing, not even what came before it.
TEST_F(FindTool, AMissingBookIsAnErrorNamingTheFileAndWhy) {
  const Result r = RunTool({"-b", "GEN,LEV", "-d", Data(), "love"});
  EXPECT_EQ(r.code, kError);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.error, "veradyne-find: " + Data() + "/LEV.TXT: No such file or directory\n");
  // The message must not reach the headless screen either.
  EXPECT_TRUE(r.printed.empty());
}

// A thread the system will not start is done without: in 60 MB of address space the program
// asked for 66 threads finds what one thread finds. (The sanitizers need far more room.)
TEST_F(FindTool, TheProgramSearchesWhereNoFurtherThreadCanStart) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitized program does not run in 60 MB";
#endif
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::string code = text::BookCatalogue()[book].Code.str();
    WriteBook(books_, code, Verses(code, std::vector<std::string>(100, "love")));
  }
  TempDir capture;
  const std::string out = (capture.path() / "out").string();
  for (const char* threads : {"1", "66"}) {
    const std::string command = "bash -c 'ulimit -v 60000; exec " +
                                std::string(VERADYNE_FIND_PROGRAM) + " -j " + threads + " -d " +
                                Data() + " --count love' >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    const std::string printed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << threads << ": " << printed;
    EXPECT_EQ(printed, "6600\n") << threads;
  }
}

// Runs the built program, so it also covers what RunTool goes around: the real standard streams
// and the exit status. The codes are written as numbers to hold the values a script sees.
TEST_F(FindTool, TheProgramKeepsItsStreamsApart) {
  TempDir capture;
  const auto run = [&](const std::string& arguments, std::string& out, std::string& err) {
    const std::string outFile = (capture.path() / "out").string();
    const std::string errFile = (capture.path() / "err").string();
    // The arguments reach the shell unquoted, so a criterion with & or | would need quotes of its
    // own here.
    const std::string command = std::string(VERADYNE_FIND_PROGRAM) + " " + arguments + " >" +
                                outFile + " 2>" + errFile + " </dev/null";
    const int status = std::system(command.c_str());
    std::ifstream o(outFile), e(errFile);
    out.assign(std::istreambuf_iterator<char>(o), std::istreambuf_iterator<char>());
    err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    // std::system returns a wait status, not the exit code; a program ended by a signal gives -1,
    // which equals none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out, err;
  EXPECT_EQ(run("-b GEN,LEV -d " + Data() + " love", out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "veradyne-find: " + Data() + "/LEV.TXT: No such file or directory\n");
  EXPECT_EQ(run("-b GEN -d " + Data() + " love", out, err), 0);
  EXPECT_EQ(out, "GEN 1:1\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(run("-b GEN -d " + Data() + " zebra", out, err), 1);
  EXPECT_EQ(out + err, "");
  EXPECT_EQ(run("-b , -d " + Data() + " love", out, err), 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("no book codes"), std::string::npos) << err;
  EXPECT_EQ(run("--version", out, err), 0);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
}

// A lexicon entry, a file name and an argument holding a terminal's commands (set the title,
// go to the alternate screen) are printed with those characters shown as \xHH.
TEST_F(FindTool, NoControlCharacterOfAFileOrAnArgumentIsPrintedAsItIs) {
  TempDir data;
  constexpr std::string_view kCommands = "\x1B]2;x\x07\x1B[?1049h";
  std::string definition = "love ";
  definition.append(kCommands);
  std::ofstream(data.path() / "STRONGS.LEX", std::ios::binary)
      << text::LexiconLine({"G0025", "\xCE\xB1", "agapao", "", definition, ""}) << "\n";
  const std::string out = (data.path() / "out").string();
  const std::string err = (data.path() / "err").string();
  const std::string typed = "\"$(printf 'JOH\\033]2;x\\007\\033[?1049h')\"";
  for (const std::string& arguments :
       {"-d " + data.path().string() + " --define G25", "--refs " + typed, "--define " + typed}) {
    std::string command = "LC_ALL=C.UTF-8 ";
    command.append(VERADYNE_FIND_PROGRAM).append(" ").append(arguments);
    command.append(" >").append(out).append(" 2>").append(err).append(" </dev/null");
    ASSERT_NE(std::system(command.c_str()), -1);
    std::ifstream o(out), e(err);
    const std::string printed((std::istreambuf_iterator<char>(o)),
                              std::istreambuf_iterator<char>());
    const std::string said((std::istreambuf_iterator<char>(e)), std::istreambuf_iterator<char>());
    EXPECT_EQ((printed + said).find_first_of("\x1B\x07"), std::string::npos) << arguments;
    EXPECT_NE((printed + said).find("\\x1B]2;x\\x07\\x1B[?1049h"), std::string::npos)
        << printed << said;
  }
}

TEST_F(FindTool, TakesTheDataPathFromTheSearchersConfiguration) {
  TempDir program;
  // The record keeps its full length of 834 bytes, with zeros after the path.
  std::string record(834, '\0');
  const std::string path = Data() + "/";
  // The path is stored with its length in the first byte, so it can have at most 255 characters. A
  // path of 20 characters gives 20 in byte 0 and the text in bytes 1 to 20.
  record[0] = static_cast<char>(path.size());
  // Replaces as many bytes as it puts in, so the record neither grows nor shrinks.
  record.replace(1, path.size(), path);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the tool runs.
  std::ofstream(program.path() / "veradyne.CFG", std::ios::binary) << record;
  const Result r = RunTool({"-b", "GEN", "brother"}, program.path().string());
  EXPECT_EQ(r.code, kFound);
  EXPECT_EQ(r.output, "GEN 1:3\n");
}

// Several words after the options are all of them, unless operators stand between them.
TEST_F(FindTool, SeveralWordsAreAllOfThem) {
  WriteBook(books_, "GEN", Verses("GEN", {"jesus wept", "love of money", "brotherly love"}));
  const struct {
    std::vector<std::string> words;
    const char* criterion;
    const char* output;
  } cases[] = {
      {{"jesus", "wept"}, "jesus & wept", "GEN 1:1\n"},
      {{"love", "brother"}, "love & brother", "GEN 1:3\n"},
      {{"love", "|", "wept"}, "love | wept", "GEN 1:1\nGEN 1:2\nGEN 1:3\n"},
      {{"love &", "money"}, "love & money", "GEN 1:2\n"},
      {{"love", "(money | brother)"}, "love & (money | brother)", "GEN 1:2\nGEN 1:3\n"},
      {{"-x", "=love", "money*"}, "=love & money*", "GEN 1:2\n"},
      {{"-x", "love", "!brother"}, "love & !brother", "GEN 1:2\n"},
      {{"-x", "love", "near/2", "money"}, "love near/2 money", "GEN 1:2\n"},
      {{"-x", "jesus BEFORE/1", "wept"}, "jesus BEFORE/1 wept", "GEN 1:1\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> several = {"-d", Data(), "-b", "GEN"};
    several.insert(several.end(), c.words.begin(), c.words.end());
    std::vector<std::string> one(several.begin(),
                                 several.end() - static_cast<long>(c.words.size()));
    if (c.words.front() == "-x") one.push_back("-x");
    one.push_back(c.criterion);
    const Result joined = RunTool(several);
    EXPECT_EQ(joined.output, c.output) << c.criterion << ": " << joined.error;
    EXPECT_EQ(joined.output, RunTool(one).output) << c.criterion;
  }
}

// Messages that say what to do: words without an operator, and no settings to name the books.
TEST_F(FindTool, MessagesSayWhatToDo) {
  TempDir program;  // a copy of the program without settings, in a folder of its own
  const std::string hint = "veradyne-find: no settings of the searcher in " +
                           (program.path() / "veradyne.CFG").string() + " or ";
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> says;
  } cases[] = {
      {{"-b", "GEN", "-d", Data(), "love brother"},
       {"veradyne-find: invalid search criterion 'love brother': put & or | between the words\n"}},
      {{"-b", "GEN", "-d", Data(), "love (brother | sister)"}, {"put & or | between the words\n"}},
      {{"-b", "GEN", "-d", Data(), "john", "3:16"},
       {"veradyne-find: 'john 3:16' reads as a reference; to look up a verse: --ref 'john "
        "3:16'\n"}},
      {{"-b", "GEN", "-d", Data(), "-x", "Jn 3:16-18"}, {"to look up a verse: --ref 'Jn 3:16-18'"}},
      {{"-b", "GEN", "-d", Data(), "-x", "\"psalm 23\" 1"}, {"put & or | between"}},
      {{"-b", "GEN", "-d", Data(), "love & (brother"}, {"make sure that the brackets match"}},
      {{"-b", "GEN", "love"},
       {"GEN.TXT: No such file or directory\n", hint,
        "name the directory of the book files with -d DATADIR, or a translation with -t NAME\n"}},
  };
  for (const auto& c : cases) {
    const Result r = RunTool(c.arguments, program.path().string());
    EXPECT_EQ(r.code, kError) << c.arguments.back();
    for (const std::string& text : c.says) {
      EXPECT_NE(r.error.find(text), std::string::npos) << c.arguments.back() << ": " << r.error;
    }
  }
}

// A book file that is a FIFO or a device ends the search as a missing one does, at once.
TEST_F(FindTool, ABookThatIsNotARegularFileEndsAsAMissingOne) {
  // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here, so
  // a plain open would hang the test.
  ASSERT_EQ(mkfifo((books_.path() / "LEV.TXT").c_str(), 0644), 0);
  // The link leads to a device that never reports an end of file, so the kind of file must be
  // judged through the link and before the reading.
  std::filesystem::create_symlink("/dev/zero", books_.path() / "NUM.TXT");
  for (const char* code : {"LEV", "NUM"}) {
    const Result r = RunTool({"-b", std::string("GEN,") + code, "-d", Data(), "love"});
    EXPECT_EQ(r.code, kError) << code;
    EXPECT_EQ(r.output, "") << code;
    EXPECT_EQ(r.error, "veradyne-find: " + Data() + "/" + code + ".TXT: not a regular file\n")
        << code;
  }
}

TEST_F(FindTool, PrintsTheTextOfEachReferenceAndOfItsMatch) {
  WriteBook(books_, "GEN",
            kMark + "GEN 1:1  In the beginning\r\nGod  created.  \r\n" +
                Verses("GEN", {"x", "light", "dark"}).substr(13));
  const Result text = RunTool({"--text", "-b", "GEN,MAT", "-d", Data(), "beginning | light"});
  EXPECT_EQ(text.code, kFound);
  EXPECT_EQ(text.output, "GEN 1:1\tIn the beginning God  created.\nGEN 1:2\tlight\n");
  // The verses the match read: from the one recorded to the one that made it hold.
  const Result context =
      RunTool({"--context", "-n", "2", "-b", "GEN,MAT", "-d", Data(), "(beginning & light) | and"});
  EXPECT_EQ(context.output,
            "GEN 1:1\tIn the beginning God  created.\n  GEN 1:2\tlight\n"
            "MAT 1:1\tlove and brother\n");
  EXPECT_EQ(
      RunTool({"--context", "-n", "2", "-b", "GEN,MAT", "-d", Data(), "beginning | and"}).output,
      "GEN 1:1\tIn the beginning God  created.\nMAT 1:1\tlove and brother\n");
  // The answers are the same in every form.
  for (const char* form : {"--text", "--json", "--count"}) {
    const Result plain = RunTool({"-n", "2", "-d", Data(), "-b", "GEN,EXO,MAT", "love"});
    const Result other = RunTool({form, "-n", "2", "-d", Data(), "-b", "GEN,EXO,MAT", "love"});
    EXPECT_EQ(other.code, plain.code) << form;
    EXPECT_EQ(RunTool({"--count", "-n", "2", "-d", Data(), "-b", "GEN,EXO,MAT", "love"}).output,
              std::to_string(std::count(plain.output.begin(), plain.output.end(), '\n')) + "\n");
  }
}

TEST_F(FindTool, JsonHasOneObjectPerReferenceInAscii) {
  WriteBook(books_, "EXO",
            kMark + "EXO 1:1  Caf\x82 \"quoted\" back\\slash\r\n" + kMark + "EXO 1:2  love\r\n");
  const Result r =
      RunTool({"--json", "--context", "-n", "2", "-b", "EXO", "-d", Data(), "caf & love"});
  EXPECT_EQ(r.output,
            "[\n{\"reference\": \"EXO 1:1\", \"code\": \"EXO\", \"book\": \"Exodus\", "
            "\"chapter\": 1, \"verse\": 1, \"line\": 1, "
            "\"text\": \"Caf\\u00e9 \\\"quoted\\\" back\\\\slash\", "
            "\"context\": [{\"reference\": \"EXO 1:2\", \"line\": 2, \"text\": \"love\"}]}\n]\n");
  EXPECT_NE(RunTool({"--json", "--context", "-n", "2", "-b", "EXO", "-d", Data(), "caf"})
                .output.find("\"context\": []}"),
            std::string::npos);
  EXPECT_EQ(RunTool({"--json", "-b", "EXO", "-d", Data(), "zebra"}).output, "[]\n");
}

// The side data beside the books: JSON gives its spans, notes and headings, --footnotes the notes
// under each verse; places count the text as printed, Strong's numbers hidden or shown.
TEST_F(FindTool, PrintsWhatTheSideDataKeepsOfAVerse) {
  WriteBook(books_, "MAT",
            kMark + "MAT 5:3  Blessed <G3107> are the poor\r\n" + kMark + "MAT 5:4  Blessed\r\n");
  text::SideDataWriter writer;
  text::VerseSide& side = writer.Verse({40, 5, 3});
  side.spans = {{text::SpanKind::kRed, 0, 28}, {text::SpanKind::kAdded, 16, 3}};
  side.notes = {{text::NoteKind::kNote, "Or, happy", 0, 7},
                {text::NoteKind::kCrossReference, "Lu 6:20", 0, 0}};
  side.headings = {"The Beatitudes"};
  std::string problem;
  ASSERT_FALSE(writer.Write(books_.Name("SIDE.DAT"), problem)) << problem;

  const std::string tail =
      ", \"notes\": [{\"text\": \"Or, happy\", \"cites\": false, \"word\": [0, 7]}, "
      "{\"text\": \"Lu 6:20\", \"cites\": true, \"word\": null}], "
      "\"headings\": [\"The Beatitudes\"]}";
  EXPECT_EQ(RunTool({"--json", "-d", Data(), "--ref", "Mat 5:3-4"}).output,
            "[\n{\"reference\": \"MAT 5:3\", \"code\": \"MAT\", \"book\": \"Matthew\", "
            "\"chapter\": 5, \"verse\": 3, \"line\": 1, \"text\": \"Blessed are the poor\", "
            "\"red\": [[0, 20]], \"added\": [[8, 3]], \"divine\": []" +
                tail +
                ",\n"
                "{\"reference\": \"MAT 5:4\", \"code\": \"MAT\", \"book\": \"Matthew\", "
                "\"chapter\": 5, \"verse\": 4, \"line\": 2, \"text\": \"Blessed\", \"red\": [], "
                "\"added\": [], \"divine\": [], \"notes\": [], \"headings\": []}\n]\n");
  EXPECT_NE(RunTool({"--json", "--strongs", "-d", Data(), "--ref", "Mat 5:3"})
                .output.find("\"red\": [[0, 28]], \"added\": [[16, 3]]"),
            std::string::npos);
  EXPECT_EQ(RunTool({"--text", "--footnotes", "-d", Data(), "--ref", "Mat 5:3-4"}).output,
            "MAT 5:3\tBlessed are the poor\n  note\tOr, happy\n  xref\tLu 6:20\n"
            "MAT 5:4\tBlessed\n");
  EXPECT_EQ(RunTool({"--text", "--plain", "-d", Data(), "--ref", "Mat 5"}).output,
            "Blessed are the poor\nBlessed\n");

  // A damaged file is named with its reason, and the verses are printed without it.
  books_.Write("SIDE.DAT", "damaged");
  const Result damaged = RunTool({"--text", "--footnotes", "-d", Data(), "--ref", "Mat 5:4"});
  EXPECT_EQ(damaged.output, "MAT 5:4\tBlessed\n");
  EXPECT_NE(damaged.error.find("SIDE.DAT: not side data"), std::string::npos) << damaged.error;
  EXPECT_EQ(RunTool({"--footnotes", "--references", "-d", Data(), "--ref", "Mat 5:4"}).code, 2);
}

// Field terms look in the side data beside the books; without it they find nothing, and a
// damaged one is an error.
TEST_F(FindTool, FieldTermsLookInTheSideDataBesideTheBooks) {
  WriteBook(books_, "MAT",
            kMark + "MAT 5:3  Blessed are the poor\r\n" + kMark + "MAT 5:4  Blessed are they\r\n");
  EXPECT_EQ(RunTool({"-b", "MAT", "-d", Data(), "-x", "red:blessed"}).code, 1);
  text::SideDataWriter writer;
  text::VerseSide& side = writer.Verse({40, 5, 4});
  side.spans = {{text::SpanKind::kRed, 0, 17}, {text::SpanKind::kAdded, 8, 3}};
  side.notes = {{text::NoteKind::kNote, "Or, happy", 0, 7}};
  side.headings = {"The Beatitudes"};
  std::string problem;
  ASSERT_FALSE(writer.Write(books_.Name("SIDE.DAT"), problem)) << problem;
  const struct {
    const char* verses;
    const char* criterion;
    const char* found;
  } kCases[] = {
      {"1", "red:blessed", "MAT 5:4\n"},
      {"1", "red:\"are they\"", "MAT 5:4\n"},
      {"1", "added:=are & poor", ""},
      {"2", "added:=are & poor", "MAT 5:3\n"},
      {"1", "note:=happy", "MAT 5:4\n"},
      {"1", "title:beat* & !red:poor", "MAT 5:4\n"},
      {"1", "blessed & !divine:blessed", "MAT 5:3\nMAT 5:4\n"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RunTool({"-b", "MAT", "-d", Data(), "-n", c.verses, "-x", c.criterion}).output,
              c.found)
        << c.criterion << " in " << c.verses;
  }
  books_.Write("SIDE.DAT", "damaged");
  const Result damaged = RunTool({"-b", "MAT", "-d", Data(), "-x", "red:blessed"});
  EXPECT_EQ(damaged.code, 2);
  EXPECT_NE(damaged.error.find("SIDE.DAT: not side data"), std::string::npos) << damaged.error;
  EXPECT_EQ(RunTool({"-b", "MAT", "-d", Data(), "-x", "=blessed"}).code, 0);
}

TEST_F(FindTool, ListsTheBookCodes) {
  const Result r = RunTool({"--books-list"});
  EXPECT_EQ(r.code, kFound);
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 66);
  // The 22 characters are the first line with its line end and the second without: 12 + 10.
  EXPECT_EQ(r.output.substr(0, 22), "GEN\tGenesis\nEXO\tExodus");
  EXPECT_NE(r.output.find("\nSA1\t"), std::string::npos);
  EXPECT_NE(r.output.find("\nREV\tRevelation"), std::string::npos);
}

// However many references there are, the output leaves in pieces of about one chunk, each
// ending at the end of a reference's record; a reader that goes away ends the output quietly.
TEST_F(FindTool, WritesTheOutputInBoundedPiecesAndReportsAFailedWrite) {
  std::vector<std::string> texts(12000, "love");
  WriteBook(books_, "GEN", Verses("GEN", texts));
  for (const std::string form : {"", "--text", "--json"}) {
    std::vector<std::string> arguments{"-b", "GEN", "-d", Data(), "love"};
    if (!form.empty()) arguments.insert(arguments.begin(), form);
    const Result r = RunTool(arguments);
    EXPECT_EQ(r.code, kFound) << form;
    EXPECT_GT(r.writes.size(), 2u) << form;
    std::string joined;
    for (const std::string& piece : r.writes) {
      // A piece may pass the chunk size by the record that filled it, so the 200 bytes of room
      // must exceed the longest record.
      EXPECT_LT(piece.size(), OutputStream::kChunk + 200) << form;
      // In JSON a piece can end at an object's closing brace, because the comma and line end after
      // it go out with the next object.
      EXPECT_TRUE(piece.back() == '\n' || piece.back() == '}') << form;
      joined += piece;
    }
    EXPECT_EQ(joined, r.output) << form;
    // JSON adds two line ends to the 12000: the one after "[" and the one after "]". The last
    // object has a line end too, without a comma.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'),
              12000 + (form == "--json" ? 2 : 0))
        << form;

    // A reader that has gone took what it wanted: no message, the code of the search.
    const Result gone = RunTool(arguments, "", 1);
    EXPECT_EQ(gone.code, kFound) << form;
    EXPECT_EQ(gone.output, r.writes[0]) << form;
    EXPECT_EQ(gone.error, "") << form;
  }
}

// The searcher's found list lives in the 640 KiB of conventional memory and holds about 40,000
// references; the tool prints as it finds, so it has no such bound: every reference is printed.
TEST_F(FindTool, MoreReferencesThanTheFoundListHoldsAreAllPrinted) {
  WriteBook(books_, "GEN", Verses("GEN", std::vector<std::string>(45000, "love")));
  for (const std::string form : {"", "--text", "--count"}) {
    std::vector<std::string> arguments{"-b", "GEN", "-d", Data(), "love"};
    if (!form.empty()) arguments.insert(arguments.begin(), form);
    const Result r = RunTool(arguments);
    EXPECT_EQ(r.code, kFound) << form;
    EXPECT_EQ(r.error, "") << form;
    if (form == "--count") {
      EXPECT_EQ(r.output, "45000\n");
    } else {
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 45000) << form;
      // Cuts out the last line, to show that the output runs to the final verse and does not
      // merely have the right number of lines.
      EXPECT_EQ(r.output.substr(r.output.rfind("GEN 1:")),
                form.empty() ? "GEN 1:45000\n" : "GEN 1:45000\tlove\n");
    }
  }
  EXPECT_EQ(RunTool({"-b", "GEN", "-d", Data(), "hate"}).code, kNothingFound);
}

// The real program writing to a full disk: the reason on standard error, exit code 2; to a
// reader that has gone before the output (more than a pipe holds) is written, as grep to
// `head -1`: nothing on standard error, exit code 0 (references were found).
TEST_F(FindTool, TheProgramSaysWhenItsOutputCannotBeWritten) {
  WriteBook(books_, "GEN", Verses("GEN", std::vector<std::string>(12000, "love")));
  TempDir capture;
  const std::string err = (capture.path() / "err").string();
  const std::string code = (capture.path() / "code").string();
  // The error redirection belongs to the tool's own command, so messages of the shell or the
  // reader stay out of the file. It empties the file at each run, so one run's message cannot be
  // taken for the next one's.
  const std::string program =
      std::string(VERADYNE_FIND_PROGRAM) + " -b GEN -d " + Data() + " love 2>" + err;
  const auto read = [](const std::string& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // Every write to /dev/full fails for lack of space.
  const int status = std::system((program + " >/dev/full").c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_EQ(read(err), "veradyne-find: standard output: No space left on device\n");
  // "true" ends without reading anything and head after its first line. The references take about
  // 133,000 bytes, more than the 65,536 a Linux pipe holds by default, so the tool is still
  // writing when its reader goes.
  for (const std::string reader : {"true", "head -1 >/dev/null"}) {
    // A pipeline's status is that of its last command, the reader, so the tool's own code is
    // written to a file inside the braces.
    std::string pipeline = "{ " + program + "; echo $? >";
    pipeline += code + "; } | ";
    pipeline += reader;
    ASSERT_EQ(std::system(pipeline.c_str()), 0);
    EXPECT_EQ(read(code), "0\n") << reader;
    EXPECT_EQ(read(err), "") << reader;
  }
}

TEST_F(FindTool, OutputFormsThatExcludeEachOtherAreRefused) {
  // Not every pair is refused: other tests use --context with --text and with --json.
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--text", "--count", "love"},
                                             {"--json", "--text", "love"},
                                             {"--count", "--context", "love"}}) {
    const Result r = RunTool(arguments);
    EXPECT_EQ(r.code, kError) << arguments[0] << " " << arguments[1];
    EXPECT_EQ(r.output, "");
  }
}

TEST_F(FindTool, DefinesSeveralNumbersInTheirOrderWithTheirControlsEscaped) {
  std::ofstream(books_.path() / "STRONGS.LEX")
      << "G0026\tw\tagape\t\tlove \x1B]2;x\x07 and \x1B[?1049h\t\n"
         "H0430\tw\telohim\t\tgods\t\n";
  const Result both = RunTool({"-d", Data(), "--define", "G26", "H430"});
  EXPECT_EQ(both.code, 0) << both.error;
  EXPECT_EQ(both.output,
            "G0026 w agape\n  love \\x1B]2;x\\x07 and \\x1B[?1049h\nH0430 w elohim\n  gods\n");
  EXPECT_EQ(RunTool({"-d", Data(), "--define", "H430,G26"}).output.find("H0430"), 0U);
  const Result unknown = RunTool({"-d", Data(), "--define", "G26", "G99999"});
  EXPECT_EQ(unknown.code, 1);
  EXPECT_EQ(unknown.output.find("G0026 w agape\n"), 0U);
  EXPECT_EQ(unknown.error, "veradyne-find: G99999 is not in the lexicon\n");
}

}  // namespace
}  // namespace find
