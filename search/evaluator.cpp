/*
 * Decides a criterion by shrinking its token list until one word is left, whose Matched flag is
 * the answer. EvaluateCriterion runs ReduceCriterion on a scratch copy, and ReduceCriterion closes
 * the gaps with DeleteToken. The flags do not affect which entries are reduced, so a malformed
 * criterion is invalid whatever they hold.
 */
#include "search/evaluator.h"

#include <cstring>

#include "memory/blocks.h"

namespace search {

void DeleteToken(TokenList& list, std::uint8_t k) {
  const int n = CountTokens(list);
  if (k > n) return;
  // The last step copies entry n + 1, the terminator, so the list stays ended.
  for (int entry = k; entry <= n; ++entry) list[entry] = list[entry + 1];
}

Answer ReduceCriterion(TokenList& work) {
  std::uint8_t i = 1;
  bool done = false;
  bool invalid = false;
  if (work[1].Kind == kTerminator) return kInvalid;
  while (!done) {
    if (work[2].Kind == kTerminator) {
      done = true;
      break;
    }
    Token& a = work[i];
    const Token& b = work[i + 1];
    const Token& c = work[i + 2];
    // Nothing reduced up to the end of the list. Since i advances only while entry i + 2 is not
    // the terminator, no read goes past it.
    if (c.Kind == kTerminator) {
      done = true;
      invalid = true;
    } else if (a.Kind == kSymbol && b.Kind == kWord && c.Kind == kSymbol) {
      if (a.Code == kOpen && c.Code == kClose) {
        DeleteToken(work, i);
        DeleteToken(work, static_cast<std::uint8_t>(i + 1));
        // With the ++i below the scan restarts at entry 1: in love & (a | b), a | b is reduced
        // first, then the brackets, then the &.
        i = 0;
      }
    } else if (a.Kind == kWord && b.Kind == kSymbol && c.Kind == kWord) {
      if (b.Code == kAnd || b.Code == kOr) {
        const bool left = a.Matched != 0;
        const bool right = c.Matched != 0;
        a.Matched = (b.Code == kAnd ? (left && right) : (left || right)) ? 1 : 0;
        DeleteToken(work, static_cast<std::uint8_t>(i + 1));
        // The right operand has moved into the operator's place, hence the same index again.
        DeleteToken(work, static_cast<std::uint8_t>(i + 1));
        i = 0;
      }
    }
    if (!done) ++i;
  }
  // A lone symbol carries no truth value: it is not a criterion.
  if (invalid || work[1].Kind != kWord) return kInvalid;
  return work[1].Matched != 0 ? kHolds : kFails;
}

Answer EvaluateCriterion(const TokenList& list) {
  memory::MemoryBlock block = memory::kNil;
  memory::AllocBlock(block, sizeof(TokenList));
  TokenList* work = memory::BlockAs<TokenList>(block);
  // Without its working copy the window is taken as not matching.
  if (work == nullptr) return kFails;
  std::memcpy(work, &list, sizeof(TokenList));
  const Answer result = ReduceCriterion(*work);
  memory::FreeBlock(block);
  return result;
}

}  // namespace search
