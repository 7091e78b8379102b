#include "search/window_matcher.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "base/text.h"
#include "search/evaluator.h"

namespace search {
namespace {

constexpr std::size_t kStoredLength = 80;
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

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Of an upper-case word's character: the bit that case may change (only a to z are upper-cased,
// so only A to Z have one), and the character with that bit set.
std::uint8_t FoldBit(char c) {
  return c >= 'A' && c <= 'Z' ? 0x20 : 0;
}

// Whether the text at `at` is the upper-case word, once upper-cased; the first and last
// characters are known to agree.
bool SameUpper(const char* at, const ShortString<15>& word) {
  for (std::size_t j = 1; j + 1 < word.length; ++j) {
    if (Upper(at[j]) != word.text[j]) return false;
  }
  return true;
}

// The first place at or after `from` where the upper-case word stands in the upper-cased
// text, or text.size(). Candidates agree in their first and last characters, sixteen places
// at a time.
std::size_t FindWord(std::string_view text, std::size_t from, const ShortString<15>& word) {
  const std::size_t length = word.length;
  if (length == 0 || length > text.size()) return text.size();
  const std::size_t lastChar = length - 1;
  const std::uint8_t foldFirst = FoldBit(word.text[0]);
  const std::uint8_t foldLast = FoldBit(word.text[lastChar]);
  const Bytes16 firstFold = Splat(foldFirst);
  const Bytes16 lastFold = Splat(foldLast);
  const Bytes16 first = Splat(static_cast<std::uint8_t>(word.text[0]) | foldFirst);
  const Bytes16 last = Splat(static_cast<std::uint8_t>(word.text[lastChar]) | foldLast);
  const char* base = text.data();
  std::size_t i = from;
  for (; i + lastChar + 16 <= text.size(); i += 16) {
    const auto hits = ((Load16(base + i) | firstFold) == first) &
                      ((Load16(base + i + lastChar) | lastFold) == last);
    // Taken apart in registers: through memory, the halves would wait for the whole store.
    const Halves16 halves = reinterpret_cast<Halves16>(hits);
    if ((halves[0] | halves[1]) == 0) continue;
    for (int h = 0; h < 2; ++h) {
      for (std::uint64_t bits = halves[h] & kHighBits; bits != 0; bits &= bits - 1) {
        const std::size_t at = i + 8 * h + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
        if (SameUpper(base + at, word)) return at;
      }
    }
  }
  for (; i + length <= text.size(); ++i) {
    if ((static_cast<std::uint8_t>(base[i]) | foldFirst) == first[0] &&
        (static_cast<std::uint8_t>(base[i + lastChar]) | foldLast) == last[0] &&
        SameUpper(base + i, word)) {
      return i;
    }
  }
  return text.size();
}

char Evaluate(const WindowMatcher& matcher, std::uint32_t seen) {
  TokenList work;
  std::memcpy(&work, &matcher.pattern, sizeof(TokenList));
  int w = 0;
  for (int i = 1; work[i].Kind != kTerminator; ++i) {
    if (work[i].Kind == kWord) work[i].Matched = ((seen >> w++) & 1u) != 0 ? 1 : 0;
  }
  return ReduceCriterion(work);
}

const HeldLine& LineOfWindow(const WindowMatcher& matcher, int j) {
  return matcher.lines[(matcher.linesAdded - matcher.lineCount + j) % kLineRing];
}

bool StartsVerse(std::string_view line) {
  return !line.empty() && line[0] == VerseMark;
}

}  // namespace

void PrepareMatcher(WindowMatcher& matcher, const TokenList& tokens, std::string_view text) {
  std::memcpy(&matcher.pattern, &tokens, sizeof(TokenList));
  matcher.text = text;
  matcher.wordCount = 0;
  for (int i = 1; tokens[i].Kind != kTerminator && matcher.wordCount < kMaxWords; ++i) {
    if (tokens[i].Kind == kWord) {
      ShortString<15>& word = matcher.upperWords[matcher.wordCount];
      base::UpperCopy(tokens[i].Text, word);
      matcher.nextAt[matcher.wordCount++] = FindWord(text, 0, word);
    }
  }
  std::memset(matcher.answer, 0, std::size_t{1} << matcher.wordCount);
  matcher.linesAdded = 0;
  EmptyHeldLines(matcher);
}

bool TakeBookLine(platform::File& file, const WindowMatcher& matcher, std::uint32_t& linesRead,
                  std::string_view& line) {
  do {
    // A read error ends the book as its end would.
    if (platform::TakeTextLine(file, line) != platform::kOk) return false;
    ++linesRead;
  } while (!StartsVerse(line) && matcher.lineCount == 0 && !platform::AtEndOfText(file));
  return matcher.lineCount > 0 || StartsVerse(line);
}

void HoldLine(WindowMatcher& matcher, std::string_view line, std::uint8_t n) {
  HeldLine& held = matcher.lines[matcher.linesAdded % kLineRing];
  held.text = line.data();
  held.length = static_cast<std::uint8_t>(std::min(line.size(), kStoredLength));
  held.verseStart = StartsVerse(line);
  // The first place of each word from this line on tells whether it lies in the stored part.
  const std::size_t start = static_cast<std::size_t>(line.data() - matcher.text.data());
  std::uint32_t mask = 0;
  for (int w = 0; w < matcher.wordCount && held.length > 0; ++w) {
    std::size_t& next = matcher.nextAt[w];
    if (next < start) next = FindWord(matcher.text, start, matcher.upperWords[w]);
    if (next + matcher.upperWords[w].length <= start + held.length) mask |= 1u << w;
  }
  held.mask = mask;
  ++matcher.linesAdded;

  // AddLine's steps: a 41st line pushes out line 1, a verse too many the oldest verse.
  if (++matcher.lineCount == kWindowLines + 1) {
    --matcher.lineCount;
    if (LineOfWindow(matcher, 0).verseStart) --matcher.heldVerses;
  }
  if (held.verseStart) ++matcher.heldVerses;
  if (matcher.heldVerses == n + 1) {
    int count = 1;
    while (count < matcher.lineCount - 1 && !LineOfWindow(matcher, count).verseStart) ++count;
    matcher.lineCount = static_cast<std::uint8_t>(matcher.lineCount - count);
    --matcher.heldVerses;
  }
}

bool WindowMatches(WindowMatcher& matcher) {
  // Since the previous step lines have only left the window, apart from the newest one; with
  // no word in that line, a window that did not hold the criterion does not hold it now, and
  // a window of that line alone holds no word at all.
  const std::uint32_t newest = matcher.lines[(matcher.linesAdded - 1) % kLineRing].mask;
  if (newest == 0 && (matcher.lineCount == 1 || !matcher.lastMatched)) {
    matcher.lastMatched = false;
    return false;
  }
  std::uint32_t seen = 0;
  for (int j = 0; j < matcher.lineCount; ++j) seen |= LineOfWindow(matcher, j).mask;
  std::uint8_t& known = matcher.answer[seen];
  if (known == 0) known = Evaluate(matcher, seen) == 'T' ? 2 : 1;
  matcher.lastMatched = known == 2;
  return matcher.lastMatched;
}

void CopyWindow(const WindowMatcher& matcher, VerseWindow& window) {
  window.LineCount = matcher.lineCount;
  window.HeldVerses = matcher.heldVerses;
  for (int j = 0; j < matcher.lineCount; ++j) {
    const HeldLine& line = LineOfWindow(matcher, j);
    window.Lines[j].Assign(std::string_view(line.text, line.length));
  }
}

void EmptyHeldLines(WindowMatcher& matcher) {
  matcher.lineCount = 0;
  matcher.heldVerses = 0;
  matcher.lastMatched = false;
}

}  // namespace search
