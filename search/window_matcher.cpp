#include "search/window_matcher.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "search/evaluator.h"
#include "tui/strings.h"

namespace search {
namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

// Upper-cases text in place, eight bytes at a time: a to z become A to Z, every other byte
// (code page 437 letters included) stays as it is. Pre: text is readable and writable up to
// the next multiple of eight past n.
void UpperInPlace(char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text + i, 8);
    const std::uint64_t low7 = x & kLowBits;
    const std::uint64_t atLeastA = low7 + kEveryByte * (0x80 - 'a');
    const std::uint64_t beyondZ = low7 + kEveryByte * (0x80 - 'z' - 1);
    const std::uint64_t lower = atLeastA & ~beyondZ & ~x & kHighBits;
    x ^= lower >> 2;
    std::memcpy(text + i, &x, 8);
  }
}

// The high bit of every byte of v that is zero, and no other bit.
std::uint64_t ZeroBytes(std::uint64_t v) {
  return ~(((v & kLowBits) + kLowBits) | v) & kHighBits;
}

std::uint64_t Load(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Whether word occurs in text[0, n). The first two characters are looked for eight places at
// a time; text must be readable 9 bytes past n.
bool Occurs(const char* text, std::size_t n, const ShortString<15>& word) {
  const std::size_t length = word.length;
  if (length > n) return false;
  const std::size_t last = n - length;
  if (length == 1) return std::memchr(text, word.text[0], n) != nullptr;
  const std::uint64_t first = kEveryByte * static_cast<std::uint8_t>(word.text[0]);
  const std::uint64_t second = kEveryByte * static_cast<std::uint8_t>(word.text[1]);
  for (std::size_t i = 0; i <= last; i += 8) {
    std::uint64_t candidates =
        ZeroBytes(Load(text + i) ^ first) & ZeroBytes(Load(text + i + 1) ^ second);
    while (candidates != 0) {
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
      if (at > last) return false;
      if (std::memcmp(text + at + 2, word.text + 2, length - 2) == 0) return true;
      candidates &= candidates - 1;
    }
  }
  return false;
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

}  // namespace

void PrepareMatcher(WindowMatcher& matcher, const TokenList& tokens) {
  std::memcpy(&matcher.pattern, &tokens, sizeof(TokenList));
  matcher.wordCount = 0;
  for (int i = 1; tokens[i].Kind != kTerminator && matcher.wordCount < kMaxWords; ++i) {
    if (tokens[i].Kind == kWord) {
      tui::UpperCopy(tokens[i].Text, matcher.upperWords[matcher.wordCount++]);
    }
  }
  std::memset(matcher.answer, 0, std::size_t{1} << matcher.wordCount);
  matcher.linesAdded = 0;
  matcher.lastMatched = false;
}

void NoteNewestLine(WindowMatcher& matcher, const VerseWindow& window) {
  const ShortString<80>& line = window.Lines[window.LineCount - 1];
  // The line with zeros behind it, so that the last eight-byte steps read no further.
  char upper[80 + 16];
  std::memcpy(upper, line.text, sizeof line.text);  // a whole-record copy is the quicker one
  std::memset(upper + line.length, 0, 16);
  UpperInPlace(upper, line.length);
  std::uint32_t mask = 0;
  for (int w = 0; w < matcher.wordCount; ++w) {
    if (Occurs(upper, line.length, matcher.upperWords[w])) mask |= 1u << w;
  }
  matcher.lineMask[matcher.linesAdded % kMaskRing] = mask;
  ++matcher.linesAdded;
}

bool WindowMatches(WindowMatcher& matcher, const VerseWindow& window) {
  // Since the previous step lines have only left the window, apart from the newest one; with
  // no word in that line, a window that did not hold the criterion does not hold it now, and
  // a window of that line alone holds no word at all.
  const std::uint32_t newest = matcher.lineMask[(matcher.linesAdded - 1) % kMaskRing];
  if (newest == 0 && (window.LineCount == 1 || !matcher.lastMatched)) {
    matcher.lastMatched = false;
    return false;
  }
  std::uint32_t seen = 0;
  for (std::uint32_t k = matcher.linesAdded - window.LineCount; k < matcher.linesAdded; ++k) {
    seen |= matcher.lineMask[k % kMaskRing];
  }
  std::uint8_t& known = matcher.answer[seen];
  if (known == 0) known = Evaluate(matcher, seen) == 'T' ? 2 : 1;
  matcher.lastMatched = known == 2;
  return matcher.lastMatched;
}

}  // namespace search
