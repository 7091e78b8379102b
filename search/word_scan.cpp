/*
 * Builds a set of lookup tables from a criterion's words and then uses them to search text for the
 * next place where one stands. PrepareWordScan must fill the WordScan first; FindWords then reads
 * it and picks a loop: three probes for a lone spelling, or a bucket filter on the leading bytes
 * for several. Both are coarse filters that may let a wrong place through but not lose a right
 * one, so SameFolded confirms a candidate before it is reported. WordsWithin rechecks a find
 * against another limit. HeldAmong and the line-end functions work on the text alone, without a
 * WordScan.
 */
#include "search/word_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/letter_fold.h"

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

// memcpy lets p have any alignment. All 16 bytes are read wherever the caller's limit lies, so
// loops that step past their limit lean on the text's padding.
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
  // A comparison gives 0xFF or 0x00 in each byte; keeping one bit of each lets countr_zero(bits) /
  // 8 name a byte. The earliest byte of text is the lowest of its half, which holds on a
  // little-endian machine.
  return reinterpret_cast<Halves16>(lanes) & kHighBits;
}

// The number of bytes of `bits` whose high bit is set (the only bits that may be).
std::uint64_t HighBitCount(std::uint64_t bits) {
  // The shift leaves 0 or 1 in each byte and the multiplication adds all eight into the top byte.
  // The sum is at most 8, so it can't overflow. With bytes 0 and 7 flagged, the shifted value is
  // 0x0100000000000001 and the result is 2.
  return ((bits >> 7) * 0x0101010101010101) >> 56;
}

bool SameFolded(const char* at, const ShortString<15>& spelling, const char* fold) {
  for (std::size_t j = 0; j < spelling.length; ++j) {
    // The cast matters: a plain char from 128 up may be negative and would index before the table.
    // The spelling is already folded, so just the text's side goes through the table.
    if (fold[static_cast<unsigned char>(at[j])] != spelling.text[j]) return false;
  }
  return true;
}

// The words of the spellings of the buckets in `buckets` standing whole at p before limit.
std::uint32_t WordsAt(const WordScan& scan, const char* text, std::size_t p, std::size_t limit,
                      std::uint32_t buckets) {
  std::uint32_t mask = 0;
  for (int s = 0; s < scan.spellingCount; ++s) {
    // Spellings 1, 9, 17 and 25 share bucket 1, so a set bit says that one of them may stand here,
    // not which. That is why each is compared in full below.
    if (((buckets >> (s % 8)) & 1u) == 0) continue;
    const ShortString<15>& spelling = scan.spellings[s];
    // The length test comes first so that a word running past limit is neither compared nor
    // reported. Two spellings of one word set the same bit of the mask.
    if (p + spelling.length <= limit && SameFolded(text + p, spelling, scan.folds[s])) {
      mask |= 1u << scan.owners[s];
    }
  }
  return mask;
}

// One spelling: candidates agree at its three probes, sixteen places at a time.
std::size_t FindOneWord(const WordScan& scan, const char* text, std::size_t from, std::size_t limit,
                        std::uint32_t& mask) {
  const ShortString<15>& word = scan.spellings[0];
  const auto probe = [&scan](int k) {
    return std::pair{Splat(scan.probeMask[k]), Splat(scan.probeWanted[k])};
  };
  const auto [firstFold, first] = probe(0);
  const auto [secondFold, secondChar] = probe(1);
  const auto [lastFold, last] = probe(2);
  // A probe stands inside the word: 0 to 14.
  const auto probeAt = [&scan](int k) {
    return static_cast<std::size_t>(static_cast<std::uint8_t>(scan.probeAt[k]));
  };
  const std::size_t at0 = probeAt(0);
  const std::size_t at1 = probeAt(1);
  const std::size_t at2 = probeAt(2);
  // Without this the unsigned subtraction below would wrap for a text shorter than the word, and
  // the loop would run far past it.
  if (limit < word.length) return limit;
  // With limit 100 and a word of 5, end is 96: the last candidate, 95, covers 95 to 99.
  const std::size_t end = limit - (word.length - 1u);  // candidates stand before this
  for (std::size_t i = from; i < end; i += 16) {
    // Or-ing in the mask makes both forms of a letter equal: for 0x41 and 0x61 the mask is 0x20
    // and both become 0x61. Each load is shifted by its probe's place in the word, so byte n of
    // all three results speaks of a word starting at i + n.
    const auto hits = ((Load16(text + i + at0) | firstFold) == first) &
                      ((Load16(text + i + at1) | secondFold) == secondChar) &
                      ((Load16(text + i + at2) | lastFold) == last);
    const Halves16 halves = Halves(hits);
    if ((halves[0] | halves[1]) == 0) continue;
    for (int h = 0; h < 2; ++h) {
      // Clearing the lowest set bit moves to the next candidate, so they come in rising order. A
      // hit in byte 3 of the second half is bit 31, and 31 / 8 = 3 gives i + 11.
      for (std::uint64_t bits = halves[h]; bits != 0; bits &= bits - 1) {
        const std::size_t at = i + 8 * static_cast<std::size_t>(h) +
                               static_cast<std::size_t>(std::countr_zero(bits)) / 8;
        // The last block may reach past end. As candidates rise, the first one there means that no
        // valid one is left.
        if (at >= end) return limit;
        if (SameFolded(text + at, word, scan.folds[0])) {
          mask = 1u << scan.owners[0];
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
  // The shortest spelling sets the end, so places near limit may be too late for longer ones;
  // WordsAt tests each length by itself.
  const std::size_t end = limit - scan.minLength + 1;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
  for (std::size_t i = from; i < end; ++i) {
    // A bucket survives when each of its leading bytes is possible for some spelling in it, not
    // necessarily the same one. With AB and CD in one bucket, AD passes here and WordsAt turns it
    // down. The bytes read lie before limit, since prefixLength is at most minLength.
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
  __m256i beyond[K];
  for (std::size_t j = 0; j < K; ++j) {
    // The byte shuffle looks up within each 128-bit half separately, so both halves need their own
    // copy of the 16-entry table.
    low[j] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan.lowNibbles[j])));
    high[j] = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan.highNibbles[j])));
    beyond[j] = _mm256_set1_epi8(static_cast<char>(scan.beyondAscii[j]));
  }
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t i = from; i < end; i += 32) {
    __m256i buckets = _mm256_set1_epi8(-1);
    for (std::size_t j = 0; j < K; ++j) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + j));
      const __m256i lo = _mm256_shuffle_epi8(low[j], _mm256_and_si256(v, nibble));
      // There is no shift by single bytes, so the 16-bit shift drags in bits of the neighbouring
      // byte; the mask removes them. Taking halves apart also admits mixtures: a bucket with 0x41
      // and 0x52 lets 0x42 and 0x51 through as well.
      const __m256i hi =
          _mm256_shuffle_epi8(high[j], _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
      // Seen as signed, bytes from 128 up are below zero. PrepareWordScan enters no such byte in
      // the nibble tables, so their high-half entries are empty and this term alone decides for
      // them.
      const __m256i fromHighBytes = _mm256_and_si256(_mm256_cmpgt_epi8(zero, v), beyond[j]);
      buckets = _mm256_and_si256(buckets, _mm256_or_si256(_mm256_and_si256(lo, hi), fromHighBytes));
    }
    // The comparison marks places with no bucket left; inverting it leaves a bit for each place
    // still in play.
    auto places =
        static_cast<std::uint32_t>(~_mm256_movemask_epi8(_mm256_cmpeq_epi8(buckets, zero)));
    if (places == 0) continue;
    alignas(32) std::uint8_t lanes[32];
    // Stored so that WordsAt can be given the surviving buckets of each place rather than all
    // eight.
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

// One spelling, 32 places at a time, as FindOneWord.
__attribute__((target("avx2"))) std::size_t FindOneWordVector(const WordScan& scan,
                                                              const char* text, std::size_t from,
                                                              std::size_t limit,
                                                              std::uint32_t& mask) {
  const ShortString<15>& word = scan.spellings[0];
  if (limit < word.length) return limit;
  __m256i folds[3];
  __m256i wanted[3];
  for (int k = 0; k < 3; ++k) {
    // With one form in the text the mask is 0 and the test is plain equality. Probes may repeat a
    // place when fewer than three are usable, which costs time but changes no result.
    folds[k] = _mm256_set1_epi8(static_cast<char>(scan.probeMask[k]));
    wanted[k] = _mm256_set1_epi8(static_cast<char>(scan.probeWanted[k]));
  }
  const std::size_t end = limit - (word.length - 1u);  // candidates stand before this
  for (std::size_t i = from; i < end; i += 32) {
    __m256i hits = _mm256_set1_epi8(-1);
    for (int k = 0; k < 3; ++k) {
      const __m256i v = _mm256_loadu_si256(
          reinterpret_cast<const __m256i*>(text + i + static_cast<std::size_t>(scan.probeAt[k])));
      hits = _mm256_and_si256(hits, _mm256_cmpeq_epi8(_mm256_or_si256(v, folds[k]), wanted[k]));
    }
    for (auto places = static_cast<std::uint32_t>(_mm256_movemask_epi8(hits)); places != 0;
         places &= places - 1) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(places));
      // The 32 bytes loaded may run beyond the last valid start. Bits are taken from the lowest
      // up, so nothing after this one can count either.
      if (at >= end) return limit;
      if (SameFolded(text + at, word, scan.folds[0])) {
        mask = 1u << scan.owners[0];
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
  // A lane gains at most 1 per step, so 255 steps, or 8160 bytes, bring it to 255 at most. One
  // step more could wrap it to 0 and lose 256 line ends.
  constexpr std::size_t kRound = 255 * 32;
  std::uint64_t count = 0;
  std::size_t i = from;
  while (i + 32 <= to) {
    const std::size_t roundEnd = to - i > kRound ? i + kRound : to;
    __m256i lanes = zero;
    for (; i + 32 <= roundEnd; i += 32) {
      const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
      // The same places moved on by one byte, to see whether a CR is followed by LF. The last load
      // reads text[to] when the range ends on a whole block.
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 1));
      const __m256i ends = _mm256_or_si256(
          _mm256_cmpeq_epi8(v, lf),
          _mm256_andnot_si256(_mm256_cmpeq_epi8(next, lf), _mm256_cmpeq_epi8(v, cr)));
      // A match is 0xFF, which is -1, so subtracting it adds 1 to the lane.
      lanes = _mm256_sub_epi8(lanes, ends);
    }
    // Against zero, this sums each group of eight lanes into a 64-bit number, giving the four
    // partial sums added below.
    const __m256i sums = _mm256_sad_epu8(lanes, zero);
    count += static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 0)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 1)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 2)) +
             static_cast<std::uint64_t>(_mm256_extract_epi64(sums, 3));
  }
  // Fewer than 32 bytes remain from here to the end of the range; CountLineEnds carries on from
  // this place.
  counted = i;
  return count;
}

bool HasVectorLoop() {
  // The processor is asked once and the answer kept. Running the AVX2 functions where it is
  // lacking would stop the program with an illegal instruction.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

namespace {

// Adds the word's spellings from place `from` on: as it is, and with the ligature for each
// "AE" when its accents are folded. False when there is no room for one.
bool AddSpellings(WordScan& scan, int w, const ShortString<15>& spelling, std::size_t from) {
  if (scan.spellingCount == kMaxSpellings) return false;
  const int s = scan.spellingCount++;
  const bool accents = ((scan.accentsFolded >> w) & 1) != 0;
  scan.spellings[s] = spelling;
  scan.owners[s] = static_cast<std::uint8_t>(w);
  scan.folds[s] = base::FoldTable({true, accents});
  scan.foldsAccents[s] = accents;
  if (!accents) return true;
  const std::string_view text = spelling.view();
  // Each replacement recurses from just after the ligature, so no combination comes twice. AEAE
  // gives four spellings: unchanged, first pair joined, both joined, second pair joined. Each
  // joined pair makes the spelling one character shorter.
  for (std::size_t at = text.find("AE", from); at != std::string_view::npos;
       at = text.find("AE", at + 1)) {
    std::string joined(text);
    joined.replace(at, 2, 1, static_cast<char>(base::CaseFold(static_cast<char>(145))));
    scan.ligatures = true;
    if (!AddSpellings(scan, w, ShortString<15>(joined), at + 1)) return false;
  }
  return true;
}

// The probe for the character c at place `at` under the fold: true when the text's characters
// that fold to it are one, or two differing in one bit.
bool Probe(WordScan& scan, int k, int at, char c, bool accents) {
  const base::FoldForms& forms = base::FormsOf({true, accents}, c);
  if (forms.count == 0 || forms.count > 2) return false;
  const int differ = forms.count == 2 ? forms.bytes[0] ^ forms.bytes[1] : 0;
  // A number with more than one bit set stays nonzero here. 0x41 and 0x61 differ by 0x20 and pass;
  // a difference of 0x24 leaves 0x20 and is refused, because one or-mask would then accept other
  // bytes too.
  if ((differ & (differ - 1)) != 0) return false;
  scan.probeAt[k] = static_cast<std::int8_t>(at);
  scan.probeMask[k] = static_cast<std::uint8_t>(differ);
  scan.probeWanted[k] = static_cast<std::uint8_t>(forms.bytes[0] | differ);
  return true;
}

// The probes of a single spelling: its first, second and last places where they can be, else
// others that can; -1 in probeAt[0] when none can.
void ChooseProbes(WordScan& scan) {
  // After the memset in PrepareWordScan a 0 here would read as a valid probe, so the absence has
  // to be written. FindWords chooses its loop by this sign.
  scan.probeAt[0] = -1;
  if (scan.spellingCount != 1) return;
  const ShortString<15>& word = scan.spellings[0];
  const bool accents = scan.foldsAccents[0];
  int usable[15];
  int count = 0;
  for (int j = 0; j < static_cast<int>(word.length); ++j) {
    // Called here as a test; what it leaves in slot 0 is overwritten by the final loop.
    if (Probe(scan, 0, j, word.text[j], accents)) usable[count++] = j;
  }
  if (count == 0) {
    scan.probeAt[0] = -1;
    return;
  }
  // Five usable places 0 to 4 give 0, 1 and 4; two give 0, 0 and 1; a single one is used three
  // times.
  const int chosen[3] = {usable[0], usable[count > 2 ? 1 : 0], usable[count - 1]};
  for (int k = 0; k < 3; ++k) Probe(scan, k, chosen[k], word.text[chosen[k]], accents);
}

}  // namespace

void PrepareWordScan(WordScan& scan, const ShortString<15>* upperWords, int count, bool vector,
                     std::uint16_t accentsFolded) {
  // The filter tables below are built by or-ing bits in, so they must start empty, also when a
  // scan is prepared again.
  std::memset(static_cast<void*>(&scan), 0, sizeof scan);
  scan.wordCount = static_cast<std::uint8_t>(count);
  scan.accentsFolded = accentsFolded;
  // Larger than any spelling's length, so the first one replaces it. It stays 255 when there are
  // no spellings, and FindWords returns before using it.
  scan.minLength = 255;
  for (int w = 0; w < count; ++w) {
    // Stored even when the word is skipped below, so that bit w keeps meaning word w throughout.
    scan.words[w] = upperWords[w];
    const std::string_view text = upperWords[w].view();
    // A line holds no line end and nothing after the end of the text.
    if (text.empty() || text.find_first_of("\r\n\x1a") != std::string_view::npos) continue;
    const base::LetterFold letters{true, ((accentsFolded >> w) & 1) != 0};
    ShortString<15> folded;
    folded.length = static_cast<std::uint8_t>(text.size());
    base::FoldWord(text, letters, folded.text);
    if (!AddSpellings(scan, w, folded, 0)) break;
    scan.findable = static_cast<std::uint16_t>(scan.findable | 1u << w);
  }
  // Taken over the spellings and not the words, since one with a ligature is shorter than its
  // word.
  for (int s = 0; s < scan.spellingCount; ++s) {
    if (scan.spellings[s].length < scan.minLength) scan.minLength = scan.spellings[s].length;
  }
  scan.prefixLength = scan.minLength < 3 ? scan.minLength : 3;
  for (int s = 0; s < scan.spellingCount; ++s) {
    const auto bucket = static_cast<std::uint8_t>(1u << (s % 8));
    for (int j = 0; j < scan.prefixLength; ++j) {
      const base::FoldForms& forms =
          base::FormsOf({true, scan.foldsAccents[s]}, scan.spellings[s].text[j]);
      // Every byte of the text that folds to this character is entered, so the filter can look at
      // raw text without folding it. For spelling 9 the bucket is bit 1, and the form 0x41 sets it
      // in lowNibbles[j][1] and highNibbles[j][4].
      for (int f = 0; f < forms.count; ++f) {
        const unsigned char v = forms.bytes[f];
        scan.byteSets[j][v] |= bucket;
        if (v >= 0x80) {
          scan.beyondAscii[j] |= bucket;
        } else {
          scan.lowNibbles[j][v & 0x0F] |= bucket;
          scan.highNibbles[j][v >> 4] |= bucket;
        }
      }
    }
  }
  ChooseProbes(scan);
#ifdef VERADYNE_X86
  scan.vector = vector && HasVectorLoop();
#else
  (void)vector;
#endif
}

std::size_t FindWords(const WordScan& scan, const char* text, std::size_t from, std::size_t limit,
                      std::uint32_t& mask) {
  // Cleared first, so that a return of limit leaves no words in it.
  mask = 0;
  if (scan.spellingCount == 0 || from >= limit) return limit;
  if (scan.probeAt[0] >= 0) {
#ifdef VERADYNE_X86
    if (scan.vector) return FindOneWordVector(scan, text, from, limit, mask);
#endif
    return FindOneWord(scan, text, from, limit, mask);
  }
#ifdef VERADYNE_X86
  if (scan.vector) {
    // The number of places is a template argument, so each version has a fixed inner loop. Empty
    // words are never added, so prefixLength is at least 1 here and the default case is 3.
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

std::uint32_t WordsWithin(const WordScan& scan, const char* text, std::size_t p, std::size_t limit,
                          std::uint32_t found) {
  // A found word may stand in a spelling shorter than itself, so its own length can't decide.
  // CAESAR with the ligature takes 5 places and fits before p + 5, where 6 letters would not.
  // Without ligatures the word is already known to stand at p, and its length is enough.
  if (scan.ligatures) return WordsAt(scan, text, p, limit, 0xFF) & found;
  std::uint32_t words = 0;
  for (int w = 0; w < scan.wordCount; ++w) {
    if (((found >> w) & 1u) != 0 && p + scan.words[w].length <= limit) words |= 1u << w;
  }
  return words;
}

std::unordered_set<std::string> HeldAmong(const char* text, std::size_t size,
                                          const std::unordered_set<std::string>& wanted) {
  // Views into the strings of wanted, which outlives them, so a run of text can be looked up
  // without building a string.
  const std::unordered_set<std::string_view> looked(wanted.begin(), wanted.end());
  std::unordered_set<std::string> held;
  const auto isLetter = [](unsigned char u) {
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 128 && u <= 154) ||
           (u >= 160 && u <= 165);
  };
  std::string folded;
  for (std::size_t i = 0; i < size;) {
    if (!isLetter(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool upper = true;
    while (end < size && isLetter(static_cast<unsigned char>(text[end]))) {
      // Stays true while folding would change nothing, so a run already in upper case is looked up
      // straight from the text with no copy.
      upper = upper && base::CaseFold(text[end]) == text[end];
      ++end;
    }
    std::string_view word(text + i, end - i);
    if (!upper) {
      // The assignment sizes the buffer before FoldWord writes into it. The view then points at
      // this buffer, which is reused by the next run; held takes its own copy.
      folded.assign(word);
      base::FoldWord(word, {}, folded.data());
      word = folded;
    }
    // The whole run is looked up, so CATS does not count as holding CAT.
    if (looked.count(word) != 0) held.emplace(word);
    i = end;
  }
  return held;
}

std::size_t FindLineEnd(const char* text, std::size_t from, std::size_t limit) {
  const Bytes16 cr = Splat(text::kCarriageReturn);
  const Bytes16 lf = Splat(text::kLineFeed);
  for (std::size_t i = from; i < limit; i += 16) {
    const Bytes16 v = Load16(text + i);
    const Halves16 halves = Halves((v == cr) | (v == lf));
    // The first half holds the earlier places, so the second matters just when the first has no
    // hit. A hit at bit 23 of the second gives i + 8 + 2.
    const std::uint64_t bits = halves[0] != 0 ? halves[0] : halves[1];
    if (bits == 0) continue;
    const std::size_t at =
        i + (halves[0] != 0 ? 0 : 8) + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
    // This is the first hit of the block, so if it lies in the excess read past limit, none stands
    // before limit.
    return at < limit ? at : limit;
  }
  return limit;
}

std::size_t LineStartBefore(const char* text, std::size_t floor, std::size_t before) {
  const Bytes16 cr = Splat(text::kCarriageReturn);
  const Bytes16 lf = Splat(text::kLineFeed);
  std::size_t i = before;
  // Blocks are taken only while they fit wholly above floor, so going backwards reads nothing
  // before it. The loop after this one handles the fewer than 16 bytes left.
  while (i >= floor + 16) {
    i -= 16;
    const Bytes16 v = Load16(text + i);
    const Halves16 halves = Halves((v == cr) | (v == lf));
    // The later half is tried first, as the nearest line end before the start is wanted. A hit in
    // its byte 5 is bit 47, with 16 zero bits above it, so the result is i + 16 - 2 = i + 14, one
    // past the hit at i + 13.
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
  // Moves i past what was counted, so the loops below take up the rest and no place is counted
  // twice.
  if (HasVectorLoop()) count = CountLineEndsVector(text, from, to, i);
#endif
  for (; i + 16 <= to; i += 16) {
    const Bytes16 v = Load16(text + i);
    const Halves16 ends = Halves((v == lf) | ((v == cr) & ~(Load16(text + i + 1) == lf)));
    count += HighBitCount(ends[0]) + HighBitCount(ends[1]);
  }
  // A CR at to - 1 followed by LF at to is left out here; a count starting at to picks up that LF.
  // Counts of adjoining ranges therefore add up to the count of the whole.
  for (; i < to; ++i) {
    if (text[i] == text::kLineFeed ||
        (text[i] == text::kCarriageReturn && text[i + 1] != text::kLineFeed))
      ++count;
  }
  return count;
}

}  // namespace search
