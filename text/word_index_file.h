// The index of the words of a translation's book files, in one file beside them (WORDS.IDX):
// for every blank-separated token of a line's first 80 characters (letters a to z folded to
// upper case), the lines that hold it. Its writer and its layout, here beside the books it is
// made of; the engine reads it (search/word_index.h).
//
// The file records each book's size and time of change as the index saw it; a book changed
// since is read whole. Every part carries a hash of itself (the vocabulary, each book's
// table) or, for a long list, its count, size and last line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"
#include "text/book_table.h"
#include "text/library.h"

namespace text {

inline constexpr const char* kWordIndexName = "WORDS.IDX";

// The name of the index of the library's books.
std::string WordIndexFile(const Library& library);

struct IndexWritten {
  int status = platform::kOk;  // the DOS error code of a file that failed
  std::error_code error;       // the system's error of that failure
  std::string file;            // the file it failed on
  int books = 0;               // books in the index
  std::uint64_t bytes = 0;     // the index's size
};
// Writes the index of the library's books as their files are now, replacing any index there;
// a book whose file is missing is left out of it.
IndexWritten WriteWordIndex(const Library& library);
// The same for the book files of a data path (ending in a separator) of any length: the index
// holds no path, and stays true of its books wherever they are copied with their times.
IndexWritten WriteWordIndex(std::string_view dataPath);

// The hash that checks the parts of the index.
std::uint64_t IndexHash(const std::uint8_t* bytes, std::size_t size);
// The bytes of an index with every hash made to agree with the parts as they stand, where they
// lie in the bytes: an index forged for the tests of its reader, which must stay safe with it.
std::string WithHashesRenewed(std::string bytes);

// The layout, which the writer and the reader share. The file begins with the magic and the
// version; each book's table and lists follow, then the vocabulary, the books of each token and
// the hashes of their blocks; the header ends the file, so that the writer holds no more than
// a book's lists at a time.
namespace word_index {

inline constexpr char kMagic[8] = {'V', 'D', 'Y', 'W', 'O', 'R', 'D', 'S'};
inline constexpr std::size_t kStartBytes = sizeof kMagic + 4;  // magic, version
inline constexpr char kTokenEnd = '\n';  // ends each token of the vocabulary: never inside a line
// A token's list of at most this many lines stands in the book's table, which its hash checks;
// a longer one in the lists after it, checked by its count, size and last line.
inline constexpr std::uint64_t kInlineLines = 4;
// The book's table is read in blocks of this many tokens: a search reads only the blocks of the
// tokens it asks for. Before the table, each block's first token and where the block and its
// first list begin (three 32-bit numbers).
inline constexpr std::uint32_t kBlockTokens = 32;
inline constexpr std::size_t kBlockStartBytes = 12;
// The books a token stands in: a bit a book (book k: bit k - 1), in this many bytes a token,
// read in blocks of kBookSetBlockTokens tokens, each block checked by a hash of its own.
inline constexpr std::size_t kBookSetBytes = (text::kBooks + 7) / 8;
inline constexpr std::uint32_t kBookSetBlockTokens = 256;

// The header: magic, version, token count, the vocabulary's place, size and hash, the book
// sets' place and size, the place and hash of their blocks' hashes, a part a book, and the
// hash of all that.
inline constexpr std::size_t kBookPartBytes = 8 * 8 + 4 * 2;
inline constexpr std::size_t kBookPartsAt = sizeof kMagic + 4 + 4 + 8 * 7;
inline constexpr std::size_t kHeaderBytes = kBookPartsAt + text::kBooks * kBookPartBytes + 8;

// What the index knows of one book, as its header holds it.
struct BookPart {
  bool covered = false;
  platform::FileStamp stamp;
  std::uint64_t entriesAt = 0, entriesBytes = 0, entriesHash = 0;
  std::uint64_t postingsAt = 0, postingsBytes = 0;
  std::uint32_t entryCount = 0;
  std::uint64_t longestLine = 0;
};

inline std::uint32_t Get32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
  return value;
}

inline std::uint64_t Get64(const std::uint8_t* at) {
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

// IndexHash of bytes that come in pieces, every piece but the last a multiple of 32 bytes:
// four lanes, each taking every fourth 8 bytes, so that their multiplications overlap.
class IndexHasher {
 public:
  explicit IndexHasher(std::size_t size)
      : lanes_{kSeed ^ size, kSeed + 1, kSeed + 2, kSeed + 3}, size_(size) {}
  void Add(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) Mix(bytes + at);
    if (size > at) {
      std::uint8_t tail[32] = {};
      std::memcpy(tail, bytes + at, size - at);
      Mix(tail);
    }
  }
  std::uint64_t Finish() const {
    std::uint64_t hash = size_;
    for (const std::uint64_t lane : lanes_) {
      hash = (hash ^ lane) * kMultiplier;
      hash ^= hash >> 32;
    }
    return hash;
  }

 private:
  static constexpr std::uint64_t kSeed = 0x9E3779B97F4A7C15ull;
  static constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDull;
  void Mix(const std::uint8_t* block) {
    for (int lane = 0; lane < 4; ++lane) {
      std::uint64_t word = 0;
      std::memcpy(&word, block + 8 * lane, 8);
      std::uint64_t& hash = lanes_[lane];
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 29;
    }
  }
  std::uint64_t lanes_[4];
  std::size_t size_;
};

}  // namespace word_index
}  // namespace text
