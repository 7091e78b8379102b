// The extended criterion in its plainest form, as its rules state it: after every line that
// enters the verse window, every term is looked for at every place of every line's verse text,
// a phrase walked word by word across line ends, and the whole criterion evaluated. The
// differential tests hold the engine to it.
#pragma once

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "search/extended_criterion.h"
#include "search/plain_search.h"

namespace search::plain::extended {

using search::extended::Criterion;
using search::extended::NodeKind;
using search::extended::Term;
using search::extended::TermKind;

inline bool Letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 154) ||
         (c >= 160 && c <= 165);
}

// The window's lines of verse text, without their verse mark and reference, folded or not.
inline std::vector<std::string> Texts(const Window& w, bool exactCase) {
  std::vector<std::string> texts;
  for (const std::string& line : w.lines) {
    std::string text = line;
    if (IsStart(line)) {
      const std::size_t pair = line.find("  ", 1);
      text = pair == std::string::npos ? "" : line.substr(pair + 2);
    }
    texts.push_back(exactCase ? text : Upper(text));
  }
  return texts;
}

struct Place {
  std::size_t line;
  std::size_t at;
};

// A word of the criterion as it is compared: as typed, its case and its accents folded or not.
struct Pattern {
  std::string word;
  bool caseFolded;
  bool accentsFolded;
};

// The length of the text the word stands over at p; 0 when it does not stand there.
inline std::size_t WordAt(const std::vector<std::string>& texts, Place p, const Pattern& word) {
  const std::size_t end =
      SpelledEnd(texts[p.line], p.at, word.word, word.caseFolded, word.accentsFolded);
  return end == std::string::npos ? 0 : end - p.at;
}
inline bool LetterBefore(const std::vector<std::string>& texts, Place p) {
  return p.at > 0 && Letter(static_cast<unsigned char>(texts[p.line][p.at - 1]));
}
inline bool LetterAfter(const std::vector<std::string>& texts, Place p, std::size_t length) {
  const std::string& text = texts[p.line];
  return p.at + length < text.size() && Letter(static_cast<unsigned char>(text[p.at + length]));
}
inline std::size_t WholeAt(const std::vector<std::string>& texts, Place p, const Pattern& word) {
  const std::size_t length = WordAt(texts, p, word);
  return length != 0 && !LetterBefore(texts, p) && !LetterAfter(texts, p, length) ? length : 0;
}

// What the fields hold of a window, said plainly: per line of the window, per character of
// its verse text, the fields whose spans hold it (bit f); per texts field, the texts of the
// window's verses, one a line, folded as the verse text is.
struct WindowFields {
  std::vector<std::vector<std::uint32_t>> inside;
  std::vector<std::string> texts[search::extended::kFieldCount];
};

// Whether every letter of [p.at, p.at + length) lies inside a span of the field `bit` names
// (no field: 0).
inline bool Covered(const std::vector<std::string>& texts, const WindowFields* fields,
                    std::uint32_t bit, Place p, std::size_t length) {
  if (bit == 0) return true;
  for (std::size_t c = p.at; c < p.at + length; ++c) {
    if (!Letter(static_cast<unsigned char>(texts[p.line][c]))) continue;
    const auto& line = fields->inside[p.line];
    if (c >= line.size() || (line[c] & bit) == 0) return false;
  }
  return true;
}

inline Pattern PatternOf(const Criterion& c, int w) {
  std::string word(c.Word(w));
  const bool accents = c.accentsFolded && !HasLetterBeyondAscii(word);
  return {word, !c.exactCase, accents};
}

// Word w of a phrase and the end of the word before it, where the rest of the phrase was
// looked for and not found.
using Tried = std::set<std::tuple<int, std::size_t, std::size_t>>;

// The rest of a phrase, words w onwards, right after the end `end` of the word before: one or
// more non-letters or line ends first, then the word, whole. What failed once is not walked
// again: a phrase of words without letters would otherwise be tried at every place of every
// word, without end.
inline bool RestOfPhrase(const Criterion& c, const Term& term, int w,
                         const std::vector<std::string>& texts, Place end, Tried& failed,
                         const WindowFields* fields, std::uint32_t bit) {
  if (w == term.firstWord + term.wordCount) return true;
  if (!failed.emplace(w, end.line, end.at).second) return false;
  const Pattern word = PatternOf(c, w);
  Place p = end;
  for (;;) {
    // One step over a non-letter or a line end.
    if (p.at < texts[p.line].size()) {
      if (Letter(static_cast<unsigned char>(texts[p.line][p.at]))) return false;
      ++p.at;
    } else if (p.line + 1 < texts.size()) {
      p = {p.line + 1, 0};
    } else {
      return false;
    }
    if (const std::size_t length = WholeAt(texts, p, word);
        length != 0 && Covered(texts, fields, bit, p, length) &&
        RestOfPhrase(c, term, w + 1, texts, {p.line, p.at + length}, failed, fields, bit)) {
      return true;
    }
  }
}

// The window's verse text in one string, a blank before, between and after the lines: what a
// regular expression reads, and where places are counted in words.
inline std::string Joined(const std::vector<std::string>& texts) {
  std::string joined = " ";
  for (const std::string& text : texts) joined += text + " ";
  return joined;
}

// A regular expression by the standard library's own engine (backtracking, but given only
// small expressions over short texts here).
inline std::regex RegexOf(const Criterion& c, const Term& term) {
  const auto flags =
      c.exactCase ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase;
  return std::regex(std::string(c.Word(term.firstWord)), flags);
}

// The term in these lines, every letter of its words inside the spans of field `bit` (0: any;
// an expression is never limited to spans).
inline bool TermStandsIn(const Criterion& c, int t, const std::vector<std::string>& texts,
                         const WindowFields* fields, std::uint32_t bit) {
  const Term& term = c.terms[t];
  if (term.kind == TermKind::kRegex) return std::regex_search(Joined(texts), RegexOf(c, term));
  const Pattern first = PatternOf(c, term.firstWord);
  Tried failed;
  for (std::size_t j = 0; j < texts.size(); ++j) {
    for (std::size_t at = 0; at < texts[j].size(); ++at) {
      const Place p{j, at};
      const std::size_t length = WordAt(texts, p, first);
      if (length == 0 || !Covered(texts, fields, bit, p, length)) continue;
      const bool before = LetterBefore(texts, p);
      const bool after = LetterAfter(texts, p, length);
      switch (term.kind) {
        case TermKind::kAnywhere:
          return true;
        case TermKind::kStart:
          if (!before) return true;
          break;
        case TermKind::kEnd:
          if (!after) return true;
          break;
        case TermKind::kWhole:
          if (!before && !after) return true;
          break;
        case TermKind::kPhrase:
          if (!before && !after &&
              RestOfPhrase(c, term, term.firstWord + 1, texts, {j, at + length}, failed, fields,
                           bit)) {
            return true;
          }
          break;
        case TermKind::kRegex:
          break;
      }
    }
  }
  return false;
}

// A place in the joined text: its first character and its last (the first when it is empty).
struct JoinedPlace {
  std::size_t from;
  std::size_t last;
};

// Every end a phrase's words w onwards can reach from the end of the word before, walked as
// RestOfPhrase walks them.
inline void PhraseEnds(const Criterion& c, const Term& term, int w,
                       const std::vector<std::string>& texts, Place end, Tried& walked,
                       std::set<std::pair<std::size_t, std::size_t>>& ends) {
  if (w == term.firstWord + term.wordCount) {
    ends.emplace(end.line, end.at);
    return;
  }
  if (!walked.emplace(w, end.line, end.at).second) return;
  const Pattern word = PatternOf(c, w);
  Place p = end;
  for (;;) {
    if (p.at < texts[p.line].size()) {
      if (Letter(static_cast<unsigned char>(texts[p.line][p.at]))) return;
      ++p.at;
    } else if (p.line + 1 < texts.size()) {
      p = {p.line + 1, 0};
    } else {
      return;
    }
    if (const std::size_t length = WholeAt(texts, p, word); length != 0)
      PhraseEnds(c, term, w + 1, texts, {p.line, p.at + length}, walked, ends);
  }
}

// Every place of term t, in the joined text.
inline std::vector<JoinedPlace> TermPlaces(const Criterion& c, int t,
                                           const std::vector<std::string>& texts) {
  const Term& term = c.terms[t];
  std::vector<JoinedPlace> places;
  std::vector<std::size_t> lineAt;  // where each line begins in the joined text
  std::size_t offset = 1;
  for (const std::string& text : texts) {
    lineAt.push_back(offset);
    offset += text.size() + 1;
  }
  if (term.kind == TermKind::kRegex) {
    const std::string joined = Joined(texts);
    const std::regex pattern = RegexOf(c, term);
    for (auto m = std::sregex_iterator(joined.begin(), joined.end(), pattern);
         m != std::sregex_iterator(); ++m) {
      const auto from = static_cast<std::size_t>(m->position(0));
      const auto length = static_cast<std::size_t>(m->length(0));
      places.push_back({from, length > 0 ? from + length - 1 : from});
    }
    return places;
  }
  const Pattern first = PatternOf(c, term.firstWord);
  for (std::size_t j = 0; j < texts.size(); ++j) {
    for (std::size_t at = 0; at < texts[j].size(); ++at) {
      const Place p{j, at};
      const std::size_t length = WordAt(texts, p, first);
      if (length == 0) continue;
      const bool before = LetterBefore(texts, p);
      const bool after = LetterAfter(texts, p, length);
      const bool fits = term.kind == TermKind::kAnywhere ||
                        (term.kind == TermKind::kStart && !before) ||
                        (term.kind == TermKind::kEnd && !after) || (!before && !after);
      if (!fits) continue;
      if (term.kind != TermKind::kPhrase) {
        places.push_back({lineAt[j] + at, lineAt[j] + at + length - 1});
        continue;
      }
      Tried walked;
      std::set<std::pair<std::size_t, std::size_t>> ends;
      PhraseEnds(c, term, term.firstWord + 1, texts, {j, at + length}, walked, ends);
      for (const auto& [line, end] : ends)
        places.push_back({lineAt[j] + at, lineAt[line] + end - 1});
    }
  }
  return places;
}

// Whether the two terms of a NEAR or BEFORE stand within its distance: every pair of their
// places tried, words counted as the runs of letters up to each place.
inline bool NearStands(const Criterion& c, const search::extended::Node& node,
                       const std::vector<std::string>& texts) {
  const std::string joined = Joined(texts);
  const auto wordOf = [&joined](std::size_t place) {
    long words = 0;
    for (std::size_t i = 0; i <= place; ++i) {
      if (Letter(static_cast<unsigned char>(joined[i])) &&
          (i == 0 || !Letter(static_cast<unsigned char>(joined[i - 1])))) {
        ++words;
      }
    }
    return words;
  };
  const long n = node.distance;
  for (const JoinedPlace& a : TermPlaces(c, node.left, texts)) {
    for (const JoinedPlace& b : TermPlaces(c, node.right, texts)) {
      const long after = wordOf(b.from) - wordOf(a.last);
      const long before = wordOf(a.from) - wordOf(b.last);
      if ((after >= 1 && after <= n) ||
          (node.kind == NodeKind::kNear && before >= 1 && before <= n)) {
        return true;
      }
    }
  }
  return false;
}

// A field's term stands in its field only: nowhere without the fields.
inline bool TermStands(const Criterion& c, int t, const std::vector<std::string>& texts,
                       const WindowFields* fields) {
  const search::extended::Field field = c.terms[t].field;
  if (field == search::extended::Field::kNone) return TermStandsIn(c, t, texts, nullptr, 0);
  if (fields == nullptr) return false;
  if (search::extended::InfoOf(field).shape == search::extended::FieldShape::kTexts) {
    return TermStandsIn(c, t, fields->texts[static_cast<std::size_t>(field)], nullptr, 0);
  }
  return TermStandsIn(c, t, texts, fields, 1u << static_cast<unsigned>(field));
}

inline bool Evaluate(const Criterion& c, int n, const std::vector<std::string>& texts,
                     const WindowFields* fields = nullptr) {
  const auto& node = c.nodes[n];
  switch (node.kind) {
    case NodeKind::kTerm:
      return TermStands(c, node.left, texts, fields);
    case NodeKind::kNot:
      return !Evaluate(c, node.left, texts, fields);
    case NodeKind::kAnd: {
      const bool left = Evaluate(c, node.left, texts, fields);
      const bool right = Evaluate(c, node.right, texts, fields);
      return left && right;
    }
    case NodeKind::kOr: {
      const bool left = Evaluate(c, node.left, texts, fields);
      const bool right = Evaluate(c, node.right, texts, fields);
      return left || right;
    }
    case NodeKind::kNear:
    case NodeKind::kBefore:
      return NearStands(c, node, texts);
  }
  return false;
}

// One book: every line that enters the window is followed by the evaluation of the whole
// criterion, and a match records and empties the window. A criterion with a ! is evaluated only
// when the window's newest verse is complete: before a verse start enters, and at the end.
// Field terms look in what `fieldsOf` says of each window (nothing without it).
using WindowFieldsOf = std::function<WindowFields(const Window&)>;
inline void SearchLines(const std::vector<std::string>& lines, int n, const Criterion& c,
                        std::vector<std::string>& found, const WindowFieldsOf& fieldsOf = {}) {
  const auto judge = [&c, &found, &fieldsOf](Window& w) {
    if (w.lines.empty()) return;
    // The texts as they stand: the words are compared as each is folded.
    const WindowFields fields = fieldsOf ? fieldsOf(w) : WindowFields();
    if (!Evaluate(c, c.root, Texts(w, true), fieldsOf ? &fields : nullptr)) return;
    Record(w, found);
    w = Window();
  };
  Window w;
  std::size_t next = 0;
  while (next < lines.size()) {
    std::string line;
    do {
      line = lines[next++];
    } while (!IsStart(line) && w.lines.empty() && next < lines.size());
    if (w.lines.empty() && !IsStart(line)) break;
    if (c.negates && IsStart(line)) judge(w);
    AddLine(w, line, n);
    if (!c.negates) judge(w);
  }
  if (c.negates) judge(w);
}

// The whole search: nothing for a criterion that does not parse.
inline std::vector<std::string> Search(const std::vector<std::vector<std::string>>& books,
                                       const std::string& criterion, bool exactCase, int n,
                                       bool accentsFolded = false) {
  std::vector<std::string> found;
  auto parsed = std::make_unique<Criterion>();
  if (search::extended::ParseCriterion(criterion, exactCase, *parsed, accentsFolded).failed()) {
    return found;
  }
  for (const auto& lines : books) SearchLines(lines, n, *parsed, found);
  return found;
}

}  // namespace search::plain::extended
