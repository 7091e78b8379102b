// The extended criterion window: the criterion edited in a field of 255 characters that scrolls,
// the terms and operators on its help lines, the case of letters switched with F2 and the
// folding of accents with F3. A criterion
// that does not parse is answered in the window, with the cursor where the fault is.
#pragma once

#include <cstdint>

#include "base/short_string.h"
#include "platform/key_codes.h"
#include "search/extended_criterion.h"

namespace search_screens {

// The last extended criterion given, and whether case and accents counted for it.
struct ExtendedChoice {
  String255 criterion;
  bool exactCase = false;
  bool exactAccents = false;  // else a word typed without accents finds its accented forms
};

// The key that switches the case of letters on and off in the window.
inline constexpr std::uint8_t kCaseKey = platform::key::kF1 + 1;  // F2
// The key that switches accents between folded and exact.
inline constexpr std::uint8_t kAccentsKey = platform::key::kF1 + 2;  // F3

// Opens with `remembered`; a ~ term takes its forms from `forms`. A criterion given (Enter on one
// that parses) replaces it and is parsed into `parsed`, and `given` is true; Esc or an empty field
// give nothing and leave it. False when the window found no memory for its saved background.
bool AskExtendedCriterion(ExtendedChoice& remembered, search::extended::Criterion& parsed,
                          bool& given, const search::extended::FormsOf* forms = nullptr);

}  // namespace search_screens
