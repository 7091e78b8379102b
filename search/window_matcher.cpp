#include "search/window_matcher.h"

#include <cstring>
#include <string_view>

#include "search/evaluator.h"
#include "tui/strings.h"

namespace search {
namespace {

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
  ShortString<80> upper;
  tui::UpperCopy(window.Lines[window.LineCount - 1], upper);
  const std::string_view text = upper.view();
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
