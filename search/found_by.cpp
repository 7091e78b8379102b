/*
 * Both factories record the language and the typed text first and attach the matcher last. A
 * criterion that turns out invalid therefore still answers found() with true, while its matcher()
 * is null.
 */
#include "search/found_by.h"

#include "search/evaluator.h"
#include "search/plain_criterion.h"
#include "search/tokenizer.h"

namespace search {

FoundBy FoundBy::Plain(std::string_view criterion, bool accentsFolded) {
  FoundBy by;
  by.language_ = Language::kPlain;
  by.criterion_ = std::string(criterion);
  TokenList tokens;
  if (!TokenizePlainCriterion(criterion, tokens)) return by;
  // The validity check runs on a copy, so PlainAsExtended gets the tokens just as the tokenizer
  // left them.
  TokenList work = tokens;
  if (ReduceCriterion(work) == kInvalid) return by;
  auto matcher = std::make_shared<extended::Criterion>();
  PlainAsExtended(tokens, *matcher, accentsFolded);
  by.matcher_ = std::move(matcher);
  return by;
}

FoundBy FoundBy::Extended(std::string_view criterion, bool exactCase, bool accentsFolded,
                          const extended::FormsOf* forms) {
  FoundBy by;
  by.language_ = Language::kExtended;
  by.criterion_ = std::string(criterion);
  by.exactCase_ = exactCase;
  auto matcher = std::make_shared<extended::Criterion>();
  if (!extended::ParseCriterion(criterion, exactCase, *matcher, accentsFolded, forms).failed()) {
    by.matcher_ = std::move(matcher);
  }
  return by;
}

}  // namespace search
