#include "search/word_index.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/ascii.h"
#include "platform/dos_names.h"
#include "search/word_index_version.h"

namespace search {
namespace {

constexpr char kMagic[8] = {'V', 'D', 'Y', 'W', 'O', 'R', 'D', 'S'};
constexpr char kTokenEnd = '\n';  // ends each token of the vocabulary: never inside a line
// A token's list of at most this many lines stands in the book's table, which its hash checks;
// a longer one in the lists after it, checked by its count, size and last line.
constexpr std::uint64_t kInlineLines = 4;
// The book's table is read in blocks of this many tokens: a search reads only the blocks of the
// tokens it asks for. Before the table, each block's first token and where the block and its
// first list begin (three 32-bit numbers).
constexpr std::uint32_t kBlockTokens = 32;
constexpr std::size_t kBlockStartBytes = 12;
// A book's table is read this much at a time (a multiple of 8, as its hash takes it).
constexpr std::uint64_t kTablePiece = 16 * 1024;

// The header: magic, version, token count, the vocabulary's place, size and hash, a part a
// book, and the hash of all that.
constexpr std::size_t kBookPartBytes = 8 * 8 + 4 * 2;
constexpr std::size_t kHeaderBytes =
    sizeof kMagic + 4 + 4 + 8 * 3 + text::kBooks * kBookPartBytes + 8;

void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void Put64(std::string& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void PutVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

std::uint32_t Get32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

std::uint64_t Get64(const std::uint8_t* at) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

// Reads varints from [at, end); a value past the end or longer than 64 bits fails.
class VarintReader {
 public:
  VarintReader(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}
  bool Next(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ == end_) return false;
      const std::uint8_t byte = *at_++;
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }
  const std::uint8_t* at() const { return at_; }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

// One book's token places: (token, line start), in the order of the lines.
using Postings = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The vocabulary so far, each token numbered in the order first seen.
struct Vocabulary {
  std::unordered_map<std::string, std::uint32_t> numbers;
  std::string tokens;                   // each followed by kTokenEnd
  std::vector<std::uint64_t> lastLine;  // per token: the last line it was listed for, plus one
};

std::uint32_t NumberOf(Vocabulary& vocabulary, const std::string& token) {
  const auto [entry, added] =
      vocabulary.numbers.emplace(token, static_cast<std::uint32_t>(vocabulary.numbers.size()));
  if (added) {
    vocabulary.tokens += token;
    vocabulary.tokens.push_back(kTokenEnd);
    vocabulary.lastLine.push_back(0);
  }
  return entry->second;
}

// The tokens of each line's first 80 characters, lines ending at CR, LF or CR LF; the bytes of
// the longest line with its line end.
Postings TokensOfBook(std::string_view text, std::uint64_t bookBase, Vocabulary& vocabulary,
                      std::uint64_t& longestLine) {
  longestLine = 0;
  Postings postings;
  std::string token;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const std::size_t stored = std::min(end, start + kStoredLength);
    const std::uint64_t line = bookBase + start + 1;
    for (std::size_t at = start; at < stored;) {
      while (at < stored && text[at] == ' ') ++at;
      token.clear();
      while (at < stored && text[at] != ' ') token.push_back(platform::UpperChar(text[at++]));
      if (token.empty()) continue;
      const std::uint32_t number = NumberOf(vocabulary, token);
      if (vocabulary.lastLine[number] == line) continue;
      vocabulary.lastLine[number] = line;
      postings.emplace_back(number, static_cast<std::uint32_t>(start));
    }
    const std::size_t next =
        end == text.size() ? end
        : text[end] == kCarriageReturn && end + 1 < text.size() && text[end + 1] == kLineFeed
            ? end + 2
            : end + 1;
    longestLine = std::max<std::uint64_t>(longestLine, next - start);
    if (end == text.size()) break;
    start = next;
  }
  return postings;
}

// A book's table into `table`: the block starts, then per token its number (the step from the
// last, which a block begins one before), its count of lines, and either its short list or the
// bytes and the last line of its list in `lists`. A list is its first line start and the steps
// to each further one.
void EncodeBook(Postings& postings, std::string& table, std::string& lists,
                std::uint32_t& entryCount) {
  std::stable_sort(postings.begin(), postings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string starts;
  std::string entries;
  std::int64_t previous = -1;
  std::string list;
  for (std::size_t from = 0; from < postings.size();) {
    std::size_t to = from;
    while (to < postings.size() && postings[to].first == postings[from].first) ++to;
    const std::uint32_t token = postings[from].first;
    if (entryCount % kBlockTokens == 0) {
      Put32(starts, token);
      Put32(starts, static_cast<std::uint32_t>(entries.size()));
      Put32(starts, static_cast<std::uint32_t>(lists.size()));
      previous = static_cast<std::int64_t>(token) - 1;
    }
    PutVarint(entries, static_cast<std::uint64_t>(token - previous));
    previous = token;
    PutVarint(entries, to - from);
    list.clear();
    for (std::size_t k = from; k < to; ++k) {
      PutVarint(list, postings[k].second - (k == from ? 0 : postings[k - 1].second));
    }
    if (to - from <= kInlineLines) {
      entries += list;
    } else {
      PutVarint(entries, list.size());
      PutVarint(entries, postings[to - 1].second);
      lists += list;
    }
    ++entryCount;
    from = to;
  }
  table = starts + entries;
}

// The whole of a book's file, or false.
bool ReadBook(const std::string& name, std::string& text, platform::FileStamp& stamp, int& status,
              std::error_code& error) {
  platform::File file;
  status = platform::OpenFile(file, name, platform::OpenMode::kRead);
  if (status == platform::kOk) status = platform::StampOf(file, stamp);
  if (status == platform::kOk) {
    text.resize(stamp.size);
    std::size_t got = 0;
    status = platform::ReadBytes(file, text.data(), text.size(), got);
    text.resize(got);
  }
  error = platform::SystemError(file, status);
  platform::CloseFile(file);
  return status == platform::kOk;
}

}  // namespace

namespace {

// IndexHash of bytes that come in pieces, every piece but the last a multiple of 8 bytes.
class IndexHasher {
 public:
  explicit IndexHasher(std::size_t size) : hash_(0x9E3779B97F4A7C15ull ^ size) {}
  void Add(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + at, 8);
      hash_ = (hash_ ^ word) * kMultiplier;
      hash_ ^= hash_ >> 29;
    }
    if (size > at) std::memcpy(&tail_, bytes + at, size - at);
  }
  std::uint64_t Finish() const {
    const std::uint64_t hash = (hash_ ^ tail_) * kMultiplier;
    return hash ^ (hash >> 32);
  }

 private:
  static constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
  std::uint64_t hash_;
  std::uint64_t tail_ = 0;
};

}  // namespace

std::uint64_t IndexHash(const std::uint8_t* bytes, std::size_t size) {
  IndexHasher hasher(size);
  hasher.Add(bytes, size);
  return hasher.Finish();
}

std::string WithHashesRenewed(std::string bytes) {
  if (bytes.size() < kHeaderBytes) return bytes;
  auto* const head = reinterpret_cast<std::uint8_t*>(bytes.data());
  const auto put = [&](std::size_t at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) head[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  const auto hashOf = [&](std::uint64_t from, std::uint64_t size) {
    if (from > bytes.size() || size > bytes.size() - from) return std::uint64_t{0};
    return IndexHash(head + from, size);
  };
  put(32, hashOf(Get64(head + 16), Get64(head + 24)));
  for (std::size_t k = 0; k < text::kBooks; ++k) {
    const std::size_t part = 40 + k * kBookPartBytes;
    put(part + 32, hashOf(Get64(head + part + 16), Get64(head + part + 24)));
  }
  put(kHeaderBytes - 8, IndexHash(head, kHeaderBytes - 8));
  return bytes;
}

std::string WordIndexFile(const text::Library& library) {
  return std::string(library.DataPath()) + kWordIndexName;
}

IndexWritten WriteWordIndex(const text::Library& library) {
  return WriteWordIndex(library.DataPath());
}

IndexWritten WriteWordIndex(std::string_view dataPath) {
  IndexWritten written;
  Vocabulary vocabulary;
  WordIndex::BookPart parts[text::kBooks];
  std::string bookBytes[text::kBooks];
  std::string text;
  std::uint64_t base = 0;
  for (int book = 1; book <= text::kBooks; ++book) {
    WordIndex::BookPart& part = parts[book - 1];
    int status = platform::kOk;
    const std::string name = text::BookFileName(dataPath, book);
    if (!ReadBook(name, text, part.stamp, status, written.error)) {
      if (status == platform::kFileNotFound) continue;
      written.status = status;
      written.file = name;
      return written;
    }
    // Line starts are kept in 32 bits.
    if (text.size() > 0xFFFFFFFFu) continue;
    if (const std::size_t end = text.find(kEndOfText); end != std::string::npos) text.resize(end);
    Postings postings = TokensOfBook(text, base, vocabulary, part.longestLine);
    base += text.size() + 1;
    std::string entries;
    std::string lists;
    EncodeBook(postings, entries, lists, part.entryCount);
    part.covered = true;
    part.entriesBytes = entries.size();
    part.entriesHash =
        IndexHash(reinterpret_cast<const std::uint8_t*>(entries.data()), entries.size());
    part.postingsBytes = lists.size();
    bookBytes[book - 1] = std::move(entries) + lists;
    ++written.books;
  }

  std::string file;
  file.append(kMagic, sizeof kMagic);
  Put32(file, kWordIndexVersion);
  Put32(file, static_cast<std::uint32_t>(vocabulary.numbers.size()));
  std::uint64_t at = kHeaderBytes;
  Put64(file, at);
  Put64(file, vocabulary.tokens.size());
  Put64(file, IndexHash(reinterpret_cast<const std::uint8_t*>(vocabulary.tokens.data()),
                        vocabulary.tokens.size()));
  at += vocabulary.tokens.size();
  for (WordIndex::BookPart& part : parts) {
    part.entriesAt = at;
    part.postingsAt = at + part.entriesBytes;
    at += part.entriesBytes + part.postingsBytes;
    Put64(file, part.stamp.size);
    Put64(file, static_cast<std::uint64_t>(part.stamp.changed));
    Put64(file, part.entriesAt);
    Put64(file, part.entriesBytes);
    Put64(file, part.entriesHash);
    Put64(file, part.postingsAt);
    Put64(file, part.postingsBytes);
    Put64(file, part.longestLine);
    Put32(file, part.entryCount);
    Put32(file, part.covered ? 1 : 0);
  }
  Put64(file, IndexHash(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  file += vocabulary.tokens;
  for (const std::string& bytes : bookBytes) file += bytes;

  written.file = std::string(dataPath) + kWordIndexName;
  written.bytes = file.size();
  platform::File out;
  written.status = platform::OpenFile(out, written.file, platform::OpenMode::kCreate);
  if (written.status != platform::kOk) {
    written.error = platform::SystemError(out, written.status);
    return written;
  }
  const int wrote = platform::WriteBytes(out, file.data(), file.size());
  const int closed = platform::CloseFile(out, &written.error);
  written.status = wrote != platform::kOk ? wrote : closed;
  return written;
}

WordIndex::~WordIndex() {
  if (file_.fd >= 0) platform::CloseFile(file_);
}

namespace {

// `size` bytes from `at` of the file, all of them, or false.
bool ReadPart(const platform::File& file, std::uint64_t at, std::uint64_t size,
              std::vector<std::uint8_t>& bytes) {
  bytes.resize(size);
  std::size_t got = 0;
  return platform::ReadBytesAt(file, at, bytes.data(), bytes.size(), got) == platform::kOk &&
         got == size;
}

}  // namespace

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
  if (platform::OpenFile(index->file_, name, platform::OpenMode::kRead) != platform::kOk ||
      platform::StampOf(index->file_, stamp) != platform::kOk) {
    return damaged("cannot be read");
  }
  std::vector<std::uint8_t> header;
  if (stamp.size < kHeaderBytes || !ReadPart(index->file_, 0, kHeaderBytes, header)) {
    return damaged("too short to be an index");
  }
  const std::uint8_t* const head = header.data();
  if (std::memcmp(head, kMagic, sizeof kMagic) != 0) return damaged("not an index");
  if (Get32(head + 8) != kWordIndexVersion) return damaged("an index of another version");
  if (Get64(head + kHeaderBytes - 8) != IndexHash(head, kHeaderBytes - 8)) {
    return damaged("its header is damaged");
  }
  const auto inFile = [&](std::uint64_t from, std::uint64_t size) {
    return from <= stamp.size && size <= stamp.size - from;
  };
  index->tokenCount_ = Get32(head + 12);
  index->vocabularyAt_ = Get64(head + 16);
  index->vocabularyBytes_ = Get64(head + 24);
  index->vocabularyHash_ = Get64(head + 32);
  if (!inFile(index->vocabularyAt_, index->vocabularyBytes_)) {
    return damaged("its vocabulary is cut");
  }
  const std::uint8_t* part = head + 40;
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
    if (book.covered && (!inFile(book.entriesAt, book.entriesBytes) ||
                         !inFile(book.postingsAt, book.postingsBytes))) {
      return damaged("a book's part is cut");
    }
  }
  return index;
}

bool WordIndex::ReadVocabulary() const {
  std::vector<std::uint8_t>& vocabulary = vocabulary_;
  // Room for the padding from the start, so that adding it moves nothing.
  vocabulary.reserve(vocabularyBytes_ + kScanPadding);
  if (!ReadPart(file_, vocabularyAt_, vocabularyBytes_, vocabulary) ||
      vocabularyHash_ != IndexHash(vocabulary.data(), vocabulary.size()) ||
      static_cast<std::size_t>(std::count(vocabulary.begin(), vocabulary.end(),
                                          std::uint8_t{kTokenEnd})) != tokenCount_ ||
      (!vocabulary.empty() && vocabulary.back() != kTokenEnd)) {
    return false;
  }
  // Room for the word scan's vector loops, which read past the end.
  vocabulary.resize(vocabulary.size() + kScanPadding, 0);
  return true;
}

std::shared_ptr<const WordIndex::TokenSet> WordIndex::TokensHolding(const WordScan& scan) const {
  std::string key;
  for (int w = 0; w < scan.wordCount; ++w) {
    if (((scan.findable >> w) & 1u) == 0) continue;
    key.append(scan.words[w].text, scan.words[w].length);
    key.push_back('\0');
  }
  const std::lock_guard<std::mutex> lock(tokensMutex_);
  if (tokens_ != nullptr && key == tokensFor_) return tokens_;
  if (!vocabularyRead_) {
    vocabularyRead_ = true;
    vocabularySound_ = ReadVocabulary();
  }
  if (!vocabularySound_) return nullptr;
  auto set = std::make_shared<TokenSet>();
  set->words.assign(tokenCount_, 0);
  // The words are looked for as a book's lines are read, all at once; a token's words are
  // those that stand anywhere in it.
  const char* const text = reinterpret_cast<const char*>(vocabulary_.data());
  const std::size_t size = vocabulary_.size() - kScanPadding;
  std::size_t counted = 0;  // the tokens ended before `countedTo`
  std::size_t countedTo = 0;
  for (std::size_t from = 0; from < size;) {
    std::uint32_t found = 0;
    const std::size_t at = FindWords(scan, text, from, size, found);
    if (at >= size) break;
    counted += static_cast<std::size_t>(std::count(text + countedTo, text + at, kTokenEnd));
    countedTo = at;
    if (counted >= tokenCount_) break;
    set->words[counted] = static_cast<std::uint16_t>(set->words[counted] | found);
    from = at + 1;
  }
  for (std::uint32_t token = 0; token < tokenCount_; ++token) {
    if (set->words[token] != 0) set->numbers.push_back(token);
    set->anyToken |= set->words[token];
  }
  tokensFor_ = key;
  tokens_ = std::move(set);
  // Read again for another criterion: a search has one, and its memory is better spent.
  std::vector<std::uint8_t>().swap(vocabulary_);
  vocabularyRead_ = false;
  return tokens_;
}

bool WordIndex::WordsInAnyLine(int book, const platform::FileStamp& stamp, const WordScan& scan,
                               std::uint32_t& words) const {
  const BookPart& part = books_[book - 1];
  if (!part.covered || !(part.stamp == stamp)) return false;
  const std::shared_ptr<const TokenSet> tokens = TokensHolding(scan);
  if (tokens == nullptr) return false;
  words = tokens->anyToken;
  return true;
}

BookLines WordIndex::LinesHolding(int book, const platform::FileStamp& stamp, const WordScan& scan,
                                  std::uint64_t mostLines, std::vector<WordLine>& lines,
                                  std::uint64_t& longestLine) const {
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
  // Steps one list's values: false when one is zero, or leaves the book.
  const auto take = [&](VarintReader& values, std::uint64_t count, std::uint16_t words,
                        std::uint64_t& start) {
    start = 0;
    for (std::uint64_t k = 0; k < count; ++k) {
      std::uint64_t value = 0;
      if (!values.Next(value) || (k > 0 && value == 0) || value >= stamp.size - start) {
        return false;
      }
      start += value;
      if (words != 0) lines.push_back({static_cast<std::uint32_t>(start), words});
    }
    return true;
  };
  // The entries of block b in [begin, end), each checked, the asked ones counted and taken.
  const auto readBlock = [&](std::uint32_t b, const BlockStart& first, const BlockStart& next,
                             const std::uint8_t* begin, const std::uint8_t* end) {
    VarintReader reader(begin, end);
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
      if (token >= next.token) return BookLines::kDamaged;
      const std::uint16_t words = tokens->words[token];
      if (words != 0) {
        asked += lineCount;
        if (asked > mostLines) return BookLines::kTooMany;
      }
      std::uint64_t last = 0;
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
      listAt += bytes;
    }
    if (reader.at() != end || listAt != next.listAt) return BookLines::kDamaged;
    return BookLines::kListed;
  };
  // Block by block, the tokens asked for ascending as the blocks' are.
  std::size_t nextAsked = 0;
  const std::vector<std::uint32_t>& numbers = tokens->numbers;
  for (std::uint32_t b = 0; b < blocks && nextAsked < numbers.size(); ++b) {
    const BlockStart first = blockStart(b);
    const BlockStart next = blockStart(b + 1);
    if (first.at > next.at || next.at > entriesBytes || first.listAt > next.listAt ||
        next.listAt > part.postingsBytes || first.token >= next.token || next.token > tokenCount_) {
      return BookLines::kDamaged;
    }
    while (nextAsked < numbers.size() && numbers[nextAsked] < first.token) ++nextAsked;
    if (nextAsked == numbers.size() || numbers[nextAsked] >= next.token) continue;
    const std::uint64_t begin = startsBytes + first.at;
    const std::uint64_t end = startsBytes + next.at;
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
    if (!take(values, list.count, list.words, last) || last != list.last ||
        values.at() != bytes.data() + bytes.size()) {
      return BookLines::kDamaged;
    }
  }
  // One entry a line, with the words of all its tokens.
  std::sort(lines.begin(), lines.end(),
            [](const WordLine& a, const WordLine& b) { return a.start < b.start; });
  std::size_t kept = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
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
