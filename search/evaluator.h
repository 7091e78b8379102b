// The criterion evaluator: reduces a copy of the token list from the left, without precedence,
// and answers whether the criterion holds for the words marked as matched.
#pragma once

#include <cstdint>

#include "search/tokenizer.h"

namespace search {

// The evaluator's answer, a letter that prints as itself in tests and traces: T the criterion
// holds, F it fails, E it is not a valid criterion.
enum Answer : char { kHolds = 'T', kFails = 'F', kInvalid = 'E' };

// Works on a copy in a memory block of its own; the caller's list is never changed.
Answer EvaluateCriterion(const TokenList& list);
// The reduction itself, done in place on `work`.
Answer ReduceCriterion(TokenList& work);
// Removes entry k; the entries behind it, terminator included, move down one place.
void DeleteToken(TokenList& list, std::uint8_t k);

}  // namespace search
