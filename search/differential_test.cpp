// The engine against the plain search on generated books and criteria.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/arena.h"
#include "platform/files.h"
#include "search/book_reader.h"
#include "search/evaluator.h"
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

const char* const kVocabulary[] = {
    "love", "Love", "LOVED", "brother", "brethren", "sister", "sisters", "faith", "hope", "charity",
    "lord", "LORD", "God", "the", "and", "a", "sist", "ove", "er", "1:1", "GEN", "Zz", "caf\x82",
    "`{@[", "\xe1\xe1z", "\xe1\xe1Z",
    // The extended language's signs are letters of plain words; a word is cut at 15.
    "=love", "lo*", "!the", "\"faith", "brotherlykindness"};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  std::size_t SizeBelow(int n) { return static_cast<std::size_t>(Below(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
  std::string Word() { return words[SizeBelow(static_cast<int>(words.size()))]; }
  std::vector<std::string> words{std::begin(kVocabulary), std::end(kVocabulary)};

  std::string Text(std::size_t length) {
    std::string text;
    while (text.size() < length) text += std::string(text.empty() ? "" : " ") + Word();
    return text;
  }

  std::string Reference(int verse) {
    switch (Below(10)) {
      case 0:
        return "ABC 123:4567";  // 12 characters
      case 1:
        return "ABC 12:4567";  // 11 characters
      default:
        return "GEN " + std::to_string(1 + Below(50)) + ":" + std::to_string(verse);
    }
  }

  // A line of the book: a verse start or a continuation, sometimes past 80 characters, now and
  // then past 255 or longer than a piece.
  std::string Line(bool start, int verse) {
    const std::size_t lengths[] = {79, 80, 81, 254, 255, 256};
    std::size_t length = Chance(15) ? 81 + SizeBelow(100) : SizeBelow(70);
    if (Chance(3)) length = Chance(50) ? lengths[SizeBelow(6)] : 300 + SizeBelow(3000);
    if (!start) return Text(length);
    const std::string mark(1, text::VerseMark);
    switch (Below(12)) {
      case 0:
        return mark + Reference(verse) + " without a pair";
      case 1:
        return mark + "  right after the mark " + Text(length);
      default:
        return mark + Reference(verse) + "  " + Text(length);
    }
  }

  std::string Book() {
    const char* ends[] = {"\r\n", "\n", "\r"};
    const int style = Below(4);  // 3: every line its own end
    std::vector<std::string> lines;
    for (int i = Below(3); i > 0; --i) lines.push_back("Heading " + Text(SizeBelow(30)));
    const bool verses = !Chance(5);
    const int count = Below(60);
    for (int verse = 1; verse <= count; ++verse) {
      lines.push_back(verses ? Line(true, verse) : Line(false, verse));
      const int more = Chance(4) ? 38 + Below(12) : Below(3);
      for (int k = 0; k < more; ++k) lines.push_back(Chance(10) ? "" : Line(false, verse));
    }
    std::string bytes;
    for (const std::string& line : lines) {
      bytes += line + (style == 3 ? ends[Below(3)] : ends[style]);
    }
    if (Chance(5)) bytes.insert(bytes.size() / 2, 1, 26);
    if (Chance(20) && !bytes.empty()) bytes.pop_back();  // no end on the last line
    return bytes;
  }

  std::string Operand(int depth) {
    if (depth > 0 && Chance(35)) {
      // Appended, not joined with +: GCC 12 at -O3 reports a false -Wrestrict for the join.
      std::string grouped(1, '(');
      grouped += Criterion(depth - 1);
      grouped += ')';
      return grouped;
    }
    return Word();
  }
  std::string Criterion(int depth) {
    std::string out = Operand(depth);
    for (int i = Below(4); i > 0; --i) {
      out += Chance(50) ? " & " : (Chance(50) ? "|" : " | ");
      out += Operand(depth);
    }
    return out;
  }
  // Mostly valid criteria, now and then a broken one.
  std::string AnyCriterion() {
    std::string c = Criterion(2);
    if (Chance(10)) c += Chance(50) ? " &" : " (x";
    return c;
  }

 private:
  std::mt19937 random_;
};

// Book b of the generated books is catalogue book b.
std::string CodeOf(int book) {
  return text::BookCatalogue()[book].Code.str();
}

// The thread counts a search on several threads is tried with: one, a few, more than books
// of a test, and one a processor.
constexpr unsigned kThreadCounts[] = {1, 2, 3, 8, 0};

// The engine's answer through the searcher's found list, through a sink that keeps the
// references as they come, and through the books' index; on the threads given (one a thread
// count), with the books read whole and through the index: all must be the plain search's, in
// its order.
std::vector<std::string> EngineSearch(const text::Library& library,
                                      const text::BookSelection& selection,
                                      const std::string& criterion, std::uint8_t n,
                                      const SearchPlan& plan = SearchPlan(),
                                      std::initializer_list<unsigned> threads = {},
                                      bool accentsFolded = false) {
  FoundList head = memory::kNil;
  FoundListSink records(head);
  SearchCriterion(library, selection, String255(criterion), n, plan, records, accentsFolded);
  std::vector<std::string> found;
  for (FoundList node = head; node != memory::kNil; node = NodeAt(node)->Next) {
    found.push_back(NodeAt(node)->Reference.str());
  }
  FreeFoundList(head);
  SearchPlan narrowing = plan;
  narrowing.narrow = true;
  test_support::ReferenceSink streamed;
  SearchCriterion(library, selection, String255(criterion), n, narrowing, streamed, accentsFolded);
  EXPECT_EQ(streamed.found, found) << "criterion '" << criterion << "', " << +n << " verses";
  EXPECT_EQ(test_support::SearchThroughIndex(library,
                                             [&](LineSource& books, SearchSink& sink) {
                                               SearchCriterion(books, selection,
                                                               String255(criterion), n, narrowing,
                                                               sink, accentsFolded);
                                             }),
            found)
      << "criterion '" << criterion << "', " << +n << " verses, through the index";
  if (threads.size() == 0) return found;
  TokenList tokens;
  TokenizeCriterion(String255(criterion), tokens);
  if (EvaluateCriterion(tokens) == kInvalid) return found;
  const PrepareReading prepare = [&](BookReader& reader) {
    PrepareReader(reader, tokens, n, narrowing, accentsFolded);
  };
  std::string problem;
  const std::unique_ptr<const WordIndex> index = WordIndex::Open(library, problem);
  for (const unsigned count : threads) {
    EXPECT_TRUE(test_support::PooledSearch(library, selection, count, prepare) == found)
        << "criterion '" << criterion << "', " << +n << " verses, " << count << " threads";
    EXPECT_TRUE(test_support::PooledSearch(library, selection, count, prepare, index.get()) ==
                found)
        << "criterion '" << criterion << "', " << +n << " verses, " << count
        << " threads, through the index";
  }
  return found;
}

// Writes `count` generated books into the folder, catalogue books 1 to count, and keeps their
// codes and lines for the plain search.
void WriteBooks(Generator& generate, int count, const TempDir& dir, std::vector<std::string>& codes,
                std::vector<std::vector<std::string>>& books) {
  for (int b = 1; b <= count; ++b) {
    const std::string code = CodeOf(b);
    WriteBook(dir, code, generate.Book());
    codes.push_back(code);
    books.push_back(plain::ReadLines((dir.path() / (code + ".TXT")).string()));
  }
}

TEST(Differential, GeneratedBooksAndCriteriaGiveThePlainSearchesAnswers) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (unsigned seed = 1; seed <= 6; ++seed) {
    Generator generate(seed);
    TempDir dir;
    std::vector<std::string> codes;
    std::vector<std::vector<std::string>> books;
    WriteBooks(generate, 12, dir, codes, books);
    const text::Library library = LibraryIn(dir);
    const text::BookSelection selection = SelectionOf(codes);
    for (int c = 0; c < 25; ++c) {
      const std::string criterion = generate.AnyCriterion();
      for (std::uint8_t n = 1; n <= 9; ++n) {
        EXPECT_EQ(EngineSearch(
                      library, selection, criterion, n, SearchPlan(),
                      {kThreadCounts[static_cast<std::size_t>(c + n) % std::size(kThreadCounts)]}),
                  plain::Search(books, criterion, n))
            << "seed " << seed << ", criterion '" << criterion << "', " << +n << " verses";
      }
    }
    EXPECT_EQ(memory::LargestFreeBlock(), static_cast<std::int32_t>(platform::kConventionalBytes));
  }
}

// Words typed without accents find their accented forms (a ligature standing for its two
// letters), words typed with accents only those, in either case.
TEST(Differential, FoldedAccentsGiveThePlainSearchesAnswers) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (unsigned seed = 51; seed <= 53; ++seed) {
    Generator generate(seed);
    generate.words = {"coraz\xa2n", "CORAZON", "corazon", "C\x91sar", "caesar", "\x92S",
                      "ae",         "ni\xa4o", "NI\xa5O", "nino",     "\x82l",  "\x90L",
                      "el",         "Ca",      "sar",     "a"};
    TempDir dir;
    std::vector<std::string> codes;
    std::vector<std::vector<std::string>> books;
    WriteBooks(generate, 6, dir, codes, books);
    const text::Library library = LibraryIn(dir);
    const text::BookSelection selection = SelectionOf(codes);
    for (int c = 0; c < 16; ++c) {
      const std::string criterion = generate.AnyCriterion();
      for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 3}) {
        EXPECT_EQ(
            EngineSearch(library, selection, criterion, n,
                         {.pieceBytes = c % 2 == 0 ? 1u << 16 : 301, .vectorScan = c % 3 != 0},
                         {kThreadCounts[static_cast<std::size_t>(c) % std::size(kThreadCounts)]},
                         true),
            plain::Search(books, criterion, n, true))
            << "seed " << seed << ", criterion '" << criterion << "', " << +n << " verses";
      }
    }
  }
}

// Books read in pieces far smaller than themselves, so that lines, line ends (a CR in one piece,
// its LF in the next), lines longer than a piece and words cross from piece to piece; with the
// vector loops and without them; on one thread and on several.
TEST(Differential, BooksReadInSmallPiecesGiveThePlainSearchesAnswers) {
  const struct {
    SearchPlan plan;
    unsigned threads;
  } settings[] = {{{.pieceBytes = 256, .vectorScan = true}, 1},
                  {{.pieceBytes = 301, .vectorScan = false}, 3},
                  {{.pieceBytes = 997, .vectorScan = true}, 8},
                  {{.pieceBytes = 4096, .vectorScan = false}, 0},
                  {{.pieceBytes = 256, .vectorScan = true}, 2}};
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  for (unsigned seed = 7; seed <= 9; ++seed) {
    Generator generate(seed);
    TempDir dir;
    std::vector<std::string> codes;
    std::vector<std::vector<std::string>> books;
    WriteBooks(generate, 8, dir, codes, books);
    const text::Library library = LibraryIn(dir);
    const text::BookSelection selection = SelectionOf(codes);
    for (int c = 0; c < 12; ++c) {
      const std::string criterion = generate.AnyCriterion();
      for (std::uint8_t n = 1; n <= 9; ++n) {
        const std::vector<std::string> expected = plain::Search(books, criterion, n);
        for (const auto& setting : settings) {
          EXPECT_EQ(EngineSearch(library, selection, criterion, n, setting.plan, {setting.threads}),
                    expected)
              << "seed " << seed << ", criterion '" << criterion << "', " << +n << " verses, "
              << setting.plan.pieceBytes << "-byte pieces"
              << (setting.plan.vectorScan ? "" : ", plain") << ", " << setting.threads
              << " threads";
        }
      }
    }
  }
  EXPECT_EQ(memory::LargestFreeBlock(), static_cast<std::int32_t>(platform::kConventionalBytes));
}

// A piece that ends between the CR and the LF of a line end: they stay one line end. In a verse
// of 39 lines, one line more would push its first line, and the first word, out of the window.
TEST(Differential, ALineEndSplitBetweenPiecesIsOneLineEnd) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  std::string bytes = "\x1fGEN 1:1  love\r\n";
  for (int i = 2; i <= 39; ++i) bytes += "line " + std::to_string(i) + " of the verse\r\n";
  bytes += "\x1fGEN 1:2  brother\r\n";
  TempDir dir;
  WriteBook(dir, "GEN", bytes);
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN"});
  const std::vector<std::vector<std::string>> books = {
      plain::ReadLines((dir.path() / "GEN.TXT").string())};
  const std::vector<std::string> expected = plain::Search(books, "love & brother", 2);
  ASSERT_EQ(expected, std::vector<std::string>{"GEN 1:1"});
  for (std::size_t at = 255; at < bytes.size(); ++at) {
    if (bytes[at] != '\r') continue;
    EXPECT_EQ(EngineSearch(library, selection, "love & brother", 2,
                           {.pieceBytes = at + 1, .vectorScan = true}),
              expected)
        << "piece of " << at + 1;
  }
}

// The progress line's figures as the reader reports them, the references dropped.
class ProgressFigures : public SearchSink {
 public:
  bool LinesRead(std::uint32_t linesRead, std::uint32_t matchCount) override {
    figures.push_back({linesRead, matchCount});
    return true;
  }
  MatchTaken WindowMatched(const Match&, const MatchLines&) override { return MatchTaken::kTaken; }
  plain::Progress figures;
};

TEST(Differential, TheProgressLineCountsAsThePlainSearchReads) {
  const SearchPlan kPlans[] = {{.countLines = true, .pieceBytes = 256, .vectorScan = true},
                               {.countLines = true, .pieceBytes = 1000, .vectorScan = false},
                               {.countLines = true}};
  Generator generate(12);
  TempDir dir;
  for (int b = 0; b < 6; ++b) {
    std::string bytes;
    for (int part = 0; part < 6; ++part) bytes += generate.Book();
    WriteBook(dir, "GEN", bytes);
    const std::string path = (dir.path() / "GEN.TXT").string();
    const std::vector<std::string> lines = plain::ReadLines(path);
    for (int c = 0; c < 4; ++c) {
      TokenList tokens;
      TokenizeCriterion(String255(generate.Criterion(1)), tokens);
      if (EvaluateCriterion(tokens) == 'E') continue;
      for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 3, 9}) {
        std::vector<std::string> found;
        plain::Progress expected;
        plain::SearchLines(lines, n, tokens, found, &expected);
        for (const SearchPlan& plan : kPlans) {
          const auto reader = std::make_unique<BookReader>();
          PrepareReader(*reader, tokens, n, plan);
          const text::Library library = LibraryIn(dir);
          BookFiles files(library);
          ASSERT_EQ(files.Open(1), platform::kOk);
          VerseWindow window;
          ProgressFigures report;
          ReadBook(*reader, 1, files, window, report);
          files.Close();
          EXPECT_EQ(report.figures, expected)
              << "book " << b << ", " << +n << " verses, pieces of " << plan.pieceBytes;
        }
      }
    }
  }
}

// A book of several megabytes, read in pieces of the size the program uses.
TEST(Differential, ABookOfManyPiecesGivesThePlainSearchesAnswers) {
  platform::ConventionalMemory().Reset(platform::kConventionalBytes);
  Generator generate(11);
  std::string bytes;
  while (bytes.size() < 3 * SearchPlan().pieceBytes) {
    std::string book = generate.Book();
    // Whole books end in their own line end and hold no end of the text.
    book.erase(std::remove(book.begin(), book.end(), '\x1a'), book.end());
    bytes += book + "\r\n";
  }
  TempDir dir;
  WriteBook(dir, "GEN", bytes);
  const text::Library library = LibraryIn(dir);
  const text::BookSelection selection = SelectionOf({"GEN"});
  const std::vector<std::vector<std::string>> books = {
      plain::ReadLines((dir.path() / "GEN.TXT").string())};
  for (int c = 0; c < 6; ++c) {
    const std::string criterion = generate.Criterion(1);
    for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 4, 9}) {
      EXPECT_EQ(EngineSearch(library, selection, criterion, n, SearchPlan(), {1, 3}),
                plain::Search(books, criterion, n))
          << "criterion '" << criterion << "', " << +n << " verses";
    }
  }
}

}  // namespace
}  // namespace search
