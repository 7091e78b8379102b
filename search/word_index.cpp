/*
 * Answers from an index file which words of a criterion occur in a book, and in which lines, so
 * that a search need not read the book whole. Open checks the header and where each part lies; the
 * parts themselves are checked when they are read. TokensHolding scans the vocabulary for the
 * criterion's words and notes which tokens hold them; WordsInAnyLine and LinesHolding then turn
 * those tokens into books and line starts. The vocabulary and the latest token set are shared
 * between callers and guarded by tokensMutex_. A failed check makes a query give no answer instead
 * of a partial one.
 */
#include "search/word_index.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "search/extended_criterion.h"
#include "text/word_index_version.h"

namespace search {
namespace {

using namespace text::word_index;

// A book's table is read this much at a time (a multiple of 32, as its hash takes it).
constexpr std::uint64_t kTablePiece = 16 * 1024;

}  // namespace

// Open also drops an index whose file did not open; a negative descriptor marks that there is
// nothing to close.
WordIndex::~WordIndex() {
  if (file_.fd >= 0) platform::CloseFile(file_);
}

namespace {

// `size` bytes from `at` of the file, all of them, or false.
bool ReadPart(const platform::File& file, std::uint64_t at, std::uint64_t size,
              std::vector<std::uint8_t>& bytes) {
  // The buffer takes its full size before anything is read, so callers first hold `size` against
  // the file's size.
  bytes.resize(size);
  std::size_t got = 0;
  return platform::ReadBytesAt(file, at, bytes.data(), bytes.size(), got) == platform::kOk &&
         got == size;
}

}  // namespace

// Two kinds of nullptr: with `problem` empty there is no index to read, with a text in it the
// index is there but cannot be used.
std::unique_ptr<const WordIndex> WordIndex::Open(const text::Library& library,
                                                 std::string& problem) {
  problem.clear();
  const std::string name = WordIndexFile(library);
  if (!platform::CanOpenToRead(name)) return nullptr;
  std::unique_ptr<WordIndex> index(new WordIndex());
  const auto damaged = [&](const char* why) {
    problem = name + ": " + why + "; the books are read whole";
    return nullptr;
  };
  platform::FileStamp stamp;
  // The size is taken from the file already open, the same one that later reads use, so the ranges
  // checked here are ranges of that file.
  if (platform::OpenFile(index->file_, name, platform::OpenMode::kRead) != platform::kOk ||
      platform::StampOf(index->file_, stamp) != platform::kOk) {
    return damaged("cannot be read");
  }
  std::vector<std::uint8_t> header;
  // The file has a short start at its front and the full header at its very end. Testing the size
  // first also keeps stamp.size - kHeaderBytes below from wrapping under zero.
  if (stamp.size < kStartBytes + kHeaderBytes || !ReadPart(index->file_, 0, kStartBytes, header)) {
    return damaged("too short to be an index");
  }
  if (std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) return damaged("not an index");
  if (Get32(header.data() + 8) != text::kWordIndexVersion) {
    return damaged("an index of another version");
  }
  if (!ReadPart(index->file_, stamp.size - kHeaderBytes, kHeaderBytes, header)) {
    return damaged("too short to be an index");
  }
  const std::uint8_t* const head = header.data();
  // The header's last 8 bytes hold the hash of all the bytes before them.
  if (std::memcmp(head, kMagic, sizeof kMagic) != 0 ||
      Get64(head + kHeaderBytes - 8) != text::IndexHash(head, kHeaderBytes - 8)) {
    return damaged("its header is damaged");
  }
  const auto inFile = [&](std::uint64_t from, std::uint64_t size) {
    // Compared by subtraction, as a sum could wrap. In a file of 100 bytes, from 90 with size 2^64
    // - 50 would add up to 40 and seem to fit; here that size is compared with 10 and refused.
    return from <= stamp.size && size <= stamp.size - from;
  };
  index->tokenCount_ = Get32(head + 12);
  index->vocabularyAt_ = Get64(head + 16);
  index->vocabularyBytes_ = Get64(head + 24);
  index->vocabularyHash_ = Get64(head + 32);
  index->setsAt_ = Get64(head + 40);
  index->setHashesAt_ = Get64(head + 56);
  index->setHashesHash_ = Get64(head + 64);
  // The first test bounds the size, so adding kScanPadding in the second cannot wrap.
  if (index->vocabularyBytes_ > stamp.size ||
      !inFile(index->vocabularyAt_, index->vocabularyBytes_ + kScanPadding)) {
    return damaged("its vocabulary is cut");
  }
  // The stored size must be exactly one book set per token, since a token's set is later found by
  // multiplying its number. The product is formed in 64 bits.
  if (Get64(head + 48) != std::uint64_t{index->tokenCount_} * kBookSetBytes ||
      !inFile(index->setsAt_, Get64(head + 48)) ||
      !inFile(index->setHashesAt_, std::uint64_t{index->SetBlocks()} * 8)) {
    return damaged("its books of the tokens are cut");
  }
  const std::uint8_t* part = head + kBookPartsAt;
  // The parts stand in book order, book 1 at index 0.
  for (BookPart& book : index->books_) {
    book.stamp.size = Get64(part);
    book.stamp.changed = static_cast<std::int64_t>(Get64(part + 8));
    book.entriesAt = Get64(part + 16);
    book.entriesBytes = Get64(part + 24);
    book.entriesHash = Get64(part + 32);
    book.postingsAt = Get64(part + 40);
    book.postingsBytes = Get64(part + 48);
    book.longestLine = Get64(part + 56);
    book.entryCount = Get32(part + 64);
    book.covered = Get32(part + 68) == 1;
    part += kBookPartBytes;
    // The ranges of a book not covered are left unchecked; both queries turn such a book away
    // before using them.
    if (book.covered && (!inFile(book.entriesAt, book.entriesBytes) ||
                         !inFile(book.postingsAt, book.postingsBytes))) {
      return damaged("a book's part is cut");
    }
  }
  return index;
}

// Maps the vocabulary and checks its hash, which covers the tokens but not the padding. The last
// byte must end a token, since TokensHolding numbers tokens by counting the ends. The caller holds
// tokensMutex_.
bool WordIndex::ReadVocabulary() const {
  // Mapped with the word scan's room after it, which the file holds (Open): its vector loops
  // read past the end.
  if (platform::MapBytes(file_, vocabularyAt_, vocabularyBytes_ + kScanPadding, vocabulary_) !=
      platform::kOk) {
    return false;
  }
  const std::uint8_t* const vocabulary = vocabulary_.data();
  return vocabularyHash_ == text::IndexHash(vocabulary, vocabularyBytes_) &&
         (vocabularyBytes_ == 0 || vocabulary[vocabularyBytes_ - 1] == kTokenEnd);
}

// The shared pointer lets a caller go on using its set after another criterion has replaced it
// here. nullptr means that the index cannot answer, which differs from a set without tokens.
std::shared_ptr<const WordIndex::TokenSet> WordIndex::TokensHolding(const WordScan& scan) const {
  std::string key;
  for (int w = 0; w < scan.wordCount; ++w) {
    if (((scan.findable >> w) & 1u) == 0) continue;
    key.append(scan.words[w].text, scan.words[w].length);
    key.push_back(((scan.accentsFolded >> w) & 1) != 0 ? '\1' : '\0');
  }
  const std::lock_guard<std::mutex> lock(tokensMutex_);
  if (tokens_ != nullptr && key == tokensFor_) return tokens_;
  if (!vocabularyRead_) {
    // Set before the reading, so a vocabulary that fails its check is not read again by each later
    // query.
    vocabularyRead_ = true;
    vocabularySound_ = ReadVocabulary();
  }
  if (!vocabularySound_) return nullptr;
  auto set = std::make_shared<TokenSet>();
  set->words.assign(tokenCount_, 0);
  // The words are looked for as a book's lines are read, all at once; a token's words are
  // those that stand anywhere in it.
  const char* const text = reinterpret_cast<const char*>(vocabulary_.data());
  const std::size_t size = vocabularyBytes_;
  std::size_t counted = 0;  // the tokens ended before `countedTo`
  std::size_t countedTo = 0;
  for (std::size_t from = 0; from < size;) {
    std::uint32_t found = 0;
    const std::size_t at = FindWords(scan, text, from, size, found);
    if (at >= size) break;
    // The ends passed so far are the number of the token that holds the hit. With "AB|ABLE|CAB|",
    // where | stands for the end byte, the word AB is met at 0, 3 and 9, with 0, 1 and 2 ends
    // before it. Counting goes on from the previous hit, so no stretch is counted twice.
    counted += static_cast<std::size_t>(std::count(text + countedTo, text + at, kTokenEnd));
    countedTo = at;
    // Keeps the index into `words` in range should the vocabulary hold more ends than the header's
    // token count.
    if (counted >= tokenCount_) break;
    set->words[counted] = static_cast<std::uint16_t>(set->words[counted] | found);
    // Only one byte on, so that another word beginning inside this hit is met too.
    from = at + 1;
  }
  // Gathered in ascending order, on which both ReadBooksOfTokens and the walk over blocks in
  // LinesHolding depend.
  for (std::uint32_t token = 0; token < tokenCount_; ++token) {
    if (set->words[token] != 0) set->numbers.push_back(token);
  }
  // Read again for another criterion: a search has one, and its memory is better spent.
  vocabulary_.Release();
  vocabularyRead_ = false;
  if (!ReadBooksOfTokens(*set)) {
    // Not trusted again.
    vocabularyRead_ = true;
    vocabularySound_ = false;
    return nullptr;
  }
  tokensFor_ = key;
  tokens_ = std::move(set);
  return tokens_;
}

// The answer is worked out once and kept. No value means that the vocabulary could not be used,
// not that it has no such letters.
std::optional<bool> WordIndex::LettersBeyondAscii() const {
  const std::lock_guard<std::mutex> lock(tokensMutex_);
  if (lettersBeyondAscii_.has_value()) return lettersBeyondAscii_;
  if (!vocabularyRead_) {
    vocabularyRead_ = true;
    vocabularySound_ = ReadVocabulary();
  }
  if (!vocabularySound_) return std::nullopt;
  lettersBeyondAscii_ = std::any_of(
      vocabulary_.data(), vocabulary_.data() + vocabularyBytes_,
      [](std::uint8_t b) { return b >= 128 && extended::IsLetter(static_cast<char>(b)); });
  return lettersBeyondAscii_;
}

// No value means that the index cannot tell; an empty set would say that none of the wanted words
// is there.
std::optional<std::unordered_set<std::string>> WordIndex::WordsHeld(
    const std::unordered_set<std::string>& wanted) const {
  const std::lock_guard<std::mutex> lock(tokensMutex_);
  if (!vocabularyRead_) {
    vocabularyRead_ = true;
    vocabularySound_ = ReadVocabulary();
  }
  if (!vocabularySound_) return std::nullopt;
  return HeldAmong(reinterpret_cast<const char*>(vocabulary_.data()), vocabularyBytes_, wanted);
}

// Fills inBook with the words found in each book. The list of block hashes is checked against the
// header first, then each block against its own hash, and only blocks with a token asked for are
// read.
bool WordIndex::ReadBooksOfTokens(TokenSet& set) const {
  if (set.numbers.empty()) return true;
  std::vector<std::uint8_t> hashes;
  if (!ReadPart(file_, setHashesAt_, std::uint64_t{SetBlocks()} * 8, hashes) ||
      text::IndexHash(hashes.data(), hashes.size()) != setHashesHash_) {
    return false;
  }
  std::vector<std::uint8_t> block;
  std::uint32_t blockRead = ~std::uint32_t{0};
  for (const std::uint32_t token : set.numbers) {
    const std::uint32_t b = token / kBookSetBlockTokens;
    // The numbers ascend, so tokens of one block follow each other and the block is read once.
    if (b != blockRead) {
      const std::uint32_t first = b * kBookSetBlockTokens;
      // The last block may hold fewer tokens than the others.
      const std::uint64_t tokens = std::min(kBookSetBlockTokens, tokenCount_ - first);
      if (!ReadPart(file_, setsAt_ + std::uint64_t{first} * kBookSetBytes, tokens * kBookSetBytes,
                    block) ||
          text::IndexHash(block.data(), block.size()) !=
              Get64(hashes.data() + 8 * std::size_t{b})) {
        return false;
      }
      blockRead = b;
    }
    const std::uint8_t* const books =
        block.data() + std::size_t{token - b * kBookSetBlockTokens} * kBookSetBytes;
    for (int k = 0; k < text::kBooks; ++k) {
      // One bit per book: k = 10 is bit 2 of byte 1 and stands for book 11.
      if ((books[k / 8] >> (k % 8)) & 1) {
        set.inBook[k] = static_cast<std::uint16_t>(set.inBook[k] | set.words[token]);
      }
    }
  }
  return true;
}

// False means not known, and the book has to be read. True with `words` at 0 means that none of
// the words occurs in it.
bool WordIndex::WordsInAnyLine(int book, const platform::FileStamp& stamp, const WordScan& scan,
                               std::uint32_t& words) const {
  const BookPart& part = books_[book - 1];
  // The entries describe the book's file as it was when indexed; once its stamp differs, they say
  // nothing about it.
  if (!part.covered || !(part.stamp == stamp)) return false;
  const std::shared_ptr<const TokenSet> tokens = TokensHolding(scan);
  if (tokens == nullptr) return false;
  words = tokens->inBook[book - 1];
  return true;
}

// Gives the starts of the lines that hold wanted words, ascending, one entry a line. `lines` is
// complete only with kListed; after another answer it may hold a part. Without `near`, mostLines
// limits the sum of the tokens' line counts, so a line with two of the tokens counts twice; with
// `near`, it limits the lines kept, before merging.
BookLines WordIndex::LinesHolding(int book, const platform::FileStamp& stamp, const WordScan& scan,
                                  const LinesWanted& wanted, std::uint64_t mostLines,
                                  std::vector<WordLine>& lines, std::uint64_t& longestLine) const {
  lines.clear();
  const BookPart& part = books_[book - 1];
  if (!part.covered || !(part.stamp == stamp)) return BookLines::kNotKnown;
  longestLine = part.longestLine;
  // The table is read in pieces, the block starts first; the blocks of the tokens asked for
  // are read as the pieces reach them, the whole table is hashed, and nothing more is kept.
  const std::uint32_t blocks = (part.entryCount + kBlockTokens - 1) / kBlockTokens;
  const std::uint64_t startsBytes = std::uint64_t{blocks} * kBlockStartBytes;
  if (part.entriesBytes < startsBytes) return BookLines::kDamaged;
  const std::uint64_t entriesBytes = part.entriesBytes - startsBytes;
  IndexHasher hasher(part.entriesBytes);
  std::vector<std::uint8_t> piece;  // the table from pieceFrom to readTo
  std::uint64_t pieceFrom = 0, readTo = 0;
  // Reads on until `to`, keeping what lies from `keepFrom` on.
  const auto readUntil = [&](std::uint64_t to, std::uint64_t keepFrom) {
    piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(keepFrom - pieceFrom));
    pieceFrom = keepFrom;
    while (readTo < to) {
      const std::uint64_t size = std::min(kTablePiece, part.entriesBytes - readTo);
      const std::size_t kept = piece.size();
      piece.resize(kept + size);
      std::size_t got = 0;
      if (platform::ReadBytesAt(file_, part.entriesAt + readTo, piece.data() + kept, size, got) !=
              platform::kOk ||
          got != size) {
        return false;
      }
      hasher.Add(piece.data() + kept, size);
      readTo += size;
    }
    return true;
  };
  // The block starts, whole in the first pieces.
  if (!readUntil(startsBytes, 0)) return BookLines::kDamaged;
  // Copied out, because later calls of readUntil drop the front of `piece`.
  const std::vector<std::uint8_t> blockStarts(
      piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(startsBytes));
  // Block b's first token and where its entries and its first list begin; past the last block,
  // the ends.
  struct BlockStart {
    std::uint64_t token, at, listAt;
  };
  const auto blockStart = [&](std::uint32_t b) {
    if (b == blocks) return BlockStart{tokenCount_, entriesBytes, part.postingsBytes};
    const std::uint8_t* at = blockStarts.data() + std::size_t{b} * kBlockStartBytes;
    return BlockStart{Get32(at), Get32(at + 4), Get32(at + 8)};
  };
  const std::shared_ptr<const TokenSet> tokens = TokensHolding(scan);
  if (tokens == nullptr) return BookLines::kDamaged;

  // The lists of the tokens asked for: the short ones read at once, the long ones (where each
  // begins, its bytes, count and last start) once the table is known to be sound.
  struct List {
    std::uint64_t at, bytes, count, last;
    std::uint16_t words;
  };
  std::vector<List> lists;
  std::uint64_t asked = 0;
  bool tooMany = false;  // with `near`: more lines kept than mostLines
  // Whether a line is near enough to one of `near`.
  const auto isNear = [&wanted](std::uint64_t start) {
    const std::vector<WordLine>& near = *wanted.near;
    // Finds the first near line that does not lie too far before `start`, then tests that it does
    // not lie too far behind. With reach 100 and near lines at 500 and 900, 580 is near 500, while
    // 650 passes over 500 and is too far from 900.
    const auto next = std::lower_bound(near.begin(), near.end(), start,
                                       [&wanted](const WordLine& line, std::uint64_t at) {
                                         return line.start + wanted.reach < at;
                                       });
    return next != near.end() && next->start <= start + wanted.reach;
  };
  // Steps one list's values: false when one is zero, or leaves the book.
  const auto take = [&](VarintReader& values, std::uint64_t count, std::uint16_t words,
                        std::uint64_t& start) {
    start = 0;
    for (std::uint64_t k = 0; k < count; ++k) {
      std::uint64_t value = 0;
      // The first value is a line start itself and may be 0; the others are distances from the
      // line before, so 40, 25, 10 give the starts 40, 65 and 75. Comparing with what is left of
      // the book keeps `start` inside it and the sum from wrapping.
      if (!values.Next(value) || (k > 0 && value == 0) || value >= stamp.size - start) {
        return false;
      }
      start += value;
      // Values that are not kept are still stepped through: the reader must reach the next entry,
      // and the whole list is checked.
      if (words == 0 || tooMany || (wanted.near != nullptr && !isNear(start))) continue;
      lines.push_back({static_cast<std::uint32_t>(start), words});
      tooMany = wanted.near != nullptr && lines.size() > mostLines;
    }
    return true;
  };
  // The entries of block b in [begin, end), each checked, the asked ones counted and taken.
  const auto readBlock = [&](std::uint32_t b, const BlockStart& first, const BlockStart& next,
                             const std::uint8_t* begin, const std::uint8_t* end) {
    VarintReader reader(begin, end);
    // One before the block's first token, so that the first delta, which must be 1, lands on it.
    // For token 0 the unsigned value wraps and the addition brings it back to 0.
    std::uint64_t token = first.token - 1;
    std::uint64_t listAt = first.listAt;
    const std::uint32_t count = std::min(kBlockTokens, part.entryCount - b * kBlockTokens);
    for (std::uint32_t k = 0; k < count; ++k) {
      std::uint64_t delta = 0, lineCount = 0;
      if (!reader.Next(delta) || delta == 0 || (k == 0 && delta != 1) || !reader.Next(lineCount) ||
          lineCount == 0 || lineCount > stamp.size) {
        return BookLines::kDamaged;
      }
      token += delta;
      // Must come before the lookup below: next.token is at most tokenCount_, the size of `words`.
      if (token >= next.token) return BookLines::kDamaged;
      const auto words = static_cast<std::uint16_t>(tokens->words[token] & wanted.words);
      if (words != 0 && wanted.near == nullptr) {
        asked += lineCount;
        if (asked > mostLines) return BookLines::kTooMany;
      }
      std::uint64_t last = 0;
      // A short list stands in the entry itself. For a longer one the entry gives only its byte
      // count and last start, and the list lies among the postings.
      if (lineCount <= kInlineLines) {
        if (!take(reader, lineCount, words, last)) return BookLines::kDamaged;
        continue;
      }
      std::uint64_t bytes = 0;
      if (!reader.Next(bytes) || !reader.Next(last) || last >= stamp.size ||
          bytes > next.listAt - listAt) {
        return BookLines::kDamaged;
      }
      if (words != 0) lists.push_back({listAt, bytes, lineCount, last, words});
      // Moved on for lists not asked for as well, since a list's place is known only by adding up
      // those before it.
      listAt += bytes;
    }
    // The entries must use up exactly the block's bytes and its share of the postings.
    if (reader.at() != end || listAt != next.listAt) return BookLines::kDamaged;
    return BookLines::kListed;
  };
  // Block by block, the tokens asked for ascending as the blocks' are.
  std::size_t nextAsked = 0;
  const std::vector<std::uint32_t>& numbers = tokens->numbers;
  for (std::uint32_t b = 0; b < blocks && nextAsked < numbers.size(); ++b) {
    const BlockStart first = blockStart(b);
    const BlockStart next = blockStart(b + 1);
    // Both starts are checked against each other and the table's limits before they become
    // pointers and an index into `words`.
    if (first.at > next.at || next.at > entriesBytes || first.listAt > next.listAt ||
        next.listAt > part.postingsBytes || first.token >= next.token || next.token > tokenCount_) {
      return BookLines::kDamaged;
    }
    while (nextAsked < numbers.size() && numbers[nextAsked] < first.token) ++nextAsked;
    // No token asked for lies in this block; its bytes are only hashed as later reads pass over
    // them.
    if (nextAsked == numbers.size() || numbers[nextAsked] >= next.token) continue;
    const std::uint64_t begin = startsBytes + first.at;
    const std::uint64_t end = startsBytes + next.at;
    // If the block begins beyond what has been read, everything held is dropped and the piece
    // begins at readTo. With readTo at 16384 and begin at 20000, pieceFrom becomes 16384 and the
    // block lies 3616 bytes into the piece.
    if (!readUntil(end, std::max(pieceFrom, std::min(begin, readTo)))) return BookLines::kDamaged;
    const std::uint8_t* const bytes = piece.data() + (begin - pieceFrom);
    if (const BookLines answer = readBlock(b, first, next, bytes, bytes + (end - begin));
        answer != BookLines::kListed) {
      return answer;
    }
  }
  // The rest of the table, for its hash.
  if (!readUntil(part.entriesBytes, readTo) || hasher.Finish() != part.entriesHash) {
    return BookLines::kDamaged;
  }

  std::vector<std::uint8_t> bytes;
  for (const List& list : lists) {
    if (!ReadPart(file_, part.postingsAt + list.at, list.bytes, bytes)) return BookLines::kDamaged;
    VarintReader values(bytes.data(), bytes.data() + bytes.size());
    std::uint64_t last = 0;
    // Each long list is held against its entry: the count of lines, the last start and the byte
    // count must all agree.
    if (!take(values, list.count, list.words, last) || last != list.last ||
        values.at() != bytes.data() + bytes.size()) {
      return BookLines::kDamaged;
    }
  }
  // Answered only after every list asked for has been stepped through, so damage is reported ahead
  // of too many lines.
  if (tooMany) return BookLines::kTooMany;
  // One entry a line, with the words of all its tokens.
  std::sort(lines.begin(), lines.end(),
            [](const WordLine& a, const WordLine& b) { return a.start < b.start; });
  std::size_t kept = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Equal starts are neighbours after the sort. Starts 40, 40, 65 with words 1, 2, 1 become 40
    // with words 3 and 65 with words 1.
    if (kept > 0 && lines[kept - 1].start == lines[k].start) {
      lines[kept - 1].words = static_cast<std::uint16_t>(lines[kept - 1].words | lines[k].words);
    } else {
      lines[kept++] = lines[k];
    }
  }
  lines.resize(kept);
  return BookLines::kListed;
}

}  // namespace search
