#include "search/word_scan.h"

#include <bit>
#include <cstring>
#include <utility>

#include "platform/ascii.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VERADYNE_X86 1
#endif

namespace search {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Sixteen bytes at a time; GCC and Clang give plain vector instructions for these.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Halves16 = std::uint64_t __attribute__((vector_size(16)));

Bytes16 Load16(const char* p) {
  Bytes16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Bytes16 Splat(std::uint8_t byte) {
  Bytes16 v;
  for (int i = 0; i < 16; ++i) v[i] = byte;
  return v;
}

// The high bit of each byte of the comparison `lanes`, as two 64-bit halves.
template <typename Lanes>
Halves16 Halves(Lanes lanes) {
  return reinterpret_cast<Halves16>(lanes) & kHighBits;
}

// The number of bytes of `bits` whose high bit is set (the only bits that may be).
std::uint64_t HighBitCount(std::uint64_t bits) {
  return ((bits >> 7) * 0x0101010101010101) >> 56;
}

// Of an upper-case word's character: the bit that case may change (only a to z are upper-cased,
// so only A to Z have one).
std::uint8_t FoldBit(char c) {
  return c >= 'A' && c <= 'Z' ? 0x20 : 0;
}

bool SameUpper(const char* at, const ShortString<15>& word) {
  for (std::size_t j = 0; j < word.length; ++j) {
    if (platform::UpperChar(at[j]) != word.text[j]) return false;
  }
  return true;
}

// The words of the buckets in `buckets` standing whole at p before limit.
std::uint32_t WordsAt(const WordScan& scan, const char* text, std::size_t p, std::size_t limit,
                      std::uint32_t buckets) {
  std::uint32_t mask = 0;
  for (int w = 0; w < scan.wordCount; ++w) {
    if (((scan.findable >> w) & 1u) == 0 || ((buckets >> (w % 8)) & 1u) == 0) continue;
    const ShortString<15>& word = scan.words[w];
    if (p + word.length <= limit && SameUpper(text + p, word)) mask |= 1u << w;
  }
  return mask;
}

// One word: candidates agree in their first, second and last characters, sixteen places at a
// time (a word of one or two characters compares the same place twice).
std::size_t FindOneWord(const WordScan& scan, int w, const char* text, std::size_t from,
                        std::size_t limit, std::uint32_t& mask) {
  const ShortString<15>& word = scan.words[w];
  const std::size_t lastChar = word.length - 1;
  const std::size_t second = word.length > 2 ? 1 : 0;
  const auto probe = [&word](std::size_t j) {
    const std::uint8_t fold = FoldBit(word.text[j]);
    return std::pair{Splat(fold), Splat(static_cast<std::uint8_t>(word.text[j]) | fold)};
  };
  const auto [firstFold, first] = probe(0);
  const auto [secondFold, secondChar] = probe(second);
  const auto [lastFold, last] = probe(lastChar);
  if (limit < word.length) return limit;
  const std::size_t end = limit - lastChar;  // candidates stand before this
  for (std::size_t i = from; i < end; i += 16) {
    const auto hits = ((Load16(text + i) | firstFold) == first) &
                      ((Load16(text + i + second) | secondFold) == secondChar) &
                      ((Load16(text + i + lastChar) | lastFold) == last);
    const Halves16 halves = Halves(hits);
    if ((halves[0] | halves[1]) == 0) continue;
    for (int h = 0; h < 2; ++h) {
      for (std::uint64_t bits = halves[h]; bits != 0; bits &= bits - 1) {
        const std::size_t at = i + 8 * static_cast<std::size_t>(h) +
                               static_cast<std::size_t>(std::countr_zero(bits)) / 8;
        if (at >= end) return limit;
        if (SameUpper(text + at, word)) {
          mask = 1u << w;
          return at;
        }
      }
    }
  }
  return limit;
}

// Several words, one place at a time through the byte tables.
std::size_t FindManyWordsPlainly(const WordScan& scan, const char* text, std::size_t from,
                                 std::size_t limit, std::uint32_t& mask) {
  if (limit < scan.minLength) return limit;
  const std::size_t end = limit - scan.minLength + 1;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  for (std::size_t i = from; i < end; ++i) {
    std::uint32_t buckets = scan.byteSets[0][bytes[i]];
    for (int j = 1; j < scan.prefixLength && buckets != 0; ++j) {
      buckets &= scan.byteSets[j][bytes[i + static_cast<std::size_t>(j)]];
    }
    if (buckets == 0) continue;
    if (const std::uint32_t found = WordsAt(scan, text, i, limit, buckets); found != 0) {
      mask = found;
      return i;
    }
  }
  return limit;
}

#ifdef VERADYNE_X86
// Several words, 32 places at a time: each place's first K bytes are looked up by their low and
// high halves in the bucket tables, and the buckets left over are checked word by word.
template <std::size_t K>
__attribute__((target("avx2"))) std::size_t FindManyWordsVector(const WordScan& scan,
                                                                const char* text, std::size_t from,
                                                                std::size_t limit,
                                                                std::uint32_t& mask) {
  if (limit < scan.minLength) return limit;
  const std::size_t end = limit - scan.minLength + 1;
  __m256i low[K];
  __m256i high[K];
  for (std::size_t j = 0; j < K; ++j) {
    low[j] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan.lowNibbles[j])));
    high[j] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan.highNibbles[j])));
  }
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t i = from; i < end; i += 32) {
    __m256i buckets = _mm256_set1_epi8(-1);
    for (std::size_t j = 0; j < K; ++j) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + j));
      const __m256i lo = _mm256_shuffle_epi8(low[j], _mm256_and_si256(v, nibble));
      const __m256i hi =
          _mm256_shuffle_epi8(high[j], _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
      buckets = _mm256_and_si256(buckets, _mm256_and_si256(lo, hi));
    }
    auto places =
        static_cast<std::uint32_t>(~_mm256_movemask_epi8(_mm256_cmpeq_epi8(buckets, zero)));
    if (places == 0) continue;
    alignas(32) std::uint8_t lanes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), buckets);
    for (; places != 0; places &= places - 1) {
      const int k = std::countr_zero(places);
      const std::size_t at = i + static_cast<std::size_t>(k);
      if (at >= end) return limit;
      if (const std::uint32_t found = WordsAt(scan, text, at, limit, lanes[k]); found != 0) {
        mask = found;
        return at;
      }
    }
  }
  return limit;
}

// One word, 32 places at a time, as FindOneWord.
__attribute__((target("avx2"))) std::size_t FindOneWordVector(const WordScan& scan, int w,
                                                              const char* text, std::size_t from,
                                                              std::size_t limit,
                                                              std::uint32_t& mask) {
  const ShortString<15>& word = scan.words[w];
  if (limit < word.length) return limit;
  const std::size_t offsets[3] = {0, word.length > 2 ? 1u : 0u, word.length - 1u};
  __m256i folds[3];
  __m256i wanted[3];
  for (int k = 0; k < 3; ++k) {
    const char c = word.text[offsets[k]];
    folds[k] = _mm256_set1_epi8(static_cast<char>(FoldBit(c)));
    wanted[k] = _mm256_set1_epi8(static_cast<char>(c | FoldBit(c)));
  }
  const std::size_t end = limit - offsets[2];  // candidates stand before this
  for (std::size_t i = from; i < end; i += 32) {
    __m256i hits = _mm256_set1_epi8(-1);
    for (int k = 0; k < 3; ++k) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + offsets[k]));
      hits = _mm256_and_si256(hits, _mm256_cmpeq_epi8(_mm256_or_si256(v, folds[k]), wanted[k]));
    }
    for (auto places = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits)); places != 0;
         places &= places - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(places));
      if (at >= end) return limit;
      if (SameUpper(text + at, word)) {
        mask = 1u << w;
        return at;
      }
    }
  }
  return limit;
}

// The line ends of [from, to) 32 places at a time: each place's flag is added into a byte
// lane, and the lanes are summed before any can pass 255.
__attribute__((target("avx2"))) std::uint64_t CountLineEndsVector(const char* text,
                                                                  std::size_t from, std::size_t to,
                                                                  std::size_t& counted) {
  const __m256i lf = _mm256_set1_epi8(text::kLineFeed);
  const __m256i cr = _mm256_set1_epi8(text::kCarriageReturn);
  const __m256i zero = _mm256_setzero_si256();
  constexpr std::size_t kRound = 255 * 32;
  std::uint64_t count = 0;
  std::size_t i = from;
  while (i + 32 <= to) {
    const std::size_t roundEnd = to - i > kRound ? i + kRound : to;
    __m256i lanes = zero;
    for (; i + 32 <= roundEnd; i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 1));
      const __m256i ends = _mm256_or_si256(
          _mm256_cmpeq_epi8(v, lf),
          _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(v, cr)));
      lanes = _mm256_sub_epi8(lanes, ends);
    }
    const __m256i sums = _mm256_sad_epu8(lanes, zero);
    count += static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
  }
  counted = i;
  return count;
}

bool HasVectorLoop() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void PrepareWordScan(WordScan& scan, const ShortString<15>* upperWords, int count, bool vector) {
  std::memset(static_cast<void*>(&scan), 0, sizeof scan);
  scan.wordCount = static_cast<std::uint8_t>(count);
  scan.minLength = 255;
  for (int w = 0; w < count; ++w) {
    scan.words[w] = upperWords[w];
    const std::string_view text = upperWords[w].view();
    // A line holds no line end and nothing after the end of the text.
    if (text.empty() || text.find_first_of("\r\n\x1a") != std::string_view::npos) continue;
    scan.findable = static_cast<std::uint16_t>(scan.findable | 1u << w);
    if (text.size() < scan.minLength) scan.minLength = static_cast<std::uint8_t>(text.size());
  }
  scan.prefixLength = scan.minLength < 3 ? scan.minLength : 3;
  for (int w = 0; w < count; ++w) {
    if (((scan.findable >> w) & 1) == 0) continue;
    const auto bucket = static_cast<std::uint8_t>(1u << (w % 8));
    for (int j = 0; j < scan.prefixLength; ++j) {
      const auto c = static_cast<std::uint8_t>(upperWords[w].text[j]);
      for (const std::uint8_t v :
           {c, static_cast<std::uint8_t>(c | FoldBit(static_cast<char>(c)))}) {
        scan.byteSets[j][v] |= bucket;
        scan.lowNibbles[j][v & 0x0F] |= bucket;
        scan.highNibbles[j][v >> 4] |= bucket;
      }
    }
  }
#ifdef VERADYNE_X86
  scan.vector = vector && HasVectorLoop();
#else
  (void)vector;
#endif
}

std::size_t FindWords(const WordScan& scan, const char* text, std::size_t from, std::size_t limit,
                      std::uint32_t& mask) {
  mask = 0;
  if (scan.findable == 0 || from >= limit) return limit;
  if ((scan.findable & (scan.findable - 1)) == 0) {
    const int w = std::countr_zero(scan.findable);
#ifdef VERADYNE_X86
    if (scan.vector) return FindOneWordVector(scan, w, text, from, limit, mask);
#endif
    return FindOneWord(scan, w, text, from, limit, mask);
  }
#ifdef VERADYNE_X86
  if (scan.vector) {
    switch (scan.prefixLength) {
      case 1:
        return FindManyWordsVector<1>(scan, text, from, limit, mask);
      case 2:
        return FindManyWordsVector<2>(scan, text, from, limit, mask);
      default:
        return FindManyWordsVector<3>(scan, text, from, limit, mask);
    }
  }
#endif
  return FindManyWordsPlainly(scan, text, from, limit, mask);
}

std::size_t FindLineEnd(const char* text, std::size_t from, std::size_t limit) {
  const Bytes16 cr = Splat(text::kCarriageReturn);
  const Bytes16 lf = Splat(text::kLineFeed);
  for (std::size_t i = from; i < limit; i += 16) {
    const Bytes16 v = Load16(text + i);
    const Halves16 halves = Halves((v == cr) | (v == lf));
    const std::uint64_t bits = halves[0] != 0 ? halves[0] : halves[1];
    if (bits == 0) continue;
    const std::size_t at =
        i + (halves[0] != 0 ? 0 : 8) + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
    return at < limit ? at : limit;
  }
  return limit;
}

std::size_t LineStartBefore(const char* text, std::size_t floor, std::size_t before) {
  const Bytes16 cr = Splat(text::kCarriageReturn);
  const Bytes16 lf = Splat(text::kLineFeed);
  std::size_t i = before;
  while (i >= floor + 16) {
    i -= 16;
    const Bytes16 v = Load16(text + i);
    const Halves16 halves = Halves((v == cr) | (v == lf));
    if (halves[1] != 0) return i + 16 - static_cast<std::size_t>(std::countl_zero(halves[1])) / 8;
    if (halves[0] != 0) return i + 8 - static_cast<std::size_t>(std::countl_zero(halves[0])) / 8;
  }
  while (i > floor) {
    --i;
    if (text[i] == text::kCarriageReturn || text[i] == text::kLineFeed) return i + 1;
  }
  return floor;
}

std::uint64_t CountLineEnds(const char* text, std::size_t from, std::size_t to) {
  const Bytes16 cr = Splat(text::kCarriageReturn);
  const Bytes16 lf = Splat(text::kLineFeed);
  std::uint64_t count = 0;
  std::size_t i = from;
#ifdef VERADYNE_X86
  if (HasVectorLoop()) count = CountLineEndsVector(text, from, to, i);
#endif
  for (; i + 16 <= to; i += 16) {
    const Bytes16 v = Load16(text + i);
    const Halves16 ends = Halves((v == lf) | ((v == cr) & ~(Load16(text + i + 1) == lf)));
    count += HighBitCount(ends[0]) + HighBitCount(ends[1]);
  }
  for (; i < to; ++i) {
    if (text[i] == text::kLineFeed ||
        (text[i] == text::kCarriageReturn && text[i + 1] != text::kLineFeed))
      ++count;
  }
  return count;
}

}  // namespace search
