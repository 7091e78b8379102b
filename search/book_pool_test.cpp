#include "search/book_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/book_reader.h"
#include "test_support/books.h"

namespace search {
namespace {

using test_support::LibraryIn;
using test_support::PooledSearch;
using test_support::SelectionOf;
using test_support::TempDir;
using test_support::Verses;
using test_support::WriteBook;

struct PooledRun {
  std::vector<std::string> found;
  SearchResult result;
};

PooledRun Pooled(const TempDir& dir, const text::BookSelection& selection, unsigned threads,
                 const char* criterion) {
  TokenList tokens;
  TokenizeCriterion(String255(criterion), tokens);
  const PrepareReading prepare = [&](BookReader& reader) {
    PrepareReader(reader, tokens, 1, SearchPlan());
  };
  PooledRun run;
  run.found = PooledSearch(LibraryIn(dir), selection, threads, prepare, nullptr, &run.result);
  return run;
}

// On any number of threads the books' outputs come in catalogue order, whole: a book whose
// output passes the cap (Genesis, about 2 MiB of references) waits for its turn and is then
// handed on as it grows, while the books after it are read and wait for theirs. A book that
// cannot be opened ends the run there, with nothing of it or after it.
TEST(BookPool, HandsOnWhatOneThreadGivesInOrder) {
  TempDir dir;
  WriteBook(dir, "GEN", Verses("GEN", std::vector<std::string>(200000, "z y")));
  for (const char* code : {"EXO", "LEV", "NUM", "DEU", "JOS", "RTH"}) {
    std::vector<std::string> texts(3000, "y");
    for (std::size_t i = 0; i < texts.size(); i += 7) texts[i] = "z";
    WriteBook(dir, code, Verses(code, texts));
  }
  const text::BookSelection selection =
      SelectionOf({"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "RTH"});
  const PooledRun one = Pooled(dir, selection, 1, "z");
  ASSERT_EQ(one.found.size(), 200000u + 6 * 429);
  EXPECT_EQ(one.found[200000], "EXO 1:1");
  for (const unsigned threads : {2u, 3u, 8u, 0u}) {
    const PooledRun many = Pooled(dir, selection, threads, "z");
    EXPECT_TRUE(many.found == one.found) << threads << " threads";
    EXPECT_EQ(many.result.outcome, SearchOutcome::kSearched) << threads << " threads";
  }
  // JDG is missing: the run stops at it, after the books before it.
  const text::BookSelection gap =
      SelectionOf({"GEN", "EXO", "LEV", "NUM", "DEU", "JOS", "JDG", "RTH"});
  for (const unsigned threads : {1u, 4u}) {
    const PooledRun run = Pooled(dir, gap, threads, "z");
    EXPECT_EQ(run.result.outcome, SearchOutcome::kBookNotOpened) << threads << " threads";
    EXPECT_EQ(run.result.unopenedBook, 7) << threads << " threads";
    EXPECT_EQ(run.result.openError, platform::kFileNotFound) << threads << " threads";
    EXPECT_EQ(run.found.size(), one.found.size() - 429) << threads << " threads";
    EXPECT_EQ(run.found.back(), "JOS 1:2997") << threads << " threads";
  }
}

// A hand-on that says stop ends the run: no book after it is handed on.
TEST(BookPool, AHandOnThatSaysStopEndsTheRun) {
  TempDir dir;
  for (const char* code : {"GEN", "EXO", "LEV", "NUM"}) WriteBook(dir, code, Verses(code, {"x"}));
  for (const unsigned threads : {1u, 4u}) {
    std::vector<int> handed;
    const SearchResult result = ReadBooksOnThreads(
        SelectionOf({"GEN", "EXO", "LEV", "NUM"}), threads,
        [] {
          class Empty final : public PoolWorker {
           public:
            BookRead Read(int /*book*/, BookOutput& output, OutputTurn& /*turn*/) override {
              output.text = "x";
              return BookRead();
            }
          };
          return std::unique_ptr<PoolWorker>(std::make_unique<Empty>());
        },
        [&handed](int book, BookOutput&) {
          handed.push_back(book);
          return book < 2;
        });
    EXPECT_EQ(result.outcome, SearchOutcome::kStopped) << threads << " threads";
    EXPECT_EQ(handed, (std::vector<int>{1, 2})) << threads << " threads";
  }
}

}  // namespace
}  // namespace search
