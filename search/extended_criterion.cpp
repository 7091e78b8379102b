/*
 * Turns a typed criterion into a tree of nodes over terms and words, and answers whether that tree
 * holds for a window's text. ParseCriterion resets the Criterion, lets a recursive-descent parser
 * with one token of lookahead fill its tables, and then folds the words into search patterns. For
 * a window, PrepareBound and BoundHolds give a cheap first answer from the words a scan has seen,
 * and Holds gives the exact one from the text built by StartWindowText and AppendWindowLine. The
 * place functions use the same matching as Holds, so what they report for a term agrees with what
 * made it stand. The parser and the matcher meet only in the Criterion's tables, whose entries
 * refer to each other by index.
 */
#include "search/extended_criterion.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/ascii.h"
#include "search/proximity.h"
#include "search/regex_term.h"

namespace search::extended {
namespace {

// Words, phrases, regular expressions and field terms are all kTerm to the grammar; which sort was
// read is kept in the Term entry the lexer fills.
enum class Lexeme : std::uint8_t { kEnd, kOpen, kClose, kAnd, kOr, kNot, kTerm, kNear };

// A token of the criterion. The near and distance members mean something only when kind is kNear,
// since Next does not clear them for other tokens.
struct Piece {
  Lexeme kind = Lexeme::kEnd;
  std::uint8_t column = 0;          // from 1
  std::string_view source;          // as typed
  NodeKind near = NodeKind::kNear;  // kNear: NEAR or BEFORE
  std::uint8_t distance = 0;        // kNear: the n of NEAR/n
};

// The length of the a-to-z name that begins the run when a colon and an operand follow it
// (in the run, or a quote right after it), else 0.
std::size_t NameBeforeColon(std::string_view run, bool quoteAfter) {
  // Ends as the count of leading letters: "LORD:x" gives 4, and so does "LORD:" with a quote right
  // after it, while a bare "LORD:" gives 0 and stays a word. In "1:1" no letter comes first, so it
  // gives 0 too.
  std::size_t colon = 0;
  while (colon < run.size() &&
         ((run[colon] >= 'a' && run[colon] <= 'z') || (run[colon] >= 'A' && run[colon] <= 'Z'))) {
    ++colon;
  }
  const bool operand = colon + 1 < run.size() || (colon + 1 == run.size() && quoteAfter);
  return colon > 0 && colon < run.size() && run[colon] == ':' && operand ? colon : 0;
}

// The word of a NEAR/n or BEFORE/n, in any case, without its /n.
bool IsNearWord(std::string_view word, NodeKind& kind) {
  // Only the typed word is folded, so the names compared with must be written in capitals.
  const auto same = [word](std::string_view name) {
    return word.size() == name.size() &&
           std::equal(word.begin(), word.end(), name.begin(),
                      [](char a, char b) { return base::UpperChar(a) == b; });
  };
  if (same("NEAR")) {
    kind = NodeKind::kNear;
    return true;
  }
  if (same("BEFORE")) {
    kind = NodeKind::kBefore;
    return true;
  }
  // The caller's kind is left as it was when the word is neither name.
  return false;
}

// The signs / = * ~ and : are not delimiters: they stay inside the run, and Word decides what they
// mean there.
bool IsDelimiter(char c) {
  return c == ' ' || c == '&' || c == '|' || c == '(' || c == ')' || c == '!' || c == '"';
}

// Reads the criterion from the left into the tree: operands joined by & and | strictly from the
// left, each a term, a ! before an operand, or a criterion in parentheses.
class Parser {
 public:
  // The text must be the criterion's own, because word entries store offsets into it, and the
  // tables must be reset already, because entries are appended at the current counts. forms may be
  // null, in which case a ~ term is refused.
  Parser(std::string_view text, Criterion& out, ParseError& error, const FormsOf* forms)
      : text_(text), out_(out), error_(error), formsOf_(forms) {}

  // Reads one token ahead, then parses an expression. Expression succeeds only at the end of the
  // text or at a ), so a ) left over here has no partner.
  bool Run() {
    if (!Next()) return false;
    if (current_.kind == Lexeme::kEnd) return Fail(1, "type a criterion");
    std::uint8_t root = 0;
    if (!Expression(root)) return false;
    if (current_.kind == Lexeme::kClose) {
      return Fail(current_.column, "the ) closes no (");
    }
    // Root and expressions are handed over only on success; after a failure the tables keep
    // whatever entries were reached and the root stays as it was reset.
    out_.root = root;
    out_.regexes = regexes_;
    return true;
  }

 private:
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(int column, std::string message) {
    error_.column = static_cast<std::uint8_t>(column);
    error_.message = std::move(message);
    return false;
  }

  // The next token of the text into current_; false on a malformed term or an unclosed quote.
  bool Next() {
    // The token before is kept for the messages. Before the first token it is a default Piece,
    // whose kind is kEnd, and NoOperand knows the start of the criterion by that.
    previous_ = current_;
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    // At the end of a 255-character text this would be 256 and wrap to 0, so errors met at the end
    // of the text name an earlier token's column instead.
    current_.column = static_cast<std::uint8_t>(at_ + 1);
    if (at_ == text_.size()) {
      current_.kind = Lexeme::kEnd;
      current_.source = {};
      return true;
    }
    const char c = text_[at_];
    const Lexeme symbol = c == '('   ? Lexeme::kOpen
                          : c == ')' ? Lexeme::kClose
                          : c == '&' ? Lexeme::kAnd
                          : c == '|' ? Lexeme::kOr
                          : c == '!' ? Lexeme::kNot
                                     : Lexeme::kTerm;
    if (symbol != Lexeme::kTerm) {
      current_.kind = symbol;
      current_.source = text_.substr(at_++, 1);
      return true;
    }
    // Set before the term is read, because a NEAR/n read as a word changes the kind to kNear.
    current_.kind = Lexeme::kTerm;
    return c == '"' ? Phrase() : c == '/' ? Regex() : Word();
  }

  // from is a place in the typed text when below 256, and a place among the forms of ~ terms from
  // 256 on. A criterion holds at most 255 characters, so the two ranges cannot meet.
  bool AddWord(std::size_t from, std::size_t length) {
    TermWord& word = out_.words[out_.wordCount++];
    word.from = static_cast<std::uint16_t>(from);
    word.length = static_cast<std::uint8_t>(length);
    return true;
  }

  // A ~ term's forms, in the case of the word typed (all small, all capitals, or the first
  // capital), each a whole word joined to the ones before by |.
  bool Forms(std::uint8_t& node) {
    // The typed word is taken out and cleared at once: a non-empty formsTyped_ is how Operand
    // recognises a ~ term, so one left behind would turn the next term into forms as well.
    const std::string typed = std::move(formsTyped_);
    formsTyped_.clear();
    std::string upper = typed;
    for (char& c : upper) c = base::CaseFold(c);
    std::vector<std::string> forms = (*formsOf_)(upper);
    // A word without known forms stands for itself, so at least one term comes out.
    if (forms.empty()) forms.push_back(upper);
    std::string lower = typed;
    for (char& c : lower) c = platform::LowerChar(c);
    const bool small = typed == lower;
    const bool capitals = typed == upper;
    for (std::size_t i = 0; i < forms.size(); ++i) {
      std::string form = forms[i];
      // Chooses where lowering starts: past the end for a word in capitals, at 0 for a small one,
      // at 1 otherwise. With a form "TOOK", ~TAKE looks for "TOOK", ~take for "took" and ~Take for
      // "Took". Capitals are asked first, so a single capital letter counts as a word in capitals.
      for (std::size_t c = capitals ? form.size() : small ? 0 : 1; c < form.size(); ++c) {
        form[c] = platform::LowerChar(form[c]);
      }
      // Checked before anything is written for this form. Two nodes are asked for because each
      // form after the first adds a leaf and the | that joins it.
      if (out_.wordCount == kMaxPhraseWords || out_.termCount == kMaxTerms ||
          out_.nodeCount + 2 > kMaxNodes || form.size() > 255 ||
          out_.formsLength + form.size() > kFormsRoom) {
        return Fail(current_.column, "~" + typed + " has more forms than a criterion holds");
      }
      form.copy(out_.forms + out_.formsLength, form.size());
      const int firstWord = out_.wordCount;
      AddWord(256u + out_.formsLength, form.size());
      out_.formsLength = static_cast<std::uint16_t>(out_.formsLength + form.size());
      AddTerm(TermKind::kWhole, firstWord);
      const std::uint8_t leaf = AddNode(NodeKind::kTerm, out_.termCount++, 0);
      // Builds a chain from the left: three forms become (first | second) | third, and node ends
      // as the root of the chain.
      node = i == 0 ? leaf : AddNode(NodeKind::kOr, node, leaf);
    }
    return true;
  }

  // Fills the slot at termCount without advancing the count; the term becomes part of the
  // criterion when a node takes it with termCount++. Until then FieldTerm can still add to it. The
  // term's words must be added first, since their number is the difference from firstWord.
  void AddTerm(TermKind kind, int firstWord) {
    Term& term = out_.terms[out_.termCount];
    term.kind = kind;
    term.firstWord = static_cast<std::uint8_t>(firstWord);
    term.wordCount = static_cast<std::uint8_t>(out_.wordCount - firstWord);
    term.column = current_.column;
    term.field = Field::kNone;
  }

  bool Phrase() {
    const std::size_t open = at_;
    // There is no escape for a quote within a phrase: the next one ends it.
    const std::size_t close = text_.find('"', open + 1);
    if (close == std::string_view::npos) {
      return Fail(current_.column, "close the quote with another \"");
    }
    const int firstWord = out_.wordCount;
    std::size_t from = open + 1;
    // Only spaces separate words here, so the other signs lose their meaning: "a & b" in quotes is
    // a phrase of three words, the second being &.
    while (from < close) {
      while (from < close && text_[from] == ' ') ++from;
      std::size_t end = from;
      while (end < close && text_[end] != ' ') ++end;
      if (end > from) AddWord(from, end - from);
      from = end;
    }
    // Catches both an empty pair of quotes and one holding spaces alone.
    if (out_.wordCount == firstWord) {
      return Fail(current_.column, "put the words of a phrase between the quotes");
    }
    AddTerm(TermKind::kPhrase, firstWord);
    current_.source = text_.substr(open, close + 1 - open);
    at_ = close + 1;
    return true;
  }

  // A field's name and a colon, then its operand: a phrase or a word as it would stand alone.
  bool FieldTerm(std::size_t from, std::size_t colon) {
    // Word has already moved past the whole run, so at_ stands at the run's end, on the quote if
    // the operand is a phrase.
    const std::string_view name = text_.substr(from, colon - from);
    const Field field = FieldNamed(name);
    if (field == Field::kNone) {
      return Fail(current_.column,
                  "there is no field " + std::string(name) + ": the fields are " + FieldNames());
    }
    const std::size_t operand = colon + 1;
    // An expression may hold delimiters: it is read again from its slash. Its places are not
    // words, and are looked for in texts only.
    if (operand < text_.size() && text_[operand] == '/') {
      if (InfoOf(field).shape == FieldShape::kSpans) {
        return Fail(current_.column, "put a word or a phrase after the " + std::string(name) + ":");
      }
      at_ = operand;
    }
    // Three cases: at_ was set back to a slash, so an expression is read; the run goes on after
    // the colon, so the rest of it is a word; or the run ended at the colon and at_ is on the
    // opening quote. A run never stops at a slash by itself, so the first test holds only after
    // the set-back.
    const bool formed = at_ < text_.size() && text_[at_] == '/' ? Regex()
                        : operand < at_ ? WordTerm(operand, text_.substr(operand, at_ - operand))
                                        : Phrase();
    if (!formed) return false;
    // The operand's term still waits at termCount, so its field is set there. This has to follow
    // the operand's reading, as AddTerm sets the field to kNone.
    out_.terms[out_.termCount].field = field;
    out_.fields |= 1u << static_cast<unsigned>(field);
    current_.source = text_.substr(from, at_ - from);
    return true;
  }

  // A regular expression between slashes; a \/ within it is a slash.
  bool Regex() {
    const std::size_t open = at_;
    // A backslash skips the character after it. In /a\/b/ the search steps from the a to the
    // backslash, over the slash to the b, and stops at the last slash. A backslash at the very end
    // can carry close past the text, hence the >= below.
    std::size_t close = open + 1;
    while (close < text_.size() && text_[close] != '/') close += text_[close] == '\\' ? 2u : 1u;
    if (close >= text_.size()) {
      return Fail(current_.column, "close the regular expression with another /");
    }
    const std::string_view pattern = text_.substr(open + 1, close - open - 1);
    if (pattern.empty()) return Fail(current_.column, "put a regular expression between the /");
    const int firstWord = out_.wordCount;
    // The whole expression takes one word entry, spaces included, so a regex term has a firstWord
    // like other terms.
    AddWord(open + 1, pattern.size());
    AddTerm(TermKind::kRegex, firstWord);
    if (regexes_ == nullptr) regexes_ = std::make_shared<RegexTerms>();
    std::string message;
    std::size_t fault = 0;
    // Filed under the number the term will get when the tree takes it; EachPlace asks for its
    // matches by that same number.
    if (!regexes_->Add(out_.termCount, pattern, out_.exactCase, message, fault)) {
      // open counts from 0 and the column from 1, and the expression begins one past the slash: a
      // fault at its first character, 0, is column open + 2.
      return Fail(static_cast<int>(open + 2 + fault), message);
    }
    current_.source = text_.substr(open, close + 1 - open);
    at_ = close + 1;
    return true;
  }

  // NEAR/n or BEFORE/n, n from 1 to 255.
  bool Near(std::string_view run, std::size_t slash) {
    current_.kind = Lexeme::kNear;
    const std::string_view digits = run.substr(slash + 1);
    const std::string name(run.substr(0, slash + 1));
    // At most three digits pass, so the conversion below cannot fail or overflow; 0 and 256 to 999
    // are left to the range check after it.
    if (digits.empty() || digits.size() > 3 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      return Fail(current_.column, "put a number of words after " + name + ", as in " + name + "3");
    }
    const int distance = std::stoi(std::string(digits));
    if (distance < 1 || distance > 255) {
      return Fail(current_.column, "put 1 to 255 words after " + name);
    }
    current_.distance = static_cast<std::uint8_t>(distance);
    return true;
  }

  bool Word() {
    // Next comes here only on a character that is no delimiter, so the run holds at least one
    // character and front() may be asked.
    const std::size_t from = at_;
    while (at_ < text_.size() && !IsDelimiter(text_[at_])) ++at_;
    const std::string_view run = text_.substr(from, at_ - from);
    current_.source = run;
    if (run.front() == '~') {
      const std::string_view word = run.substr(1);
      if (word.empty() || word.find_first_of("=*~") != std::string_view::npos) {
        return Fail(current_.column,
                    "a ~ goes right before a word alone, as in ~take: " + std::string(run));
      }
      if (formsOf_ == nullptr) {
        return Fail(current_.column, "~" + std::string(word) + " needs the words of a translation");
      }
      // No Term is filled for a ~ word here: Operand calls Forms, which makes one term for each
      // form.
      formsTyped_ = word;
      return true;
    }
    // Only the name with a slash is an operator: near alone is a word to look for, while NEAR/x is
    // an error rather than a word.
    if (const std::size_t slash = run.find('/');
        slash != std::string_view::npos && IsNearWord(run.substr(0, slash), current_.near)) {
      return Near(run, slash);
    }
    // A word that ends in a colon ("LORD:") is a word.
    const bool quoted = at_ < text_.size() && text_[at_] == '"';
    // Letters before a colon with an operand are taken for a field's name even when no such field
    // exists, and FieldTerm then reports it.
    if (const std::size_t colon = NameBeforeColon(run, quoted); colon > 0) {
      return FieldTerm(from, from + colon);
    }
    // A sign before a field's name belongs to its operand.
    if (const std::size_t colon = NameBeforeColon(run.substr(1), false);
        (run.front() == '=' || run.front() == '*') && colon > 0 &&
        FieldNamed(run.substr(1, colon)) != Field::kNone) {
      // colon was counted in the run without its sign, so colon + 2 skips the sign, the name and
      // the colon, leaving the operand for the suggested spelling. With an unknown name the run is
      // not refused here and goes on as a word.
      return Fail(current_.column, "put the " + std::string(1, run.front()) +
                                       " after the colon: " + std::string(run.substr(1, colon)) +
                                       ":" + run.front() + std::string(run.substr(colon + 2)));
    }
    return WordTerm(from, run);
  }

  // A word term, `run` standing at `from`.
  bool WordTerm(std::size_t from, std::string_view run) {
    current_.source = run;
    if (const std::size_t slash = run.find('/');
        slash != std::string_view::npos && IsNearWord(run.substr(0, slash), current_.near)) {
      return Near(run, slash);
    }
    std::size_t first = 0;
    std::size_t last = run.size();
    const bool whole = run.front() == '=';
    const bool endOfWord = run.front() == '*';
    // The size is asked so that a lone * does not count as both signs; it then leaves first equal
    // to last, as ** and =* do, and the check below refuses them all.
    const bool startOfWord = run.size() > 1 && run.back() == '*';
    if (whole || endOfWord) ++first;
    if (startOfWord) --last;
    if (first >= last) {
      return Fail(current_.column,
                  whole ? "put a word right after the =" : "put a word with the *");
    }
    if (whole && run.find('*') != std::string_view::npos) {
      return Fail(current_.column, "a whole word takes no *: " + std::string(run));
    }
    // What is left once the outer signs are gone; a sign still inside it is out of place. Only
    // this core is stored as the word, so lo* looks for lo with a free edge before it.
    const std::string_view core = run.substr(first, last - first);
    if (core.find('=') != std::string_view::npos) {
      return Fail(current_.column,
                  "an = goes only right before a word, as in =love: " + std::string(run));
    }
    if (core.find('*') != std::string_view::npos) {
      return Fail(current_.column,
                  "a * goes only at the start or end of a word: " + std::string(run));
    }
    const int firstWord = out_.wordCount;
    AddWord(from + first, core.size());
    // A word with a * on both sides means the same as a word with none: it may stand anywhere,
    // inside other words too.
    const TermKind kind = whole                      ? TermKind::kWhole
                          : endOfWord && startOfWord ? TermKind::kAnywhere
                          : endOfWord                ? TermKind::kEnd
                          : startOfWord              ? TermKind::kStart
                                                     : TermKind::kAnywhere;
    AddTerm(kind, firstWord);
    return true;
  }

  // Children are added before their parent, which refers to them by index. What left and right
  // hold depends on the kind: a term's number for kTerm, two term numbers for NEAR and BEFORE,
  // node numbers for the rest. The unused right of a term or a ! is 0.
  std::uint8_t AddNode(NodeKind kind, std::uint8_t left, std::uint8_t right) {
    out_.nodes[out_.nodeCount] = {kind, left, right};
    return out_.nodeCount++;
  }

  // After the term `left`, a NEAR/n or BEFORE/n and the term it joins to it.
  bool Proximity(std::uint8_t& node) {
    // A copy, since Next overwrites current_ while the operator's kind, distance, source and
    // column are needed after it.
    const Piece near = current_;
    if (!Next()) return false;
    if (current_.kind != Lexeme::kTerm) {
      return Fail(
          current_.kind == Lexeme::kEnd ? near.column : current_.column,
          "put a word, a phrase or a regular expression after the " + std::string(near.source));
    }
    // The node is the leaf Operand has just made, so its left is a term number.
    const std::uint8_t left = out_.nodes[node].left;
    // Words apart are counted in the verse text; a field's term may stand beside it.
    if (out_.terms[left].field != Field::kNone ||
        out_.terms[out_.termCount].field != Field::kNone) {
      return Fail(near.column, "a field's term takes no " + std::string(near.source) +
                                   ": join it with & instead");
    }
    // The leaf is rewritten in place as the NEAR or BEFORE node, so its two terms have no leaves
    // of their own. A second NEAR right after it is not joined: Expression then asks for & or |.
    out_.nodes[node] = {near.near, left, out_.termCount++, near.distance};
    return Next();
  }

  // What stands where an operand is wanted and none is.
  bool NoOperand() {
    // previous_ is of kind kEnd only before the first token, so this tells a criterion that begins
    // with & or ) from a gap further on.
    const bool atStart = previous_.kind == Lexeme::kEnd;
    const std::string before = atStart ? "" : std::string(previous_.source);
    if (current_.kind == Lexeme::kEnd) {
      return Fail(previous_.column, "put a word, a phrase or ( after the " + before);
    }
    const std::string here(current_.source);
    if (atStart) return Fail(current_.column, "put a word, a phrase or ( before the " + here);
    if (previous_.kind == Lexeme::kOpen && current_.kind == Lexeme::kClose) {
      return Fail(previous_.column, "put a criterion between ( and )");
    }
    return Fail(current_.column, "put a word, a phrase or ( between " + before + " and " + here);
  }

  bool Operand(std::uint8_t& node) {
    switch (current_.kind) {
      case Lexeme::kTerm: {
        // The forms are a tree of their own rather than a single term, so no NEAR is looked for
        // after them; one that follows is refused by Expression.
        if (!formsTyped_.empty()) {
          if (!Forms(node)) return false;
          return Next();
        }
        // The term must be counted before Next runs: the lexer writes the following term into the
        // slot at termCount and would overwrite this one.
        node = AddNode(NodeKind::kTerm, out_.termCount++, 0);
        if (!Next()) return false;
        return current_.kind == Lexeme::kNear ? Proximity(node) : true;
      }
      // Takes exactly one operand: !a & b is (!a) & b, whereas !a NEAR/3 b denies the whole NEAR,
      // because Operand reads that as one.
      case Lexeme::kNot: {
        out_.negates = true;
        std::uint8_t inner = 0;
        if (!Next() || !Operand(inner)) return false;
        node = AddNode(NodeKind::kNot, inner, 0);
        return true;
      }
      case Lexeme::kOpen: {
        // Kept because current_ has moved on by the time the missing ) is noticed, and the message
        // points at the (.
        const std::uint8_t column = current_.column;
        if (!Next() || !Expression(node)) return false;
        if (current_.kind != Lexeme::kClose) {
          return Fail(column, "close the ( with a )");
        }
        return Next();
      }
      default:
        return NoOperand();
    }
  }

  // & and | have equal rank: a | b & c is read as (a | b) & c, each result becoming the left side
  // of the next node.
  bool Expression(std::uint8_t& node) {
    if (!Operand(node)) return false;
    for (;;) {
      switch (current_.kind) {
        case Lexeme::kAnd:
        case Lexeme::kOr: {
          const NodeKind kind = current_.kind == Lexeme::kAnd ? NodeKind::kAnd : NodeKind::kOr;
          std::uint8_t right = 0;
          if (!Next() || !Operand(right)) return false;
          node = AddNode(kind, node, right);
          break;
        }
        case Lexeme::kEnd:
        // The ) is not consumed: the Operand that read the ( takes it, or Run reports it when
        // there was none.
        case Lexeme::kClose:
          return true;
        // Two operands side by side, as in love brother, end here.
        default:
          return Fail(current_.column, "put & or | between " + std::string(previous_.source) +
                                           " and " + std::string(current_.source));
      }
    }
  }

  std::string_view text_;
  std::shared_ptr<RegexTerms> regexes_;
  std::size_t at_ = 0;
  Piece current_;
  Piece previous_;
  Criterion& out_;
  ParseError& error_;
  const FormsOf* formsOf_;
  std::string formsTyped_;  // the word of the ~ term just read
};

// Whether the characters around a match allow it for the term's kind; end is one past the match. A
// place at either end of the text counts as free. In "sisters" the word sister is followed by a
// letter, so =sister fails there while sister* holds.
bool EdgesFit(TermKind kind, std::string_view text, std::size_t at, std::size_t end) {
  const bool freeBefore = at == 0 || !IsLetter(text[at - 1]);
  const bool freeAfter = end >= text.size() || !IsLetter(text[end]);
  switch (kind) {
    case TermKind::kAnywhere:
      return true;
    case TermKind::kStart:
      return freeBefore;
    case TermKind::kEnd:
      return freeAfter;
    case TermKind::kWhole:
    case TermKind::kPhrase:
      return freeBefore && freeAfter;
    case TermKind::kRegex:
      return true;
  }
  return false;
}

// Where word w of the criterion ends when it begins at `at` of the text; npos when it does not
// begin there.
std::size_t WordEnd(const Criterion& criterion, int w, std::string_view text, std::size_t at) {
  // Compares with the folded pattern, not the word as typed, so the text must have been folded the
  // same way. With accents folded the match may be shorter than the word, a ligature standing for
  // two letters, so the end has to be worked out rather than added up.
  const std::string_view word = criterion.Pattern(w);
  const base::LetterFold fold = criterion.FoldOf(w);
  if (!fold.accentsFolded) {
    return text.compare(at, word.size(), word) == 0 ? at + word.size() : std::string_view::npos;
  }
  return base::FoldedEnd(text, at, word, fold);
}

// Where the phrase's match whose first word ends at `first` ends at the latest; 0 when none
// does. Each next word stands after one or more non-letters; the places tried for it only
// grow, so each is tried once per word.
std::size_t PhraseEnd(const Criterion& criterion, const Term& term, std::string_view text,
                      std::size_t first) {
  // All ends reached so far are kept, not just the first. A word that begins with a letter has one
  // possible place after each end, but one made of signs may match at several within the same gap,
  // and a later word may fit after only some of them.
  std::vector<std::size_t> ends = {first};
  std::vector<std::size_t> next;
  for (int w = term.firstWord + 1; w < term.firstWord + term.wordCount; ++w) {
    next.clear();
    std::size_t tried = 0;
    for (const std::size_t end : ends) {
      // Starting at end + 1 demands at least one character between the words, and the test of
      // text[s - 1] demands that it be no letter. Taking tried + 1 when that is larger keeps
      // overlapping gaps from giving the same place twice.
      for (std::size_t s = std::max(end + 1, tried + 1); s <= text.size() && !IsLetter(text[s - 1]);
           ++s) {
        tried = s;
        const std::size_t wordEnd = WordEnd(criterion, w, text, s);
        if (wordEnd != std::string_view::npos && EdgesFit(TermKind::kWhole, text, s, wordEnd)) {
          next.push_back(wordEnd);
        }
      }
    }
    ends.swap(next);
    // Words are not empty, so a real end is at least 1 and 0 is free to mean none.
    if (ends.empty()) return 0;
  }
  return ends.back();
}

// Calls each with the term's places, by growing start for words and phrases, until each returns
// false. The search goes on one character after a place's start, not after its end, so places may
// overlap.
template <typename Each>
void EachPlace(const Criterion& criterion, int t, std::string_view text, Each each) {
  const Term& term = criterion.terms[t];
  if (term.kind == TermKind::kRegex) {
    criterion.regexes->ForEachMatch(t, text, [&each](Span span) { return each(span); });
    return;
  }
  const int w = term.firstWord;
  const std::string_view first = criterion.Pattern(w);
  const base::LetterFold fold = criterion.FoldOf(w);
  const char* const keys = base::FoldTable(fold);
  // A place may begin the word when its key is the word's first, or a ligature's.
  const auto mayBegin = [&](std::size_t at) {
    const char key = keys[static_cast<unsigned char>(text[at])];
    return key == first[0] || static_cast<unsigned char>(key) == 145 ||
           static_cast<unsigned char>(key) == 146;
  };
  // Without folded accents the first word is found by a plain search of the text. With them a
  // plain search would miss the accented spellings, so every position is tried, and the cheap test
  // of the first key passes over most that cannot fit.
  for (std::size_t at = fold.accentsFolded ? 0 : text.find(first); at < text.size();
       at = fold.accentsFolded ? at + 1 : text.find(first, at + 1)) {
    if (fold.accentsFolded && !mayBegin(at)) continue;
    std::size_t end = WordEnd(criterion, w, text, at);
    if (end == std::string_view::npos || !EdgesFit(term.kind, text, at, end)) continue;
    // The edge test above saw only the phrase's first word; the others are matched here, and end
    // moves to the end of the last.
    if (term.wordCount > 1) {
      end = PhraseEnd(criterion, term, text, end);
      if (end == 0) continue;
    }
    if (!each(Span{at, end})) return;
  }
}

// The places of term t, a field's term in its field: inside the spans, or in the texts.
template <typename Each>
void EachFieldPlace(const Criterion& criterion, int t, std::string_view text,
                    const FieldWindow* fields, Each each) {
  const Field field = criterion.terms[t].field;
  if (field == Field::kNone) {
    EachPlace(criterion, t, text, each);
    return;
  }
  // Without field values a field's term stands nowhere, which makes a ! over it hold.
  if (fields == nullptr) return;
  if (InfoOf(field).shape == FieldShape::kTexts) {
    // These places count within the field's own text, not within the window's.
    EachPlace(criterion, t, fields->texts[static_cast<std::size_t>(field)], each);
    return;
  }
  const auto bit = static_cast<std::uint8_t>(1u << static_cast<unsigned>(field));
  const std::vector<std::uint8_t>& inside = fields->inside;
  EachPlace(criterion, t, text, [&](Span place) {
    // Each letter of the place must lie inside the field, but what is not a letter, such as the
    // space between two words of a phrase, may lie outside. Characters past the end of inside
    // count as outside. Returning true passes over this place and goes on to the next.
    for (std::size_t c = place.from; c < place.to; ++c) {
      if (IsLetter(text[c]) && (c >= inside.size() || (inside[c] & bit) == 0)) return true;
    }
    return each(place);
  });
}

// Stops at the first place by returning false to the search.
bool Stands(const Criterion& criterion, int t, std::string_view text, const FieldWindow* fields) {
  bool found = false;
  EachFieldPlace(criterion, t, text, fields, [&found](Span) {
    found = true;
    return false;
  });
  return found;
}

// known: per term, 0 not looked for yet, 1 absent, 2 present.
bool Evaluate(const Criterion& criterion, std::uint8_t n, std::string_view text,
              const FieldWindow* fields, std::uint8_t* known) {
  const Node& node = criterion.nodes[n];
  switch (node.kind) {
    case NodeKind::kTerm:
      if (known[node.left] == 0) {
        known[node.left] = Stands(criterion, node.left, text, fields) ? 2 : 1;
      }
      return known[node.left] == 2;
    case NodeKind::kNot:
      return !Evaluate(criterion, node.left, text, fields, known);
    // The right side is looked at only when the left leaves the answer open, so some terms may
    // stay at 0 in known.
    case NodeKind::kAnd:
      return Evaluate(criterion, node.left, text, fields, known) &&
             Evaluate(criterion, node.right, text, fields, known);
    case NodeKind::kOr:
      return Evaluate(criterion, node.left, text, fields, known) ||
             Evaluate(criterion, node.right, text, fields, known);
    case NodeKind::kNear:
    case NodeKind::kBefore:
      // No field values are passed on: the parser refuses field terms beside NEAR and BEFORE.
      return NearHolds(criterion, node, text);
  }
  return false;
}

// Judges from the words seen alone, and errs only towards true: false means no text with these
// words can hold, true means the text still has to be looked at.
bool Bound(const Criterion& criterion, const ScanBound& bound, std::uint8_t n, std::uint32_t seen) {
  const Node& node = criterion.nodes[n];
  switch (node.kind) {
    case NodeKind::kTerm:
      // A term without needs passes for any words. With needs 011, a seen of 001 fails and 111
      // passes.
      return (bound.termNeeds[node.left] & seen) == bound.termNeeds[node.left];
    case NodeKind::kNot:
      // The scan cannot show that a denied criterion fails: a word seen may stand with the wrong
      // edges or order, so the answer stays open.
      return true;
    case NodeKind::kAnd:
      return Bound(criterion, bound, node.left, seen) && Bound(criterion, bound, node.right, seen);
    case NodeKind::kOr:
      return Bound(criterion, bound, node.left, seen) || Bound(criterion, bound, node.right, seen);
    case NodeKind::kNear:
    case NodeKind::kBefore: {
      // Both terms' words must be there; how far apart they stand is left to the text.
      const std::uint32_t needs = bound.termNeeds[node.left] | bound.termNeeds[node.right];
      return (needs & seen) == needs;
    }
  }
  return false;
}

// Marks in `negated` the terms below an odd number of !, and in `positive` those below none.
void MarkTerms(const Criterion& criterion, std::uint8_t n, int nots, bool* negated,
               bool* positive) {
  // nots counts the ! signs above the node. A term below two of them ends up in neither array, so
  // the two are not each other's opposite.
  const Node& node = criterion.nodes[n];
  switch (node.kind) {
    case NodeKind::kTerm:
      negated[node.left] = nots % 2 == 1;
      positive[node.left] = nots == 0;
      return;
    case NodeKind::kNot:
      MarkTerms(criterion, node.left, nots + 1, negated, positive);
      return;
    case NodeKind::kAnd:
    case NodeKind::kOr:
      MarkTerms(criterion, node.left, nots, negated, positive);
      MarkTerms(criterion, node.right, nots, negated, positive);
      return;
    case NodeKind::kNear:
    case NodeKind::kBefore:
      // The children here are term numbers rather than nodes, so they are marked directly instead
      // of by recursion.
      for (const std::uint8_t t : {node.left, node.right}) {
        negated[t] = nots % 2 == 1;
        positive[t] = nots == 0;
      }
      return;
  }
}

}  // namespace

std::string ParseError::Describe() const {
  return message + ", at column " + std::to_string(column);
}

bool HasFormsTerm(std::string_view typed) {
  // Works on the raw characters without parsing. A ~ counts only where a run begins and outside
  // quotes: a~b and a ~ within a phrase give false.
  bool quoted = false;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    if (typed[i] == '"') quoted = !quoted;
    if (!quoted && typed[i] == '~' && (i == 0 || IsDelimiter(typed[i - 1]))) return true;
  }
  return false;
}

// The criterion is reset in full before the first check that can fail, so after an early error it
// holds no nodes, terms or words of an earlier parse.
ParseError ParseCriterion(std::string_view typed, bool exactCase, Criterion& criterion,
                          bool accentsFolded, const FormsOf* forms) {
  while (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
  while (!typed.empty() && typed.back() == ' ') typed.remove_suffix(1);
  ParseError error;
  criterion.text.Assign(typed.substr(0, kMaxCriterion));
  criterion.formsLength = 0;
  // The patterns start as a copy of the text at the same offsets, so one word entry serves both:
  // folding overwrites the pattern, and the text stays as typed for messages and display.
  criterion.text.view().copy(criterion.patterns, criterion.text.length);
  criterion.exactCase = exactCase;
  criterion.accentsFolded = accentsFolded;
  criterion.negates = false;
  // Reset on each parse, so a caller who wants whole lines searched has to set it afterwards.
  criterion.wholeLines = false;
  criterion.fields = 0;
  criterion.root = 0;
  criterion.nodeCount = 0;
  criterion.termCount = 0;
  criterion.wordCount = 0;
  criterion.regexes.reset();
  if (typed.size() > kMaxCriterion) {
    error.column = kMaxCriterion;
    error.message = "a criterion holds at most 255 characters";
    return error;
  }
  // The text holds no line end, and the evaluation puts one between lines.
  if (const std::size_t end = typed.find_first_of("\r\n"); end != std::string_view::npos) {
    // The length was checked before, so end is at most 254 and the column fits.
    error.column = static_cast<std::uint8_t>(end + 1);
    error.message = "a criterion holds no line end";
    return error;
  }
  // Parses the criterion's own copy rather than typed, since the word offsets refer to it. The
  // patterns are folded only once the parse has succeeded.
  if (Parser(criterion.text.view(), criterion, error, forms).Run()) {
    FoldAccents(criterion, accentsFolded);
  }
  return error;
}

void FoldAccents(Criterion& criterion, bool folded) {
  criterion.accentsFolded = folded;
  for (int w = 0; w < criterion.wordCount; ++w) {
    // Decided word by word: corazon typed without its accent finds both spellings, while a word
    // typed with an accent finds only that one, even beside folded words. The flag is set before
    // FoldOf is asked for the same word.
    criterion.foldsAccents[w] = folded && !base::HoldsAccents(criterion.Word(w));
    base::FoldWord(criterion.Word(w), criterion.FoldOf(w),
                   criterion.patterns + criterion.words[w].from);
  }
}

// Must come before the first AppendWindowLine of a window. The text begins with a line end, so
// each line stands between two of them: after "love" is appended it is 6 characters long.
void StartWindowText(WindowText& window) {
  window.text[0] = '\n';
  window.length = 1;
}

std::string_view VerseText(std::string_view line, bool verseStart) {
  if (!verseStart) return line;
  // The search starts at 1 to skip the verse mark; a pair of spaces right after the mark counts.
  // In a mark followed by "GEN 1:1  love" the pair is at 8 and the text begins at 10. Without a
  // pair the line has no verse text.
  const std::size_t pair = line.find("  ", 1);
  return pair == std::string_view::npos ? std::string_view() : line.substr(pair + 2);
}

std::string_view SearchedText(const Criterion& criterion, std::string_view line, bool verseStart) {
  return criterion.wholeLines ? line : VerseText(line, verseStart);
}

void AppendWindowLine(WindowText& window, const Criterion& criterion, std::string_view line,
                      bool verseStart) {
  // Adds one character for each of the searched text, then a line end, even when the text is
  // empty. The room in window.text is not checked, so the caller must keep the appended lines
  // within it.
  const std::string_view text = SearchedText(criterion, line, verseStart);
  char* out = window.text + window.length;
  for (const char c : text) *out++ = WindowChar(c, criterion.exactCase);
  *out++ = '\n';
  window.length = static_cast<std::size_t>(out - window.text);
}

bool Holds(const Criterion& criterion, std::string_view text, const FieldWindow* fields) {
  // Starts at zero for each call, since what is known of a term is true of one text only.
  std::uint8_t known[kMaxTerms] = {};
  return Evaluate(criterion, criterion.root, text, fields, known);
}

void ForEachTermPlace(const Criterion& criterion, int t, std::string_view text,
                      const std::function<bool(Span)>& each) {
  // Leaves out both the term's field and any NEAR it belongs to; ForEachPlace takes them into
  // account.
  EachPlace(criterion, t, text, each);
}

void ForEachPlace(const Criterion& criterion, int t, std::string_view text,
                  const std::function<bool(Span)>& each, const FieldWindow* fields) {
  // A term joined by NEAR or BEFORE counts only where its partner is placed to suit, so those
  // places come from the pair. The parser gives each term to one node, so the first such node
  // found is the only one.
  for (int n = 0; n < criterion.nodeCount; ++n) {
    const Node& node = criterion.nodes[n];
    if ((node.kind == NodeKind::kNear || node.kind == NodeKind::kBefore) &&
        (node.left == t || node.right == t)) {
      ForEachNearPlace(criterion, node, t, text, each);
      return;
    }
  }
  EachFieldPlace(criterion, t, text, fields, each);
}

bool Negated(const Criterion& criterion, int t) {
  bool negated[kMaxTerms] = {};
  bool positive[kMaxTerms] = {};
  MarkTerms(criterion, criterion.root, 0, negated, positive);
  // True below an odd number of !, so a term denied twice gives false.
  return negated[t];
}

void PrepareBound(const Criterion& criterion, ScanBound& bound) {
  bound = ScanBound();
  bool negated[kMaxTerms] = {};
  bool positive[kMaxTerms] = {};
  MarkTerms(criterion, criterion.root, 0, negated, positive);
  for (int t = 0; t < criterion.termCount; ++t) {
    // A term below a ! keeps needs of 0, and Bound does not look below a ! in any case.
    if (!positive[t]) continue;
    const Term& term = criterion.terms[t];
    // Its words stand beside the lines, not in them, or an expression's text is not known
    // before it matches: every line is looked at.
    if ((term.field != Field::kNone && InfoOf(term.field).shape == FieldShape::kTexts) ||
        term.kind == TermKind::kRegex) {
      bound.complete = false;
      continue;
    }
    for (int w = term.firstWord; w < term.firstWord + term.wordCount; ++w) {
      std::string folded(criterion.Word(w));
      // Folded with the default fold, not the criterion's, even for exact case: the scan may then
      // report more lines than match, which the exact test sorts out.
      base::FoldWord(folded, {}, folded.data());
      const bool accents = criterion.FoldOf(w).accentsFolded;
      // A ligature of the text stands for two letters of the word: none is cut in two.
      const bool split = accents && folded.size() > 15 && folded.substr(14, 2) == "AE";
      // A key holds 15 characters: BROTHERLYKINDNESS becomes BROTHERLYKINDNE, so longer words may
      // share a key and the bound only grows looser. When the 15th and 16th letters are AE and
      // accents are folded, it is cut to 14.
      const ShortString<15> key(std::string_view(folded).substr(0, split ? 14 : 15));
      int slot = 0;
      // A word shares a slot only with an equal key of the same accent folding, since the two
      // foldings find different words in the text.
      while (slot < bound.wordCount &&
             !(bound.words[slot] == key.view() &&
               ((bound.accentsFolded >> slot) & 1) == (accents ? 1 : 0))) {
        ++slot;
      }
      if (slot == bound.wordCount) {
        if (slot == kMaxScanWords) {
          // With no slot left the word puts no need on its term, so the bound stays true to its
          // rule but can no longer tell which lines matter.
          bound.complete = false;
          continue;
        }
        bound.words[bound.wordCount++] = key;
        if (accents)
          bound.accentsFolded = static_cast<std::uint16_t>(bound.accentsFolded | 1u << slot);
      }
      // A phrase gathers the bits of all its words: with its two words in slots 0 and 1 its needs
      // are 011. A word repeated sets the same bit again.
      bound.termNeeds[t] |= 1u << slot;
    }
  }
}

// Bit w of seen stands for bound.words[w], so seen must come from a scan for the words of this
// same bound.
bool BoundHolds(const Criterion& criterion, const ScanBound& bound, std::uint32_t seen) {
  return Bound(criterion, bound, criterion.root, seen);
}

}  // namespace search::extended
