#include "search/window_matcher.h"

#include <cstring>
#include <string_view>

#include "search/evaluator.h"
#include "tui/strings.h"

namespace search {
namespace {

// The upper-case copy of a line, eight bytes at a time: a to z become A to Z, every other
// byte (code page 437 letters included) stays as it is.
void UpperInto(const char* in, std::size_t n, char* out) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, in + i, 8);
    const std::uint64_t low7 = x & (kOnes * 0x7F);
    const std::uint64_t atLeastA = low7 + kOnes * (0x80 - 'a');
    const std::uint64_t beyondZ = low7 + kOnes * (0x80 - 'z' - 1);
    const std::uint64_t lower = atLeastA & ~beyondZ & ~x & (kOnes * 0x80);
    x ^= lower >> 2;
    std::memcpy(out + i, &x, 8);
  }
  for (; i < n; ++i) out[i] = tui::UpperChar(in[i]);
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
}

void NoteNewestLine(WindowMatcher& matcher, const VerseWindow& window) {
  const ShortString<80>& line = window.Lines[window.LineCount - 1];
  char upper[80];
  UpperInto(line.text, line.length, upper);
  const std::string_view text(upper, line.length);
  std::uint32_t mask = 0;
  for (int w = 0; w < matcher.wordCount; ++w) {
    if (text.find(matcher.upperWords[w].view()) != std::string_view::npos) mask |= 1u << w;
  }
  matcher.lineMask[matcher.linesAdded % kMaskRing] = mask;
  ++matcher.linesAdded;
}

bool WindowMatches(WindowMatcher& matcher, const VerseWindow& window) {
  std::uint32_t seen = 0;
  for (std::uint32_t k = matcher.linesAdded - window.LineCount; k < matcher.linesAdded; ++k) {
    seen |= matcher.lineMask[k % kMaskRing];
  }
  std::uint8_t& known = matcher.answer[seen];
  if (known == 0) known = Evaluate(matcher, seen) == 'T' ? 2 : 1;
  return known == 2;
}

}  // namespace search
