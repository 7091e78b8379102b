// The engine against the plain search on the imported King James text, all 66 books.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/extended_plain.h"
#include "search/extended_search.h"
#include "search/found_list_sink.h"
#include "search/found_places.h"
#include "search/plain_criterion.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "search/tokenizer.h"
#include "search/word_index.h"
#include "test_support/books.h"
#include "text/book_table.h"
#include "text/library.h"
#include "text/verse_passage.h"

namespace search {
namespace {

// VERADYNE_KJV_DIR, else the kjv folder of the build (VERADYNE_BUILD, set by CTest).
std::filesystem::path KjvDir() {
  if (const char* dir = std::getenv("VERADYNE_KJV_DIR")) return dir;
  if (const char* build = std::getenv("VERADYNE_BUILD"))
    return std::filesystem::path(build) / "kjv";
  return {};
}

struct Bible {
  text::Library library;
  std::vector<std::vector<std::string>> books;
};

// Read once for all criteria; empty when there is no imported text.
const Bible& TheBible() {
  static const Bible bible = [] {
    Bible b;
    const std::filesystem::path dir = KjvDir();
    if (dir.empty() || !std::filesystem::exists(dir / "GEN.TXT")) return b;
    b.library = text::Library((dir / "").string());
    for (int i = 1; i <= text::kBooks; ++i)
      b.books.push_back(plain::ReadLines(b.library.FileOf(i)));
    return b;
  }();
  return bible;
}

text::BookSelection AllBooks() {
  text::BookSelection all;
  for (auto& flag : all.flag) flag = 1;
  return all;
}

class Kjv : public ::testing::TestWithParam<const char*> {};

TEST_P(Kjv, TheEngineGivesThePlainSearchesAnswers) {
  const Bible& bible = TheBible();
  if (bible.books.empty()) {
    GTEST_SKIP() << "No imported King James text (GEN.TXT) in '" << KjvDir().string()
                 << "': run veradyne-import or set VERADYNE_KJV_DIR";
  }
  ASSERT_LE(bible.library.FileOf(1).size(), 78u) << "the path of the book files is too long";
  const char* criterion = GetParam();
  // Strong's numbers are looked for only in a text that has them (VERADYNE_KJV_DIR at
  // kjv-strongs): in the plain one they find nothing.
  if (std::string_view(criterion).find("<G") != std::string_view::npos ||
      std::string_view(criterion).find("<H") != std::string_view::npos) {
    if (bible.books[0].size() < 2 || bible.books[0][1].find(" <H") == std::string::npos) {
      GTEST_SKIP() << "the text has no Strong's numbers";
    }
  }
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  // The program's pieces, and small ones that cut every book many times, with and without
  // the vector loops; the finder's reading on a thread a processor, one thread, and a few.
  const struct {
    SearchPlan plan;
    unsigned threads;
  } settings[] = {{SearchPlan(), 0},
                  {{.pieceBytes = 4093, .vectorScan = true}, 1},
                  {{.pieceBytes = 65536, .vectorScan = false}, 3}};
  TokenList tokens;
  TokenizeCriterion(String255(criterion), tokens);
  for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 2, 3, 5, 9}) {
    const std::vector<std::string> expected = plain::Search(bible.books, criterion, n);
    for (const auto& setting : settings) {
      // The searcher's reading: one thread, the found list in the arena.
      FoundList head = memory::kNil;
      FoundListSink records(head);
      ASSERT_EQ(
          SearchCriterion(bible.library, AllBooks(), String255(criterion), n, setting.plan, records)
              .outcome,
          SearchOutcome::kSearched);
      std::vector<std::string> found;
      for (FoundList node = head; node != memory::kNil; node = NodeAt(node)->Next) {
        found.push_back(NodeAt(node)->Reference.str());
      }
      FreeFoundList(head);
      EXPECT_EQ(found.size(), expected.size()) << criterion << " at " << +n;
      EXPECT_TRUE(found == expected)
          << criterion << " at " << +n << ", pieces of " << setting.plan.pieceBytes;
      SearchPlan narrowing = setting.plan;
      narrowing.narrow = true;
      // The same through the index.
      search::IndexUse use;
      EXPECT_TRUE(test_support::SearchThroughIndex(
                      bible.library,
                      [&](LineSource& books, SearchSink& sink) {
                        SearchCriterion(books, AllBooks(), String255(criterion), n, narrowing,
                                        sink);
                      },
                      &use) == expected)
          << criterion << " at " << +n << " through the index";
      EXPECT_EQ(use.narrowed + use.readWhole, text::kBooks) << "the index knows every book";
      // The finder's reading: the books on several threads, each thread its own sink, whole and
      // through the index; the searcher's answers, in order.
      const PrepareReading prepare = [&](BookReader& reader) {
        PrepareReader(reader, tokens, n, narrowing);
      };
      std::string problem;
      const std::unique_ptr<const WordIndex> index = WordIndex::Open(bible.library, problem);
      EXPECT_TRUE(test_support::PooledSearch(bible.library, AllBooks(), setting.threads, prepare) ==
                  expected)
          << criterion << " at " << +n << ", " << setting.threads << " threads";
      EXPECT_TRUE(test_support::PooledSearch(bible.library, AllBooks(), setting.threads, prepare,
                                             index.get()) == expected)
          << criterion << " at " << +n << ", " << setting.threads << " threads, through the index";
    }
    std::printf("%s at %d verses: %zu references\n", criterion, n, expected.size());
  }
}

// Words near each other and regular expressions against the plain extended evaluation at every
// verse count, and a phrase of two words against its first word whole one word before its
// second; some matches need the next verse.
TEST(KjvNear, NearBeforeAndExpressionsGiveThePlainEvaluationsAnswers) {
  const Bible& bible = TheBible();
  if (bible.books.empty()) GTEST_SKIP() << "No imported King James text";
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  const auto engine = [&bible](const std::string& criterion, std::uint8_t n) {
    auto parsed = std::make_unique<extended::Criterion>();
    EXPECT_FALSE(extended::ParseCriterion(criterion, false, *parsed).failed()) << criterion;
    FoundList head = memory::kNil;
    FoundListSink records(head);
    SearchExtended(bible.library, AllBooks(), *parsed, n, SearchPlan(), records);
    std::vector<std::string> found = test_support::References(head);
    FreeFoundList(head);
    return found;
  };
  const char* const kCriteria[] = {"=faith NEAR/2 =hope", "=love BEFORE/3 =god",
                                   "\"the lord\" NEAR/3 =shepherd",
                                   "/lov(e|ed|eth)\\b/ BEFORE/1 =not"};
  int spanning = 0;  // criteria with a match at 2 verses where 1 verse has none
  for (const char* criterion : kCriteria) {
    std::vector<std::string> atOne;
    for (std::uint8_t n = 1; n <= 9; ++n) {
      const std::vector<std::string> expected =
          plain::extended::Search(bible.books, criterion, false, n);
      EXPECT_TRUE(engine(criterion, n) == expected) << criterion << " at " << +n;
      if (n == 1) atOne = expected;
      if (n == 2) {
        spanning += std::any_of(expected.begin(), expected.end(), [&](const std::string& r) {
          return std::find(atOne.begin(), atOne.end(), r) == atOne.end();
        });
      }
      std::printf("%s at %d verses: %zu references\n", criterion, n, expected.size());
    }
    EXPECT_FALSE(atOne.empty()) << criterion;
  }
  EXPECT_GT(spanning, 0);
  for (const auto& [phrase, before] : {std::pair{"\"love of\"", "=love BEFORE/1 =of"},
                                       std::pair{"\"the lord\"", "=the BEFORE/1 =lord"},
                                       std::pair{"\"verily i\"", "=verily BEFORE/1 =i"}}) {
    for (std::uint8_t n = 1; n <= 9; ++n) {
      EXPECT_TRUE(engine(phrase, n) == engine(before, n)) << phrase << " at " << +n;
    }
  }
}

TEST(KjvPassage, TheShortestVerseAndTheLinesItStartsOn) {
  const Bible& bible = TheBible();
  if (bible.books.empty()) GTEST_SKIP() << "No imported King James text";
  const int john = 43;
  const std::string_view file = bible.library.FileOf(john);
  ASSERT_EQ(file.substr(file.size() - 7), "JOH.TXT");
  text::VersePassage passage;
  ASSERT_EQ(text::ReadPassage(file, "JOH 11:35", 3, passage), text::PassageOutcome::kFound);
  ASSERT_EQ(passage.VerseCount, 3);
  EXPECT_EQ(passage.Verses[0].text(), "Jesus wept.");
  const std::vector<std::string>& lines = bible.books[john - 1];
  const char* references[] = {"JOH 11:35", "JOH 11:36", "JOH 11:37"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(passage.Verses[i].Reference.view(), references[i]);
    const std::uint32_t line = passage.Verses[i].LineNumber;
    ASSERT_LE(line, lines.size());
    EXPECT_EQ(lines[line - 1].substr(0, 12),
              std::string(1, text::VerseMark) + references[i] + "  ");
  }
}

// Every match's recorded and completing verses, book by book.
class MatchRecords final : public SearchSink {
 public:
  MatchTaken WindowMatched(const Match& match, const MatchLines&) override {
    matches[match.book].push_back(match);
    return MatchTaken::kTaken;
  }
  std::vector<Match> matches[text::kBooks + 1];
};

// Reading a match's book again as the search read it gives the verse that completed the match:
// what the text window shows. The first matches of each book (each read stops at its match).
void ExpectReadingAgainFindsTheCompletingVerses(const Bible& bible, const MatchRecords& records,
                                                const extended::Criterion& criterion,
                                                std::uint8_t n, const std::string& named) {
  constexpr std::size_t kFirstMatches = 4;
  std::size_t checked = 0;
  for (int book = 1; book <= text::kBooks; ++book) {
    const std::vector<Match>& matches = records.matches[book];
    for (std::size_t m = 0; m < matches.size() && m < kFirstMatches; ++m) {
      EXPECT_EQ(
          CompletingVerse(bible.library, book, criterion, n, matches[m].reference.view()).view(),
          matches[m].completing.view())
          << named << " at " << +n << ": " << matches[m].reference.view();
      ++checked;
    }
  }
  std::printf("%s at %d verses: %zu matches read again\n", named.c_str(), n, checked);
}

TEST_P(Kjv, ReadingAMatchsBookAgainFindsTheVerseThatCompletedIt) {
  const Bible& bible = TheBible();
  if (bible.books.empty()) GTEST_SKIP() << "No imported King James text";
  TokenList tokens;
  TokenizeCriterion(String255(GetParam()), tokens);
  auto criterion = std::make_unique<extended::Criterion>();
  PlainAsExtended(tokens, *criterion);
  for (const std::uint8_t n : {std::uint8_t{2}, std::uint8_t{5}}) {
    platform::ResetArenas();
    auto records = std::make_unique<MatchRecords>();
    SearchCriterion(bible.library, AllBooks(), String255(GetParam()), n, SearchPlan(), *records);
    ExpectReadingAgainFindsTheCompletingVerses(bible, *records, *criterion, n, GetParam());
  }
}

TEST(KjvExtended, ReadingAMatchsBookAgainFindsTheVerseThatCompletedIt) {
  const Bible& bible = TheBible();
  if (bible.books.empty()) GTEST_SKIP() << "No imported King James text";
  for (const char* typed :
       {"=love & brother*", "\"the lord\" & !=god", "*eth & \"and he\"", "shepherd & !sheep"}) {
    auto criterion = std::make_unique<extended::Criterion>();
    ASSERT_FALSE(extended::ParseCriterion(typed, false, *criterion).failed()) << typed;
    platform::ResetArenas();
    auto records = std::make_unique<MatchRecords>();
    SearchExtended(bible.library, AllBooks(), *criterion, 3, SearchPlan(), *records);
    ExpectReadingAgainFindsTheCompletingVerses(bible, *records, *criterion, 3, typed);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Criteria, Kjv,
    ::testing::Values("love", "Melchisedec", "the", "love & brother", "love & (brother | sister)",
                      "(faith | hope) & charity",
                      "faith | hope | charity | grace | mercy | peace | truth | light | life | joy",
                      "jesus & wept", "zebra"));

// Strong's numbers are words of a tagged text (VERADYNE_KJV_DIR at kjv-strongs).
INSTANTIATE_TEST_SUITE_P(StrongsNumbers, Kjv,
                         ::testing::Values("<G0026> & <G4102>", "<G0025>", "<H0430> & <H3068>",
                                           "love & <G0026>", "<G0026> | <G0025>"));

}  // namespace
}  // namespace search
