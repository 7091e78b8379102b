/*
 * Compiles each regular expression term once and keeps it for repeated runs over a text. Add fills
 * two parallel vectors, term numbers and compiled expressions, and only after a successful
 * compile, so a slot found in one is valid in the other. ForEachMatch looks the term up there and
 * hands its matches on from left to right. A pattern that does not compile leaves nothing stored.
 */
#include "search/regex_term.h"

#include <re2/re2.h>

#include <algorithm>

namespace search::extended {
namespace {

// Where the ( that is never closed stands: the last one left open, outside classes and escapes.
std::size_t UnclosedParenthesis(std::string_view pattern) {
  // A stack of open places: in a(b(c) it holds 1 and 3, the ) pops 3, and 1 is answered.
  std::vector<std::size_t> open;
  bool inClass = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      ++i;
    } else if (inClass) {
      inClass = c != ']';
    } else if (c == '[') {
      inClass = true;
    } else if (c == '(') {
      open.push_back(i);
    } else if (c == ')' && !open.empty()) {
      open.pop_back();
    }
  }
  return open.empty() ? 0 : open.back();
}

}  // namespace

RegexTerms::RegexTerms() = default;
RegexTerms::~RegexTerms() = default;

bool RegexTerms::Add(int t, std::string_view pattern, bool exactCase, std::string& message,
                     std::size_t& at) {
  RE2::Options options;
  // The text is code page 437, a byte a character.
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_case_sensitive(exactCase);
  options.set_log_errors(false);
  // Parentheses only group: the matching below asks for the whole match alone.
  options.set_never_capture(true);
  auto compiled = std::make_unique<RE2>(re2::StringPiece(pattern.data(), pattern.size()), options);
  if (!compiled->ok()) {
    const std::string& error = compiled->error();
    // Without a ": " in the error, find answers npos and the whole text is kept.
    message = "fix the regular expression: " + error.substr(0, error.find(": "));
    const std::string& piece = compiled->error_arg();
    if (compiled->error_code() == RE2::ErrorMissingParen) {
      at = UnclosedParenthesis(pattern);
    } else if (compiled->error_code() == RE2::ErrorTrailingBackslash) {
      at = pattern.size() - 1;
    } else {
      const std::size_t found = piece.empty() ? std::string::npos : pattern.find(piece);
      at = found == std::string::npos ? 0 : found;
    }
    return false;
  }
  terms_.push_back(t);
  compiled_.push_back(std::move(compiled));
  return true;
}

void RegexTerms::ForEachMatch(int t, std::string_view text,
                              const std::function<bool(Span)>& each) const {
  const auto slot = std::find(terms_.begin(), terms_.end(), t);
  if (slot == terms_.end()) return;
  const RE2& expression = *compiled_[static_cast<std::size_t>(slot - terms_.begin())];
  // A line end is a blank to the expression, as it is a non-letter to a phrase.
  std::string blanked(text);
  // One byte replaces one byte, so places in the copy are places in text too.
  std::replace(blanked.begin(), blanked.end(), '\n', ' ');
  const re2::StringPiece whole(blanked);
  std::size_t from = 0;
  re2::StringPiece match;
  while (from <= blanked.size() &&
         expression.Match(whole, from, blanked.size(), RE2::UNANCHORED, &match, 1)) {
    const auto start = static_cast<std::size_t>(match.data() - blanked.data());
    const std::size_t end = start + match.size();
    if (!each(Span{start, end})) return;
    // An empty match must move on by one, or it would be found again forever: x* on "ab" matches
    // at 0, 1 and 2, then from is 3 and the loop ends.
    from = end > start ? end : end + 1;
  }
}

}  // namespace search::extended
