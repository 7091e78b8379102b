// The criterion evaluator: reduces a copy of the token list from the left, without precedence,
// and answers 'T' (holds), 'F' (does not hold) or 'E' (not a valid criterion).
#pragma once

#include <cstdint>

#include "search/tokenizer.h"

namespace search {

// Works on a copy in a memory block of its own; the caller's list is never changed.
char EvaluateCriterion(const TokenList& list);
// The reduction itself, done in place on `work`.
char ReduceCriterion(TokenList& work);
// Removes entry k; the entries behind it, terminator included, move down one place.
void DeleteToken(TokenList& list, std::uint8_t k);

}  // namespace search
