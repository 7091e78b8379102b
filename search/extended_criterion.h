// The extended criterion language, beside the plain one: terms joined by & and | strictly from
// left to right, grouped by parentheses, negated by !. A term is a word anywhere in the text
// (word), a whole word (=word), the start of a word (word*), the end of a word (*word), a
// phrase ("w1 w2 ... wk": whole words in this order with nothing but non-letters between them,
// across line and verse ends), a regular expression (/lov(e|ed)/), or every form of a word the
// text holds (~word: its whole forms joined by |); two terms joined by NEAR/n or BEFORE/n are
// one operand, true where they stand within n words of each other. Any term but NEAR's may be
// limited to a field (FIELD:operand, as red:kingdom or note:"heb. expansion":
// search/field_terms.h). Terms are looked for in the verse text of the window only: the mark and
// reference that begin a verse line are not text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/letter_fold.h"
#include "base/short_string.h"
#include "search/field_terms.h"

namespace search::extended {

inline constexpr std::size_t kMaxCriterion = 255;
// Each term takes at least one character and each further term an operator.
inline constexpr int kMaxTerms = 128;
inline constexpr int kMaxNodes = 255;
inline constexpr int kMaxPhraseWords = 128;

enum class TermKind : std::uint8_t { kAnywhere, kWhole, kStart, kEnd, kPhrase, kRegex };

// The room for the forms that the ~ terms of a criterion stand for.
inline constexpr std::size_t kFormsRoom = 1024;

// A word of a term: its characters in the criterion's text (from below 256), or in its forms
// (from 256 on).
struct TermWord {
  std::uint16_t from;
  std::uint8_t length;
};

// The forms of a word (~word) that the text searched holds, upper case; none when it holds no
// form of it.
using FormsOf = std::function<std::vector<std::string>(std::string_view word)>;

struct Term {
  TermKind kind;
  std::uint8_t firstWord;  // in Criterion::words
  std::uint8_t wordCount;  // 1, but for a phrase
  std::uint8_t column;     // where the term begins, from 1
  Field field;             // kNone: the verse text, anywhere
};

enum class NodeKind : std::uint8_t { kTerm, kNot, kAnd, kOr, kNear, kBefore };

// kTerm: left is the term; kNot: left is the node negated; kAnd, kOr: left and right nodes;
// kNear, kBefore: left and right are terms, at most `distance` words apart (kBefore: in order).
struct Node {
  NodeKind kind;
  std::uint8_t left;
  std::uint8_t right;
  std::uint8_t distance = 0;
};

class RegexTerms;

struct Criterion {
  String255 text;          // as typed
  char forms[kFormsRoom];  // the forms of its ~ terms, in the case typed
  std::uint16_t formsLength;
  char patterns[256 + kFormsRoom];  // each word as it is compared (base/letter_fold.h)
  bool exactCase;                   // words compared as typed, else without regard to case
  bool accentsFolded;               // a word typed without accents finds its accented forms
  bool negates;                     // a ! somewhere: lines without any word may change the answer
  std::uint8_t root;                // in nodes
  std::uint8_t nodeCount;
  std::uint8_t termCount;
  std::uint8_t wordCount;
  // Terms are looked for in the lines whole, a verse start's mark and reference too, as the
  // plain language looks for its words (plain_criterion.h); else in the verse text only.
  bool wholeLines;
  std::uint32_t fields;  // bit f: a term of Field f stands in it
  Node nodes[kMaxNodes];
  Term terms[kMaxTerms];
  TermWord words[kMaxPhraseWords];
  std::shared_ptr<const RegexTerms> regexes;  // the kRegex terms compiled, when there are any

  std::string_view Word(int w) const {
    const TermWord& word = words[w];
    return word.from < 256 ? text.view().substr(word.from, word.length)
                           : std::string_view(forms + (word.from - 256), word.length);
  }
  // The word as it is compared: folded unless case counts, its accents too unless typed.
  std::string_view Pattern(int w) const { return {patterns + words[w].from, words[w].length}; }
  // How word w is compared with the window's text.
  base::LetterFold FoldOf(int w) const { return {!exactCase, foldsAccents[w]}; }
  bool foldsAccents[kMaxPhraseWords];  // per word: typed without accents, and accents folded
};

// What is wrong with a criterion and where: column 1 is its first character.
struct ParseError {
  std::uint8_t column = 0;  // 0: nothing wrong
  std::string message;      // e.g. "put & or | between love and of"
  bool failed() const { return column != 0; }
  // The message and its place, one line: "put & or | between love and of, at column 6".
  std::string Describe() const;
};

// Parses the criterion (at most 255 characters; spaces at its ends do not count). On an error,
// `criterion` holds nothing usable. With accents folded, a word typed without accents finds
// its forms with them (corazon corazón, caesar cæsar).
ParseError ParseCriterion(std::string_view typed, bool exactCase, Criterion& criterion,
                          bool accentsFolded = false, const FormsOf* forms = nullptr);
// Whether the criterion has a ~ term, which needs the forms of the text searched.
bool HasFormsTerm(std::string_view typed);
// Whether a parsed criterion's words typed without accents find their accented forms.
void FoldAccents(Criterion& criterion, bool folded);

// A letter: A to Z, a to z and the letters of code page 437 (codes 128 to 154 and 160 to 165).
inline bool IsLetter(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= 128 && u <= 154) ||
         (u >= 160 && u <= 165);
}

// A character of the window's text: upper-cased unless case counts.
inline char WindowChar(char c, bool exactCase) {
  return exactCase ? c : base::CaseFold(c);
}

// The verse text of a whole window: each line's text (a verse start's after the first pair of
// spaces, none when it holds no pair), a line end before, between and after them, and folded
// unless case counts. Terms never hold a line end, so none is found across one, and a line end
// is a non-letter for whole words and phrases.
inline constexpr std::size_t kMaxWindowText = 40 * 81 + 1;
struct WindowText {
  std::size_t length = 0;
  char text[kMaxWindowText];
  std::string_view view() const { return {text, length}; }
};

void StartWindowText(WindowText& window);
// The line's text as the criterion looks at it, folded unless case counts. Pre: line is at most
// 80 characters, and the window holds fewer than 40 lines.
void AppendWindowLine(WindowText& window, const Criterion& criterion, std::string_view line,
                      bool verseStart);
// A line's verse text: a verse start's after the first pair of spaces that follows its mark
// (none without such a pair), every other line whole.
std::string_view VerseText(std::string_view line, bool verseStart);
// What of a line the criterion looks at: the line whole or its verse text, a part of `line`.
std::string_view SearchedText(const Criterion& criterion, std::string_view line, bool verseStart);

// Where a term stands in a text: [from, to), a phrase as a whole.
struct Span {
  std::size_t from;
  std::size_t to;
};

// Whether the criterion holds in the window's text, its field terms in the fields' view of the
// window (none without one).
bool Holds(const Criterion& criterion, std::string_view text, const FieldWindow* fields = nullptr);
// Every place where term t stands in text (lines of verse text with a line end between them,
// folded unless case counts), in order; stops when `each` answers false. A spans field's term
// stands only inside its spans, and a texts field's term in the field's texts, whose places
// these are then.
void ForEachPlace(const Criterion& criterion, int t, std::string_view text,
                  const std::function<bool(Span)>& each, const FieldWindow* fields = nullptr);
// Every place of term t alone, whatever NEAR or BEFORE joins it to.
void ForEachTermPlace(const Criterion& criterion, int t, std::string_view text,
                      const std::function<bool(Span)>& each);
// Whether a ! stands above term t (an odd number of them): its places are not what matched.
bool Negated(const Criterion& criterion, int t);

// The criterion's words that must be present for it to hold, as the word scan looks for them:
// upper case, at most their first 15 characters (a word that stands in a line has its first 15
// characters there too); and per term, the scan words it needs. Terms under a ! need none, nor
// do terms of a texts field, whose words are not in the lines.
inline constexpr int kMaxScanWords = 15;
struct ScanBound {
  int wordCount = 0;
  ShortString<15> words[kMaxScanWords];
  std::uint16_t accentsFolded = 0;  // words found without regard to accents (bit w: word w)
  std::uint32_t termNeeds[kMaxTerms] = {};
  bool complete = true;  // every word of a term outside any ! has its scan word
};
void PrepareBound(const Criterion& criterion, ScanBound& bound);
// The criterion with each term outside any ! present when its scan words are all seen (bit w:
// scan word w), and each ! present: true whenever the criterion can hold.
bool BoundHolds(const Criterion& criterion, const ScanBound& bound, std::uint32_t seen);

}  // namespace search::extended
