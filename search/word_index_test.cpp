// The index of the words: what it says is what a reading of the books finds, a damaged index
// is found out and the books are read whole, and a book changed since is read whole.
#include "search/word_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/disk_steps.h"
#include "search/book_reader.h"
#include "search/indexed_books.h"
#include "search/search_run.h"
#include "search/tokenizer.h"
#include "test_support/books.h"

namespace search {
namespace {

using test_support::LibraryIn;
using test_support::SelectionOf;
using test_support::TempDir;
using test_support::WriteBook;
using text::IndexWritten;
using text::kWordIndexName;
using text::WithHashesRenewed;
using text::WriteWordIndex;

const std::vector<std::string> kCodes = {"GEN", "EXO", "LEV"};

// Books long enough to have lists beyond a book's table, and verses of several lines.
void WriteBooks(const TempDir& dir) {
  for (std::size_t b = 0; b < kCodes.size(); ++b) {
    std::vector<std::string> verses;
    for (int v = 1; v <= 60; ++v) {
      std::string text = v % 7 == 0 ? "love thy brother" : "and the lord spake";
      if (v % 11 == static_cast<int>(b)) text += "\r\nof charity and faith";
      if (v % 13 == 0) text += "\r\nhope";
      verses.push_back(text);
    }
    WriteBook(dir, kCodes[b], test_support::Verses(kCodes[b], verses));
  }
}

// The books written and indexed; the index's bytes.
std::string WriteIndexedBooks(const TempDir& dir) {
  WriteBooks(dir);
  EXPECT_EQ(WriteWordIndex(LibraryIn(dir)).status, platform::kOk);
  return dir.Read(kWordIndexName);
}

const char* const kCriteria[] = {"love", "charity & hope", "lord | faith", "brother & faith",
                                 "zebra"};

// Each criterion's references without the index, at 1 and 3 verses.
std::vector<std::vector<std::string>> Answers(const text::Library& library) {
  std::vector<std::vector<std::string>> answers;
  for (const char* criterion : kCriteria) {
    for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 3}) {
      test_support::ReferenceSink sink;
      SearchCriterion(library, SelectionOf(kCodes), String255(criterion), n,
                      test_support::kNarrowing, sink);
      answers.push_back(sink.found);
    }
  }
  return answers;
}

// The same through the index as it is in the directory; `use` gets what the index did, and
// `problem` why it did not open.
std::vector<std::vector<std::string>> AnswersThroughIndex(const text::Library& library,
                                                          IndexUse& use, std::string& problem) {
  std::vector<std::vector<std::string>> answers;
  use = IndexUse();
  for (const char* criterion : kCriteria) {
    for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 3}) {
      IndexUse one;
      answers.push_back(test_support::SearchThroughIndex(
          library,
          [&](LineSource& books, SearchSink& sink) {
            SearchCriterion(books, SelectionOf(kCodes), String255(criterion), n,
                            test_support::kNarrowing, sink);
          },
          &one, &problem));
      use.narrowed += one.narrowed;
      for (int k = 0; k < text::kBooks; ++k) {
        use.changed[k] = use.changed[k] || one.changed[k];
        use.damaged[k] = use.damaged[k] || one.damaged[k];
      }
    }
  }
  return answers;
}

TEST(WordIndex, IsWrittenBesideTheBooksAndSmallerThanThem) {
  TempDir dir;
  WriteBooks(dir);
  const IndexWritten written = WriteWordIndex(LibraryIn(dir));
  ASSERT_EQ(written.status, platform::kOk);
  EXPECT_EQ(written.books, 3);
  EXPECT_EQ(written.file, (dir.path() / kWordIndexName).string());
  EXPECT_EQ(written.bytes, std::filesystem::file_size(written.file));
  IndexUse use;
  std::string problem;
  EXPECT_EQ(AnswersThroughIndex(LibraryIn(dir), use, problem), Answers(LibraryIn(dir)));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(use.narrowed, 3 * static_cast<int>(std::size(kCriteria)) * 2);
}

// An index that does not fit on the disk says so in the system's words, and the books stay
// readable without it.
TEST(WordIndex, AFullDiskIsNamedAndLeavesNoIndex) {
  TempDir dir;
  WriteBooks(dir);
  platform::LimitWrites(10);
  const IndexWritten written = WriteWordIndex(LibraryIn(dir));
  platform::UnlimitWrites();
  EXPECT_NE(written.status, platform::kOk);
  EXPECT_EQ(written.error, std::errc::no_space_on_device) << written.error.message();
  EXPECT_EQ(written.file, (dir.path() / kWordIndexName).string());
  EXPECT_FALSE(std::filesystem::exists(written.file));
}

// A book that cannot be read stops the write, which names it: the index there is left as it
// was, though the books before it were written.
TEST(WordIndex, ABookThatCannotBeReadIsNamedAndLeavesTheIndexAsItWas) {
  TempDir dir;
  const std::string sound = WriteIndexedBooks(dir);
  std::filesystem::remove(dir.path() / "EXO.TXT");
  std::filesystem::create_directory(dir.path() / "EXO.TXT");
  const IndexWritten written = WriteWordIndex(LibraryIn(dir));
  EXPECT_NE(written.status, platform::kOk);
  EXPECT_EQ(written.file, (dir.path() / "EXO.TXT").string());
  EXPECT_EQ(dir.Read(kWordIndexName), sound);
}

// Every byte of the index changed in turn: the answers stay those of the books, and a change
// to the header, the vocabulary or a book's table is found out.
TEST(WordIndex, AnyByteDamagedLeavesTheAnswersAsTheBooksGiveThem) {
  TempDir dir;
  const std::string sound = WriteIndexedBooks(dir);
  const text::Library library = LibraryIn(dir);
  const std::vector<std::vector<std::string>> expected = Answers(library);
  // The file begins with its magic and version, and ends with the header.
  const std::size_t header = sound.size() - text::word_index::kHeaderBytes;
  const auto inHeader = [&](std::size_t at) {
    return at < text::word_index::kStartBytes || at >= header;
  };
  std::string problem;
  for (std::size_t at = 0; at < sound.size(); at += at < header ? 1 : 97) {
    std::string damaged = sound;
    damaged[at] = static_cast<char>(damaged[at] ^ (at % 3 == 0 ? 0x80 : 0x01));
    dir.Write(kWordIndexName, damaged);
    IndexUse use;
    ASSERT_EQ(AnswersThroughIndex(library, use, problem), expected) << "byte " << at << " changed";
    const bool foundOut = !problem.empty() || use.damaged[0] || use.damaged[1] || use.damaged[2];
    if (inHeader(at)) {
      EXPECT_TRUE(foundOut) << "byte " << at << " of the header changed";
    }
  }
  const std::pair<std::size_t, const char*> cuts[] = {{0, "too short to be an index"},
                                                      {100, "too short to be an index"},
                                                      {sound.size() - 1, "its header is damaged"}};
  for (const auto& [size, why] : cuts) {
    dir.Write(kWordIndexName, sound.substr(0, size));
    IndexUse use;
    EXPECT_EQ(AnswersThroughIndex(library, use, problem), expected) << "cut at " << size;
    EXPECT_NE(problem.find(why), std::string::npos) << problem;
  }
}

// A book longer than the pieces the writer reads it in (1 MiB), with a CR LF cut between two
// pieces and lines across the next: the lines the index gives for a word are those holding it,
// and the search through it finds what reading every line finds.
TEST(WordIndex, ABookReadInPiecesIsIndexedAsAWhole) {
  TempDir dir;
  constexpr std::size_t kPiece = 1 << 20;
  std::vector<std::string> verses;
  std::string book;
  const auto add = [&](const std::string& verse) {
    verses.push_back(verse);
    book += test_support::Verses("GEN", {verse});
    book.replace(book.size() - verse.size() - 5, 1, std::to_string(verses.size()));
  };
  while (book.size() < kPiece - 200) {
    add(verses.size() % 5 == 0 ? "love thy brother\r\nof charity" : "and the lord spake");
  }
  // The next verse's CR ends the first piece; love begins the line after its LF.
  const std::string head =
      std::string(1, text::VerseMark) + "GEN 1:" + std::to_string(verses.size() + 1) + "  hope ";
  add("hope " + std::string(kPiece - 1 - book.size() - head.size(), 'a'));
  ASSERT_EQ(book.substr(kPiece - 1, 2), "\r\n");
  while (book.size() < 2 * kPiece + kPiece / 3) {
    add(verses.size() % 3 == 0 ? "love and hope" : "of charity\r\nand faith");
  }
  ASSERT_EQ(book, test_support::Verses("GEN", verses));
  WriteBook(dir, "GEN", book);
  const text::Library library = LibraryIn(dir);
  ASSERT_EQ(WriteWordIndex(library).status, platform::kOk);
  std::string problem;
  const std::unique_ptr<const WordIndex> index = WordIndex::Open(library, problem);
  ASSERT_NE(index, nullptr) << problem;

  // The lines whose first 80 characters hold LOVE, by a reading of the text.
  std::vector<std::uint32_t> holding;
  for (std::size_t start = 0; start < book.size();) {
    std::size_t end = book.find_first_of("\r\n", start);
    if (end == std::string::npos) end = book.size();
    if (book.substr(start, std::min<std::size_t>(end - start, 80)).find("love") !=
        std::string::npos) {
      holding.push_back(static_cast<std::uint32_t>(start));
    }
    start = end + (book.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  ASSERT_GT(holding.size(), 1000u);
  TokenList tokens;
  TokenizeCriterion(String255("love"), tokens);
  const std::unique_ptr<BookReader> reader = NewBookReader();
  PrepareReader(*reader, tokens, 1, test_support::kNarrowing);
  platform::FileStamp stamp;
  ASSERT_EQ(platform::StampOfFile(library.FileOf(1), stamp), platform::kOk);
  std::vector<WordIndex::WordLine> lines;
  std::uint64_t longestLine = 0;
  ASSERT_EQ(index->LinesHolding(1, stamp, reader->scan, {}, ~std::uint64_t{0}, lines, longestLine),
            BookLines::kListed);
  std::vector<std::uint32_t> listed(lines.size());
  std::transform(lines.begin(), lines.end(), listed.begin(),
                 [](const WordIndex::WordLine& line) { return line.start; });
  EXPECT_EQ(listed, holding);
  // The longest line is the one ending at the cut, with its CR LF.
  EXPECT_EQ(longestLine, kPiece + 1 - (book.rfind('\n', kPiece - 2) + 1));

  for (const char* criterion : {"love", "hope & charity", "faith | brother"}) {
    for (const std::uint8_t n : std::initializer_list<std::uint8_t>{1, 3}) {
      test_support::ReferenceSink whole;
      SearchCriterion(library, SelectionOf({"GEN"}), String255(criterion), n,
                      test_support::kNarrowing, whole);
      EXPECT_EQ(test_support::SearchThroughIndex(library,
                                                 [&](LineSource& books, SearchSink& sink) {
                                                   SearchCriterion(books, SelectionOf({"GEN"}),
                                                                   String255(criterion), n,
                                                                   test_support::kNarrowing, sink);
                                                 }),
                whole.found)
          << criterion << " at " << int{n} << " verses";
    }
  }
}

// Whether `part` is `whole` with some of its references left out, the others in their order.
bool LeavesOutOnly(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto next = whole.begin();
  for (const std::string& reference : part) {
    next = std::find(next, whole.end(), reference);
    if (next == whole.end()) return false;
    ++next;
  }
  return true;
}

// An index forged with hashes that agree: the reader stays within the file and the books, and
// ends, whatever the tables say. A lie can hide lines, not make them: every reference found in
// windows of one verse is one the books give, once and in its order. In windows of several, a
// hidden line can move where a window begins, so that a window the whole reading passed over
// within an earlier match is found: its reference is still a verse of the books, once and in
// its order.
TEST(WordIndex, AForgedIndexIsReadSafely) {
  TempDir dir;
  const std::string sound = WriteIndexedBooks(dir);
  const text::Library library = LibraryIn(dir);
  const std::vector<std::vector<std::string>> expected = Answers(library);
  // Every verse: each line of a verse's mark holds its reference.
  test_support::ReferenceSink verses;
  SearchCriterion(library, SelectionOf(kCodes), String255("1:"), 1, test_support::kNarrowing,
                  verses);
  ASSERT_EQ(verses.found.size(), 3 * 60u);
  for (std::size_t at = 0; at < sound.size(); at += 7) {
    std::string forged = sound;
    forged[at] = static_cast<char>(forged[at] + 1 + static_cast<char>(at % 200));
    dir.Write(kWordIndexName, WithHashesRenewed(forged));
    IndexUse use;
    std::string problem;
    const std::vector<std::vector<std::string>> answers =
        AnswersThroughIndex(library, use, problem);
    ASSERT_EQ(answers.size(), expected.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
      EXPECT_TRUE(LeavesOutOnly(answers[i], i % 2 == 0 ? expected[i] : verses.found))
          << "byte " << at << " forged, " << kCriteria[i / 2] << " at " << (i % 2 == 0 ? 1 : 3)
          << " verses: " << testing::PrintToString(answers[i]);
    }
  }
}

TEST(WordIndex, ABookChangedSinceOrNotInTheIndexIsReadWhole) {
  TempDir dir;
  WriteIndexedBooks(dir);
  const text::Library library = LibraryIn(dir);
  // Exodus written anew, as long as it was, with another time of change.
  const std::filesystem::path exodus = dir.path() / "EXO.TXT";
  std::string text = dir.Read("EXO.TXT");
  const std::size_t at = text.find("the lord");
  text.replace(at, 8, "our love");
  dir.Write("EXO.TXT", text);
  std::filesystem::last_write_time(
      exodus, std::filesystem::last_write_time(exodus) + std::chrono::seconds(2));
  // Numbers, which the index does not hold.
  WriteBook(dir, "NUM", test_support::Verses("NUM", {"love", "hope and charity"}));
  std::vector<std::string> codes = kCodes;
  codes.push_back("NUM");
  for (const char* criterion : kCriteria) {
    test_support::ReferenceSink whole;
    SearchCriterion(library, SelectionOf(codes), String255(criterion), 1, test_support::kNarrowing,
                    whole);
    IndexUse use;
    EXPECT_EQ(test_support::SearchThroughIndex(
                  library,
                  [&](LineSource& books, SearchSink& sink) {
                    SearchCriterion(books, SelectionOf(codes), String255(criterion), 1,
                                    test_support::kNarrowing, sink);
                  },
                  &use),
              whole.found)
        << criterion;
    EXPECT_TRUE(use.changed[1] && use.changed[3]) << criterion;
    EXPECT_FALSE(use.changed[0] || use.changed[2]) << criterion;
  }
}

// The books' files, counting the bytes read from them.
class CountedBooks final : public BookBytes {
 public:
  explicit CountedBooks(const text::Library& library) : files_(library) {}
  int Open(int book) override { return files_.Open(book); }
  int Read(char* into, std::size_t room, std::size_t& got) override {
    const int status = files_.Read(into, room, got);
    bytes += got;
    return status;
  }
  void Close() override { files_.Close(); }
  int StampOpenBook(platform::FileStamp& stamp) override { return files_.StampOpenBook(stamp); }
  int ReadAt(std::uint64_t at, char* into, std::size_t room, std::size_t& got) override {
    const int status = files_.ReadAt(at, into, room, got);
    bytes += got;
    return status;
  }
  std::uint64_t bytes = 0;

 private:
  BookFiles files_;
};

// Books too small to be read in stretches are still not read at all for a criterion whose words
// the vocabulary says cannot match in any line.
TEST(WordIndex, ACriterionNoLineCanMatchReadsNoBookWhateverItsSize) {
  TempDir dir;
  WriteIndexedBooks(dir);
  const text::Library library = LibraryIn(dir);
  std::string problem;
  const std::unique_ptr<const WordIndex> index = WordIndex::Open(library, problem);
  ASSERT_NE(index, nullptr) << problem;
  std::uint64_t bookBytes = 0;
  for (const std::string& code : kCodes) bookBytes += dir.Read(code + ".TXT").size();
  const struct {
    const char* criterion;
    bool read;
  } kCases[] = {{"zebra", false}, {"zebra & love", false}, {"zebra | love", true}, {"love", true}};
  for (const auto& [criterion, read] : kCases) {
    test_support::ReferenceSink whole;
    SearchCriterion(library, SelectionOf(kCodes), String255(criterion), 1, test_support::kNarrowing,
                    whole);
    CountedBooks files(library);
    IndexTally tally;
    IndexedBooks books(files, *index, tally);
    test_support::ReferenceSink through;
    SearchCriterion(books, SelectionOf(kCodes), String255(criterion), 1, test_support::kNarrowing,
                    through);
    EXPECT_EQ(through.found, whole.found) << criterion;
    EXPECT_EQ(files.bytes, read ? bookBytes : 0) << criterion;
  }
}

// The finder opens only the books BooksToOpen leaves: none for a criterion no line can match,
// only those whose lines may hold the words together, and a book changed since the index was
// made, which may hold the words now.
TEST(WordIndex, OnlyTheBooksTheIndexLeavesSomethingToReadInAreOpened) {
  TempDir dir;
  WriteIndexedBooks(dir);
  const text::Library library = LibraryIn(dir);
  std::string problem;
  const std::unique_ptr<const WordIndex> index = WordIndex::Open(library, problem);
  ASSERT_NE(index, nullptr) << problem;
  const auto toOpen = [&](const char* criterion) {
    TokenList tokens;
    TokenizeCriterion(String255(criterion), tokens);
    const std::unique_ptr<BookReader> reader = NewBookReader();
    PrepareReader(*reader, tokens, 1, test_support::kNarrowing);
    IndexTally tally;
    const text::BookSelection open =
        BooksToOpen(library, SelectionOf(kCodes), *index, *reader, tally);
    std::vector<int> books;
    for (int book = 1; book <= text::kBooks; ++book) {
      if (open.Selected(book)) books.push_back(book);
    }
    EXPECT_EQ(tally.Use().narrowed, 3 - static_cast<int>(books.size())) << criterion;
    return books;
  };
  EXPECT_EQ(toOpen("zebra"), std::vector<int>{});
  EXPECT_EQ(toOpen("zebra & love"), std::vector<int>{});
  EXPECT_EQ(toOpen("zebra | love"), (std::vector<int>{1, 2, 3}));
  // Each book's code stands in its own verses' first lines only.
  EXPECT_EQ(toOpen("exo"), std::vector<int>{2});
  EXPECT_EQ(toOpen("gen | lev"), (std::vector<int>{1, 3}));
  EXPECT_EQ(toOpen("gen & exo"), std::vector<int>{});
  EXPECT_EQ(toOpen("exo & love"), std::vector<int>{2});
  const std::filesystem::path exodus = dir.path() / "EXO.TXT";
  std::filesystem::last_write_time(
      exodus, std::filesystem::last_write_time(exodus) + std::chrono::seconds(2));
  EXPECT_EQ(toOpen("zebra"), std::vector<int>{2});
}

}  // namespace
}  // namespace search
