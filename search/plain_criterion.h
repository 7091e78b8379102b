// The plain criterion as a special case of the extended one, so that one matcher finds and
// marks for both languages: every word is a term found anywhere, in a line's first 80
// characters whole (a verse start's mark and reference too), without regard to case; & and |
// join them from the left and parentheses group them, as the evaluator reduces them.
#pragma once

#include "search/extended_criterion.h"
#include "search/tokenizer.h"

namespace search {

// Pre: tokens form a valid criterion (EvaluateCriterion does not answer 'E'). The criterion's
// text is its words (at most 15 of 15 characters) with a blank between them. With accents
// folded, a word typed without accents finds its accented forms.
void PlainAsExtended(const TokenList& tokens, extended::Criterion& criterion,
                     bool accentsFolded = false);

// Whether the words seen in a window decide the criterion alone (the scan's words are its terms
// whole, found as the scan finds them, and no ! asks for their absence): a plain criterion's.
bool WordsDecide(const extended::Criterion& criterion);

}  // namespace search
