#include "text/word_index_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "text/verse_line.h"
#include "text/word_index_version.h"

namespace text {
namespace {

using namespace word_index;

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

// The lists of one book's tokens, in chunks of slabs kept from book to book, so that the
// memory is that of the longest book's lists however many books there are.
class ListChunks {
 public:
  static constexpr std::size_t kChunkBytes = 64;
  static constexpr std::size_t kChunkData = kChunkBytes - 4;  // then the next chunk's number
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  // A list: its bytes, its first and last chunks.
  struct List {
    std::uint64_t bytes = 0;
    std::uint32_t first = kNone, last = kNone;
  };
  void Append(List& list, std::uint64_t value) {
    std::uint8_t bytes[10];
    std::size_t size = 0;
    while (value >= 0x80) {
      bytes[size++] = static_cast<std::uint8_t>((value & 0x7F) | 0x80);
      value >>= 7;
    }
    bytes[size++] = static_cast<std::uint8_t>(value);
    for (std::size_t k = 0; k < size; ++k) {
      const std::size_t fill = list.bytes % kChunkData;
      if (fill == 0) {
        const std::uint32_t chunk = NewChunk();
        if (list.last == kNone) {
          list.first = chunk;
        } else {
          std::memcpy(Chunk(list.last) + kChunkData, &chunk, 4);
        }
        list.last = chunk;
      }
      Chunk(list.last)[fill] = bytes[k];
      ++list.bytes;
    }
  }
  // The list's bytes appended to `out`.
  void AppendTo(const List& list, std::string& out) const {
    std::uint32_t chunk = list.first;
    for (std::uint64_t left = list.bytes; left > 0;) {
      const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunkData));
      out.append(reinterpret_cast<const char*>(Chunk(chunk)), size);
      left -= size;
      std::memcpy(&chunk, Chunk(chunk) + kChunkData, 4);
    }
  }
  // Every list let go, the slabs kept.
  void Clear() { used_ = 0; }

 private:
  static constexpr std::size_t kSlabChunks = 16 * 1024;
  std::uint8_t* Chunk(std::uint32_t chunk) const {
    return slabs_[chunk / kSlabChunks].get() + (chunk % kSlabChunks) * kChunkBytes;
  }
  std::uint32_t NewChunk() {
    if (used_ == slabs_.size() * kSlabChunks) {
      slabs_.push_back(std::make_unique<std::uint8_t[]>(kSlabChunks * kChunkBytes));
    }
    return static_cast<std::uint32_t>(used_++);
  }
  std::vector<std::unique_ptr<std::uint8_t[]>> slabs_;
  std::size_t used_ = 0;
};

// The vocabulary so far, each token numbered in the order first seen, found through a table
// of its own (a token is hashed as its letters are folded); and per token what the book being
// read holds of it.
class Vocabulary {
 public:
  Vocabulary() : slots_(1024, 0) {}

  // The number of the token of `length` bytes at `token`, added when new.
  std::uint32_t NumberOf(const char* token, std::size_t length, std::uint64_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t held = slots_[slot];
      if (held == 0) break;
      const std::uint32_t number = held - 1;
      if (Length(number) == length && std::memcmp(Token(number), token, length) == 0) {
        return number;
      }
    }
    const auto number = static_cast<std::uint32_t>(starts_.size());
    starts_.push_back(static_cast<std::uint32_t>(tokens_.size()));
    hashes_.push_back(hash);
    tokens_.append(token, length);
    tokens_.push_back(kTokenEnd);
    books_.emplace_back();
    lists_.emplace_back();
    if (2 * starts_.size() > slots_.size()) {
      Grow();
    } else {
      Place(number);
    }
    return number;
  }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(starts_.size()); }
  const std::string& Tokens() const { return tokens_; }
  // Per token, the books it stands in.
  std::vector<std::array<std::uint8_t, kBookSetBytes>> books_;

  // Per token, its lines in the book being read: their count, the last start, and the list (the
  // first start, then the steps to each further one).
  struct BookList {
    std::uint64_t count = 0;
    std::uint32_t last = 0;
    ListChunks::List list;
  };
  std::vector<BookList> lists_;
  ListChunks chunks_;

 private:
  const char* Token(std::uint32_t number) const { return tokens_.data() + starts_[number]; }
  std::size_t Length(std::uint32_t number) const {
    const std::size_t end = number + 1 < starts_.size() ? starts_[number + 1] : tokens_.size();
    return end - starts_[number] - 1;
  }
  void Place(std::uint32_t number) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashes_[number] & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = number + 1;
  }
  void Grow() {
    slots_.assign(slots_.size() * 2, 0);
    for (std::uint32_t number = 0; number < Count(); ++number) Place(number);
  }

  std::vector<std::uint32_t> slots_;  // token number + 1, or 0
  std::vector<std::uint32_t> starts_;
  std::vector<std::uint64_t> hashes_;
  std::string tokens_;  // each followed by kTokenEnd
};

// The tokens of one line's first 80 characters into the book's lists; `seen` gets the tokens
// first seen in the book.
void TokensOfLine(const char* line, std::size_t length, std::uint32_t start, Vocabulary& vocabulary,
                  std::vector<std::uint32_t>& seen) {
  char token[kStoredLength];
  const std::size_t stored = std::min(length, kStoredLength);
  for (std::size_t at = 0; at < stored;) {
    while (at < stored && line[at] == ' ') ++at;
    std::size_t size = 0;
    std::uint64_t hash = 0xCBF29CE484222325ull;
    while (at < stored && line[at] != ' ') {
      const char c = platform::UpperChar(line[at++]);
      token[size++] = c;
      hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001B3ull;
    }
    if (size == 0) continue;
    const std::uint32_t number = vocabulary.NumberOf(token, size, hash ^ (hash >> 29));
    Vocabulary::BookList& list = vocabulary.lists_[number];
    if (list.count == 0) {
      seen.push_back(number);
      vocabulary.chunks_.Append(list.list, start);
    } else if (list.last == start) {
      continue;
    } else {
      vocabulary.chunks_.Append(list.list, start - list.last);
    }
    ++list.count;
    list.last = start;
  }
}

// The book's file is read this much at a time.
constexpr std::size_t kBookPiece = 1 << 20;

// Reads a book's file in pieces into its tokens' lists: the tokens of each line's first 80
// characters, lines ending at CR, LF or CR LF, the text at character 26; `longestLine` gets the
// bytes of the longest line with its line end. False when a read fails, or the book is too long
// for line starts of 32 bits.
bool TokensOfBook(platform::File& file, std::uint64_t size, Vocabulary& vocabulary,
                  std::vector<std::uint32_t>& seen, std::uint64_t& longestLine, int& status) {
  longestLine = 0;
  if (size > 0xFFFFFFFFu) return false;
  std::string piece;
  std::size_t held = 0;       // bytes of `piece` read and not yet taken
  std::uint64_t pieceAt = 0;  // where the piece's first byte stands in the book
  bool ended = false;         // the file or the text ended after what is held
  std::size_t from = 0;       // the line being looked at, in the piece
  for (;;) {
    if (!ended) {
      // What is not taken moves to the front, and the piece fills up again.
      piece.erase(0, from);
      pieceAt += from;
      held -= from;
      from = 0;
      piece.resize(std::max(kBookPiece, 2 * held));
      std::size_t got = 0;
      status = platform::ReadBytes(file, piece.data() + held, piece.size() - held, got);
      if (status != platform::kOk) return false;
      if (const void* end = std::memchr(piece.data() + held, kEndOfText, got); end != nullptr) {
        got = static_cast<std::size_t>(static_cast<const char*>(end) - (piece.data() + held));
        ended = true;
      }
      ended = ended || got == 0;
      held += got;
    }
    const char* const text = piece.data();
    while (from < held) {
      std::size_t end = from;
      while (end < held && !IsLineEnd(text[end])) ++end;
      // A line whose end is not read yet, or a CR whose LF may come next, waits for more.
      if (!ended && (end == held || (text[end] == kCarriageReturn && end + 1 == held))) break;
      TokensOfLine(text + from, end - from, static_cast<std::uint32_t>(pieceAt + from), vocabulary,
                   seen);
      const std::size_t next =
          end == held                                                                    ? end
          : text[end] == kCarriageReturn && end + 1 < held && text[end + 1] == kLineFeed ? end + 2
                                                                                         : end + 1;
      longestLine = std::max<std::uint64_t>(longestLine, next - from);
      from = next;
    }
    if (ended) return true;
  }
}

// A book's table into `table`: the block starts, then per token its number (the step from the
// last, which a block begins one before), its count of lines, and either its short list or the
// bytes and the last line of its list, which follow the table (`listBytes` in all).
void EncodeBook(std::vector<std::uint32_t>& seen, Vocabulary& vocabulary, int book,
                std::string& table, std::uint64_t& listBytes, std::uint32_t& entryCount) {
  std::sort(seen.begin(), seen.end());
  listBytes = 0;
  std::string starts;
  std::string entries;
  std::int64_t previous = -1;
  for (const std::uint32_t token : seen) {
    const Vocabulary::BookList& list = vocabulary.lists_[token];
    vocabulary.books_[token][static_cast<std::size_t>(book - 1) / 8] |=
        static_cast<std::uint8_t>(1u << ((book - 1) % 8));
    if (entryCount % kBlockTokens == 0) {
      Put32(starts, token);
      Put32(starts, static_cast<std::uint32_t>(entries.size()));
      Put32(starts, static_cast<std::uint32_t>(listBytes));
      previous = static_cast<std::int64_t>(token) - 1;
    }
    PutVarint(entries, static_cast<std::uint64_t>(token - previous));
    previous = token;
    PutVarint(entries, list.count);
    if (list.count <= kInlineLines) {
      vocabulary.chunks_.AppendTo(list.list, entries);
    } else {
      PutVarint(entries, list.list.bytes);
      PutVarint(entries, list.last);
      listBytes += list.list.bytes;
    }
    ++entryCount;
  }
  table = starts + entries;
}

// The file being written, through a buffer, with where it has reached.
class IndexOut {
 public:
  explicit IndexOut(platform::File& file) : file_(file) {}
  void Add(const std::string& bytes) {
    at_ += bytes.size();
    if (buffer_.size() + bytes.size() < kBookPiece) {
      buffer_ += bytes;
      return;
    }
    Flush();
    if (status_ == platform::kOk) status_ = platform::WriteBytes(file_, bytes.data(), bytes.size());
  }
  int Flush() {
    if (status_ == platform::kOk && !buffer_.empty()) {
      status_ = platform::WriteBytes(file_, buffer_.data(), buffer_.size());
    }
    buffer_.clear();
    return status_;
  }
  std::uint64_t At() const { return at_; }

 private:
  platform::File& file_;
  std::string buffer_;
  std::uint64_t at_ = 0;
  int status_ = platform::kOk;
};

}  // namespace

std::uint64_t IndexHash(const std::uint8_t* bytes, std::size_t size) {
  IndexHasher hasher(size);
  hasher.Add(bytes, size);
  return hasher.Finish();
}

std::string WithHashesRenewed(std::string bytes) {
  if (bytes.size() < kStartBytes + kHeaderBytes) return bytes;
  auto* const file = reinterpret_cast<std::uint8_t*>(bytes.data());
  std::uint8_t* const head = file + bytes.size() - kHeaderBytes;
  const auto put = [](std::uint8_t* at, std::uint64_t value) {
    for (std::size_t i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  const auto inFile = [&](std::uint64_t from, std::uint64_t size) {
    return from <= bytes.size() && size <= bytes.size() - from;
  };
  const auto hashOf = [&](std::uint64_t from, std::uint64_t size) {
    return inFile(from, size) ? IndexHash(file + from, size) : 0;
  };
  put(head + 32, hashOf(Get64(head + 16), Get64(head + 24)));
  const std::uint64_t setsAt = Get64(head + 40), setsBytes = Get64(head + 48);
  const std::uint64_t hashesAt = Get64(head + 56);
  const std::uint64_t blockBytes = std::uint64_t{kBookSetBlockTokens} * kBookSetBytes;
  const std::uint64_t blocks = (setsBytes + blockBytes - 1) / blockBytes;
  if (inFile(hashesAt, blocks * 8)) {
    for (std::uint64_t b = 0; b < blocks; ++b) {
      put(file + hashesAt + 8 * b,
          hashOf(setsAt + b * blockBytes, std::min(blockBytes, setsBytes - b * blockBytes)));
    }
    put(head + 64, hashOf(hashesAt, blocks * 8));
  }
  for (std::size_t k = 0; k < kBooks; ++k) {
    std::uint8_t* const part = head + kBookPartsAt + k * kBookPartBytes;
    put(part + 32, hashOf(Get64(part + 16), Get64(part + 24)));
  }
  put(head + kHeaderBytes - 8, IndexHash(head, kHeaderBytes - 8));
  return bytes;
}

std::string WordIndexFile(const Library& library) {
  return std::string(library.DataPath()) + kWordIndexName;
}

IndexWritten WriteWordIndex(const Library& library) {
  return WriteWordIndex(library.DataPath());
}

IndexWritten WriteWordIndex(std::string_view dataPath) {
  IndexWritten written;
  written.file = std::string(dataPath) + kWordIndexName;
  platform::File out;
  written.status = platform::OpenFile(out, written.file, platform::OpenMode::kCreate);
  if (written.status != platform::kOk) {
    written.error = platform::SystemError(out, written.status);
    return written;
  }
  IndexOut file(out);
  std::string start(kMagic, sizeof kMagic);
  Put32(start, kWordIndexVersion);
  file.Add(start);

  Vocabulary vocabulary;
  std::vector<std::uint32_t> seen;
  BookPart parts[kBooks];
  std::string entries;
  for (int book = 1; book <= kBooks; ++book) {
    BookPart& part = parts[book - 1];
    const std::string name = BookFileName(dataPath, book);
    platform::File in;
    int status = platform::OpenFile(in, name, platform::OpenMode::kRead);
    if (status == platform::kFileNotFound) continue;
    if (status == platform::kOk) status = platform::StampOf(in, part.stamp);
    const bool read = status == platform::kOk &&
                      TokensOfBook(in, part.stamp.size, vocabulary, seen, part.longestLine, status);
    if (status != platform::kOk) {
      written.error = platform::SystemError(in, status);
      platform::CloseFile(in);
      platform::AbandonFile(out);
      written.status = status;
      written.file = name;
      return written;
    }
    platform::CloseFile(in);
    // A book too long for its line starts is left out.
    if (!read) {
      for (const std::uint32_t token : seen) vocabulary.lists_[token] = Vocabulary::BookList();
      vocabulary.chunks_.Clear();
      seen.clear();
      continue;
    }
    EncodeBook(seen, vocabulary, book, entries, part.postingsBytes, part.entryCount);
    part.covered = true;
    part.entriesAt = file.At();
    part.entriesBytes = entries.size();
    part.entriesHash =
        IndexHash(reinterpret_cast<const std::uint8_t*>(entries.data()), entries.size());
    part.postingsAt = part.entriesAt + entries.size();
    file.Add(entries);
    // The long lists, then every list let go.
    std::string lists;
    for (const std::uint32_t token : seen) {
      Vocabulary::BookList& list = vocabulary.lists_[token];
      if (list.count > kInlineLines) vocabulary.chunks_.AppendTo(list.list, lists);
      if (lists.size() >= kBookPiece) {
        file.Add(lists);
        lists.clear();
      }
      list = Vocabulary::BookList();
    }
    file.Add(lists);
    vocabulary.chunks_.Clear();
    seen.clear();
    ++written.books;
  }

  const std::string& tokens = vocabulary.Tokens();
  const std::uint64_t tokensAt = file.At();
  file.Add(tokens);
  std::string sets;
  for (const auto& set : vocabulary.books_) sets.append(set.begin(), set.end());
  const std::uint64_t setsAt = file.At();
  file.Add(sets);
  std::string setHashes;
  const std::size_t blockBytes = std::size_t{kBookSetBlockTokens} * kBookSetBytes;
  for (std::size_t from = 0; from < sets.size(); from += blockBytes) {
    Put64(setHashes, IndexHash(reinterpret_cast<const std::uint8_t*>(sets.data()) + from,
                               std::min(blockBytes, sets.size() - from)));
  }
  const std::uint64_t setHashesAt = file.At();
  file.Add(setHashes);

  std::string header;
  header.append(kMagic, sizeof kMagic);
  Put32(header, kWordIndexVersion);
  Put32(header, vocabulary.Count());
  const auto hashOf = [](const std::string& bytes) {
    return IndexHash(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  };
  Put64(header, tokensAt);
  Put64(header, tokens.size());
  Put64(header, hashOf(tokens));
  Put64(header, setsAt);
  Put64(header, sets.size());
  Put64(header, setHashesAt);
  Put64(header, hashOf(setHashes));
  for (const BookPart& part : parts) {
    Put64(header, part.stamp.size);
    Put64(header, static_cast<std::uint64_t>(part.stamp.changed));
    Put64(header, part.entriesAt);
    Put64(header, part.entriesBytes);
    Put64(header, part.entriesHash);
    Put64(header, part.postingsAt);
    Put64(header, part.postingsBytes);
    Put64(header, part.longestLine);
    Put32(header, part.entryCount);
    Put32(header, part.covered ? 1 : 0);
  }
  Put64(header, hashOf(header));
  file.Add(header);
  written.bytes = file.At();
  const int wrote = file.Flush();
  const int closed = platform::CloseFile(out, &written.error);
  written.status = wrote != platform::kOk ? wrote : closed;
  return written;
}

}  // namespace text
