/*
 * Runs searches on the test books in two ways and gives back plain lists of references that a test
 * can compare. One way reads the books through their index, where it opens, and collects the
 * matches in a ReferenceSink. The other gives PooledReferences workers to the book pool: each
 * writes its matches as lines into the output of the book it reads, and the text of the outputs
 * handed on is joined and split into references again. Found lists are built and read back here
 * too.
 */
#include "test_support/books.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "memory/blocks.h"
#include "search/book_pool.h"
#include "search/book_reader.h"
#include "search/indexed_books.h"
#include "search/verse_window.h"
#include "search/word_index.h"

namespace test_support {

search::FoundList BuildList(const std::vector<std::string>& references) {
  search::FoundList head = memory::kNil;
  search::FoundList last = memory::kNil;
  for (const std::string& reference : references) {
    memory::MemoryBlock block = memory::kNil;
    memory::AllocBlock(block, sizeof(search::FoundNode));
    search::FoundNode* node = search::NodeAt(block);
    node->Reference.Assign(reference);
    node->Next = memory::kNil;
    // The first block becomes the head and each later one is linked from the last, which keeps the
    // order given; no references at all give back kNil.
    if (last == memory::kNil) {
      head = block;
    } else {
      search::NodeAt(last)->Next = block;
    }
    last = block;
  }
  return head;
}

search::MatchTaken ReferenceSink::WindowMatched(const search::Match& match,
                                                const search::MatchLines& /*lines*/) {
  // A match with no verses is taken but leaves no reference.
  if (match.verses > 0) found.push_back(match.reference.str());
  return search::MatchTaken::kTaken;
}

std::vector<std::string> SearchThroughIndex(
    const text::Library& library,
    const std::function<void(search::LineSource&, search::SearchSink&)>& search,
    search::IndexUse* use, std::string* problem) {
  // An index file already there is not written again, so a test can put its own, even a damaged
  // one, in place before the call.
  if (!std::filesystem::exists(text::WordIndexFile(library))) {
    const text::IndexWritten written = text::WriteWordIndex(library);
    EXPECT_EQ(written.status, platform::kOk) << written.file;
  }
  std::string why;
  const std::unique_ptr<const search::WordIndex> index = search::WordIndex::Open(library, why);
  search::BookFiles files(library);
  ReferenceSink sink;
  if (problem != nullptr) *problem = why;
  if (index == nullptr) {
    // Fails the test only when the caller gave no place for the reason; the search still runs
    // either way, on the plain book files.
    EXPECT_NE(problem, nullptr) << why;
    search(files, sink);
    return sink.found;
  }
  search::IndexTally tally;
  search::IndexedBooks books(
      files, *index, tally,
      {.gapWorthSkipping = 0, .bytesALineMustSave = 0, .smallestBook = 0, .mostLines = 0});
  search(books, sink);
  if (use != nullptr) *use = tally.Use();
  return sink.found;
}

std::vector<std::string> References(search::FoundList head) {
  std::vector<std::string> out;
  for (; head != memory::kNil; head = search::NodeAt(head)->Next) {
    out.push_back(search::NodeAt(head)->Reference.str());
  }
  return out;
}

namespace {

// A thread's reading of the pool: each reference a line of its book's output.
class PooledReferences final : public search::PoolWorker, public search::SearchSink {
 public:
  PooledReferences(const text::Library& library, const search::WordIndex* index,
                   search::IndexTally& tally, const search::PrepareReading& prepare)
      : files_(library),
        reader_(search::NewBookReader()),
        window_(std::make_unique<search::VerseWindow>()),
        prepare_(prepare) {
    // Left empty without an index; Read then takes files_ as its source.
    if (index != nullptr) indexed_.emplace(files_, *index, tally);
  }
  search::BookRead Read(int book, search::BookOutput& output, search::OutputTurn& turn) override {
    // SearchBook calls back WindowMatched, which is not told the book's output or turn, so both
    // pointers must be set before the search starts.
    output_ = &output;
    turn_ = &turn;
    search::LineSource& source =
        indexed_.has_value() ? static_cast<search::LineSource&>(*indexed_) : files_;
    return search::SearchBook(book, source, *reader_, prepare_, *window_, *this);
  }
  search::MatchTaken WindowMatched(const search::Match& match,
                                   const search::MatchLines& /*lines*/) override {
    if (match.verses == 0) return search::MatchTaken::kTaken;
    output_->text.append(match.reference.view()).append("\n");
    ++output_->matches;
    // The line and the count are added before Grew sees the output; when it answers false, the
    // search is told to stop.
    return turn_->Grew(*output_) ? search::MatchTaken::kTaken : search::MatchTaken::kStop;
  }

 private:
  search::BookFiles files_;
  std::optional<search::IndexedBooks> indexed_;
  std::unique_ptr<search::BookReader> reader_;
  std::unique_ptr<search::VerseWindow> window_;
  const search::PrepareReading& prepare_;
  search::BookOutput* output_ = nullptr;
  search::OutputTurn* turn_ = nullptr;
};

}  // namespace

std::vector<std::string> PooledSearch(const text::Library& library,
                                      const text::BookSelection& selection, unsigned threads,
                                      const search::PrepareReading& prepare,
                                      const search::WordIndex* index,
                                      search::SearchResult* result) {
  search::IndexTally tally;
  std::string text;
  const search::SearchResult ran = search::ReadBooksOnThreads(
      selection, threads,
      [&]() -> std::unique_ptr<search::PoolWorker> {
        return std::make_unique<PooledReferences>(library, index, tally, prepare);
      },
      [&text](int, search::BookOutput& output) {
        text += output.text;
        return true;
      });
  if (result != nullptr) *result = ran;
  std::vector<std::string> found;
  // Each reference was written with a newline after it, so the find succeeds. With "GEN 1:1\nGEN
  // 1:2\n" the first newline is at 7, the next reference starts at 8, and after the newline at 15
  // the start is 16, the size, which ends the loop.
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t end = text.find('\n', from);
    found.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return found;
}

}  // namespace test_support
