// Regular expressions as terms of the extended criterion (/lov(e|ed|eth)/), run by a library
// whose matching takes time linear in the text, whatever the expression: no backtracking.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "search/extended_criterion.h"

namespace re2 {
class RE2;
}

namespace search::extended {

class RegexTerms {
 public:
  RegexTerms();
  ~RegexTerms();
  RegexTerms(const RegexTerms&) = delete;
  RegexTerms& operator=(const RegexTerms&) = delete;

  // Compiles `pattern` (a byte a character) as term t's, letters compared as the criterion
  // compares them; false with what is wrong and its place in the pattern (from 0) when it does
  // not read.
  bool Add(int t, std::string_view pattern, bool exactCase, std::string& message, std::size_t& at);
  // Every place where term t's expression matches in text, the leftmost first and none
  // overlapping, a line end read as a blank; stops when `each` answers false.
  void ForEachMatch(int t, std::string_view text, const std::function<bool(Span)>& each) const;

 private:
  std::vector<int> terms_;
  std::vector<std::unique_ptr<re2::RE2>> compiled_;
};

}  // namespace search::extended
