// What found a list, carried with it: the plain criterion as typed, the extended one with its
// case, or nothing (a list read from a file). Its one matcher (the criterion in the extended
// language's tree, a plain one as its special case) is what the windows mark the places with,
// so they mark what the search found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "search/extended_criterion.h"

namespace search {

class FoundBy {
 public:
  enum class Language : std::uint8_t { kNone, kPlain, kExtended };

  // A list no criterion found.
  FoundBy() = default;
  // With accents folded, a word typed without them finds their accented forms; a ~ term takes
  // its forms from `forms`.
  static FoundBy Plain(std::string_view criterion, bool accentsFolded = false);
  static FoundBy Extended(std::string_view criterion, bool exactCase, bool accentsFolded = false,
                          const extended::FormsOf* forms = nullptr);

  Language language() const { return language_; }
  bool found() const { return language_ != Language::kNone; }
  const std::string& criterion() const { return criterion_; }  // as typed; empty for none
  bool exactCase() const { return exactCase_; }
  // The criterion as the search matched it; nil when none found the list, or it is not a valid
  // criterion (then it found nothing).
  const extended::Criterion* matcher() const { return matcher_.get(); }

 private:
  Language language_ = Language::kNone;
  std::string criterion_;
  bool exactCase_ = false;
  std::shared_ptr<const extended::Criterion> matcher_;
};

}  // namespace search
