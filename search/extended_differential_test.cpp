// The engine with extended criteria against the plain extended evaluation, on generated books
// and criteria, for every verse count and several piece sizes; and plain-word criteria against
// the plain language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "search/book_reader.h"
#include "search/extended_plain.h"
#include "search/extended_search.h"
#include "search/found_list_sink.h"
#include "search/plain_search.h"
#include "search/search_run.h"
#include "search/word_index.h"
#include "test_support/books.h"

namespace search {
namespace {

using test_support::LibraryIn;
using test_support::SelectionOf;
using test_support::TempDir;
using test_support::WriteBook;

// Words that stand alone, inside others, before apostrophes and CP437 letters, in both cases.
const char* const kWords[] = {"love",  "Love",   "LOVE",     "loved", "glove",    "of",   "money",
                              "faith", "works",  "faithful", "sheep", "shepherd", "LORD", "Lord",
                              "the",   "people", "s",        "caf",   "a",        "GEN",  "1:1"};
const char* const kGaps[] = {" ", " ", " ", ", ", "'", "; ", "\x82", "-", "", " 3 "};
// Words in their accented and bare spellings and both cases: corazón, CORAZON, Cæsar, caesar,
// ÆS, ae, niño, NIÑO, él, ÉL, and a part of a ligature alone.
const char* const kAccentedWords[] = {
    "coraz\xa2n", "CORAZON", "corazon", "C\x91sar", "caesar", "\x92S", "ae",  "ni\xa4o",
    "NI\xa5O",    "nino",    "\x82l",   "\x90L",    "el",     "Ca",    "sar", "love"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::size_t SizeBelow(int n) { return static_cast<std::size_t>(Below(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  std::string Word() { return words[SizeBelow(static_cast<int>(words.size()))]; }

  // Adds a word and a gap until the length is reached, so the text may overshoot, by 10 at most:
  // "shepherd" and " 3 " add 11 characters to a text one short. A length of 0 gives an empty text.
  std::string Text(std::size_t length) {
    std::string text;
    while (text.size() < length) {
      text += Word();
      text += kGaps[Below(static_cast<int>(std::size(kGaps)))];
    }
    return text;
  }

  std::string Line(bool start, int verse) {
    std::size_t length = Chance(10) ? 70 + SizeBelow(40) : SizeBelow(50);
    if (!start) return Text(length);
    const std::string mark(1, text::VerseMark);
    switch (pairless ? Below(12) : 2) {
      case 0:
        return mark + "GEN 1:" + std::to_string(verse) + " without a pair";
      case 1:
        return mark + "  right after the mark " + Text(length);
      default:
        return mark + "GEN 1:" + std::to_string(verse) + "  " + Text(length);
    }
  }

  std::string Book() {
    const char* ends[] = {"\r\n", "\n", "\r"};
    const char* end = ends[Below(3)];
    std::string bytes;
    if (Chance(50)) bytes += "Heading " + Text(SizeBelow(30)) + end;
    const int count = Below(50);
    for (int verse = 1; verse <= count; ++verse) {
      bytes += Line(true, verse) + end;
      const int more = Chance(3) ? 38 + Below(6) : Below(3);
      for (int k = 0; k < more; ++k) bytes += (Chance(10) ? "" : Line(false, verse)) + end;
    }
    if (Chance(20) && !bytes.empty()) bytes.pop_back();
    return bytes;
  }

  std::string Term() {
    switch (Below(9)) {
      case 0:
        return "=" + Word();
      case 1:
        return Word() + "*";
      case 2:
        return "*" + Word();
      case 3:
      case 4: {
        std::string phrase = "\"" + Word();
        for (int w = 1 + Below(2); w > 0; --w) phrase += " " + Word();
        return phrase + "\"";
      }
      case 5: {
        // One call a statement, so that every compiler draws the words in the same order.
        std::string expression = "/" + Word();
        expression += "(" + Word();
        expression += "|" + Word();
        return expression + ")?/";
      }
      default:
        return Word();
    }
  }
  // Two terms within 1 to 9 words of each other, in either order or in this one.
  std::string Near() {
    std::string near = Term();
    near += Chance(50) ? " NEAR/" : " BEFORE/";
    near += std::to_string(1 + Below(9)) + " ";
    return near + Term();
  }
  std::string Operand(int depth) {
    std::string operand = Chance(20) ? "!" : "";
    if (depth > 0 && Chance(30)) return operand + "(" + Criterion(depth - 1) + ")";
    return operand + (Chance(25) ? Near() : Term());
  }
  std::string Criterion(int depth) {
    std::string out = Operand(depth);
    for (int i = Below(4); i > 0; --i) {
      out += Chance(50) ? " & " : " | ";
      out += Operand(depth);
    }
    return out;
  }
  // Plain words only, joined as both languages take them.
  std::string PlainCriterion() {
    std::string out = Word();
    for (int i = Below(3); i > 0; --i) {
      out += Chance(50) ? " & " : " | ";
      out += Word();
    }
    return out;
  }

  bool pairless = true;  // verse starts now and then without the pair of blanks
  std::vector<std::string> words{std::begin(kWords), std::end(kWords)};

 private:
  std::mt19937 random_;
};

// The thread counts a search on several threads is tried with: one, a few, more than books
// of a test, and one a processor.
constexpr unsigned kThreadCounts[] = {1, 2, 3, 8, 0};

// The engine's answer through the searcher's found list, through the books' index, and on
// `threads` threads with the books read whole and through the index: all the same, in order.
std::vector<std::string> EngineSearch(const text::Library& library,
                                      const text::BookSelection& selection,
                                      const std::string& criterion, bool exactCase, std::uint8_t n,
                                      const SearchPlan& plan = SearchPlan(), unsigned threads = 1,
                                      bool accentsFolded = false) {
  auto parsed = std::make_unique<extended::Criterion>();
  EXPECT_FALSE(extended::ParseCriterion(criterion, exactCase, *parsed, accentsFolded).failed())
      << criterion;
  FoundList head = memory::kNil;
  FoundListSink records(head);
  SearchExtended(library, selection, *parsed, n, plan, records);
  std::vector<std::string> found = test_support::References(head);
  FreeFoundList(head);
  SearchPlan narrowing = plan;
  narrowing.narrow = true;
  EXPECT_EQ(test_support::SearchThroughIndex(library,
                                             [&](LineSource& books, SearchSink& sink) {
                                               SearchExtended(books, selection, *parsed, n,
                                                              narrowing, sink);
                                             }),
            found)
      << "criterion '" << criterion << "', " << +n << " verses, through the index";
  const PrepareReading prepare = [&](BookReader& reader) {
    PrepareExtendedReader(reader, *parsed, n, narrowing);
  };
  std::string problem;
  const std::unique_ptr<const WordIndex> index = WordIndex::Open(library, problem);
  EXPECT_TRUE(test_support::PooledSearch(library, selection, threads, prepare) == found)
      << "criterion '" << criterion << "', " << +n << " verses, " << threads << " threads";
  EXPECT_TRUE(test_support::PooledSearch(library, selection, threads, prepare, index.get()) ==
              found)
      << "criterion '" << criterion << "', " << +n << " verses, " << threads
      << " threads, through the index";
  return found;
}

struct Books {
  TempDir dir;
  std::vector<std::string> codes;
  std::vector<std::vector<std::string>> lines;
};

void WriteBooks(Generator& generate, int count, Books& books) {
  for (int b = 1; b <= count; ++b) {
    const std::string code = text::BookCatalogue()[b].Code.str();
    WriteBook(books.dir, code, generate.Book());
    books.codes.push_back(code);
    books.lines.push_back(plain::ReadLines((books.dir.path() / (code + ".TXT")).string()));
  }
}

TEST(ExtendedDifferential, GeneratedBooksAndCriteriaGiveThePlainEvaluationsAnswers) {
  const SearchPlan kPlans[] = {SearchPlan(),
                               {.pieceBytes = 256, .vectorScan = true},
                               {.pieceBytes = 301, .vectorScan = false},
                               {.pieceBytes = 997, .vectorScan = true}};
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (unsigned seed = 1; seed <= 4; ++seed) {
    Generator generate(seed);
    Books books;
    WriteBooks(generate, 6, books);
    const text::Library library = LibraryIn(books.dir);
    const text::BookSelection selection = SelectionOf(books.codes);
    for (int c = 0; c < 16; ++c) {
      std::string criterion = generate.Criterion(2);
      while (criterion.size() > extended::kMaxCriterion) criterion = generate.Criterion(2);
      const bool exactCase = generate.Chance(30);
      for (std::uint8_t n = 1; n <= 9; ++n) {
        const std::vector<std::string> expected =
            plain::extended::Search(books.lines, criterion, exactCase, n);
        const SearchPlan& plan = kPlans[static_cast<std::size_t>(c + n) % std::size(kPlans)];
        const unsigned threads =
            kThreadCounts[static_cast<std::size_t>(c + 2 * n) % std::size(kThreadCounts)];
        EXPECT_EQ(EngineSearch(library, selection, criterion, exactCase, n, plan, threads),
                  expected)
            << "seed " << seed << ", criterion '" << criterion << "'" << (exactCase ? " case" : "")
            << ", " << +n << " verses, pieces of " << plan.pieceBytes << ", " << threads
            << " threads";
      }
    }
  }
  EXPECT_EQ(memory::LargestFreeBlock(), static_cast<std::int32_t>(platform::kConventionalBytes));
}

// Words typed without accents find their accented forms, a ligature standing for its two
// letters; words typed with accents only those; in either case of letters.
TEST(ExtendedDifferential, FoldedAccentsGiveThePlainEvaluationsAnswers) {
  const SearchPlan kPlans[] = {SearchPlan(),
                               {.pieceBytes = 256, .vectorScan = true},
                               {.pieceBytes = 301, .vectorScan = false}};
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (unsigned seed = 41; seed <= 43; ++seed) {
    Generator generate(seed);
    generate.words.assign(std::begin(kAccentedWords), std::end(kAccentedWords));
    Books books;
    WriteBooks(generate, 4, books);
    const text::Library library = LibraryIn(books.dir);
    const text::BookSelection selection = SelectionOf(books.codes);
    for (int c = 0; c < 16; ++c) {
      const std::string criterion = generate.Criterion(2);
      const bool exactCase = generate.Chance(30);
      // A regular expression compares the bytes as they stand, whatever the fold.
      bool regex = false;
      for (std::size_t i = 0; i < criterion.size(); ++i) {
        regex =
            regex || (criterion[i] == '/' && (i == 0 || !std::isalpha(criterion[i - 1] & 0xff)));
      }
      if (regex) continue;
      for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 2, 5}) {
        const SearchPlan& plan = kPlans[static_cast<std::size_t>(c + n) % std::size(kPlans)];
        const unsigned threads =
            kThreadCounts[static_cast<std::size_t>(c + 2 * n) % std::size(kThreadCounts)];
        EXPECT_EQ(EngineSearch(library, selection, criterion, exactCase, n, plan, threads, true),
                  plain::extended::Search(books.lines, criterion, exactCase, n, true))
            << "seed " << seed << ", criterion '" << criterion << "'" << (exactCase ? " case" : "")
            << ", " << +n << " verses";
      }
    }
  }
  EXPECT_EQ(memory::LargestFreeBlock(), static_cast<std::int32_t>(platform::kConventionalBytes));
}

// Words near each other, on their own, as the evaluation finds them; and a phrase of two words
// finds what its first word whole finds one word before its second whole.
TEST(ExtendedDifferential, NearAndBeforeGiveThePlainEvaluationsAnswersAndPhrasesOfTwo) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  Generator generate(45);
  Books books;
  WriteBooks(generate, 6, books);
  const text::Library library = LibraryIn(books.dir);
  const text::BookSelection selection = SelectionOf(books.codes);
  int spanning = 0;  // criteria that find a match at 2 verses that 1 verse does not
  for (int c = 0; c < 24; ++c) {
    const std::string near = generate.Near();
    // Words of letters: a place without letters counts as the word before it.
    const auto lettered = [&generate] {
      std::string word;
      do word = generate.Word();
      while (word == "1:1");
      return word;
    };
    const std::string first = lettered();
    const std::string second = lettered();
    std::string phrase = "\"";
    phrase.append(first).append(" ").append(second).append("\"");
    std::string before = "=";
    before.append(first).append(" BEFORE/1 =").append(second);
    const bool exactCase = generate.Chance(30);
    std::vector<std::string> atOne;
    for (std::uint8_t n = 1; n <= 9; ++n) {
      const std::vector<std::string> expected =
          plain::extended::Search(books.lines, near, exactCase, n);
      EXPECT_EQ(EngineSearch(library, selection, near, exactCase, n), expected)
          << "criterion '" << near << "'" << (exactCase ? " case" : "") << ", " << +n << " verses";
      if (n == 1) atOne = expected;
      if (n == 2) {
        spanning += std::any_of(expected.begin(), expected.end(), [&](const std::string& r) {
          return std::find(atOne.begin(), atOne.end(), r) == atOne.end();
        });
      }
      EXPECT_EQ(EngineSearch(library, selection, before, exactCase, n),
                EngineSearch(library, selection, phrase, exactCase, n))
          << before << " against " << phrase << ", " << +n << " verses";
    }
  }
  EXPECT_GT(spanning, 3);
}

// Criteria of more words than the word scan holds are looked for on every line.
TEST(ExtendedDifferential, CriteriaOfManyWordsGiveThePlainEvaluationsAnswers) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  Generator generate(21);
  Books books;
  WriteBooks(generate, 4, books);
  const text::Library library = LibraryIn(books.dir);
  const text::BookSelection selection = SelectionOf(books.codes);
  const std::string criterion =
      "(love | Love | loved | glove | of | money | faith | works) & (faithful | sheep | "
      "shepherd | LORD | Lord | the | people | caf | \"s a\" | =GEN)";
  for (std::uint8_t n = 1; n <= 9; n += 4) {
    EXPECT_EQ(EngineSearch(library, selection, criterion, false, n, SearchPlan(), 3),
              plain::extended::Search(books.lines, criterion, false, n))
        << +n << " verses";
  }
}

// A criterion of plain words finds what the plain language finds, but for words found only in
// a verse's reference.
TEST(ExtendedDifferential, PlainWordsFindWhatThePlainLanguageFinds) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  Generator generate(33);
  generate.pairless = false;  // the plain language finds words in such a line's reference
  Books books;
  WriteBooks(generate, 6, books);
  const text::Library library = LibraryIn(books.dir);
  const text::BookSelection selection = SelectionOf(books.codes);
  for (int c = 0; c < 20; ++c) {
    const std::string criterion = generate.PlainCriterion();
    if (criterion.find("GEN") != std::string::npos || criterion.find("1:1") != std::string::npos) {
      continue;
    }
    for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 3, 9}) {
      EXPECT_EQ(EngineSearch(library, selection, criterion, false, n),
                plain::Search(books.lines, criterion, n))
          << "criterion '" << criterion << "', " << +n << " verses";
    }
  }
}

}  // namespace
}  // namespace search
