/*
 * Rewrites the tokens of a plain criterion as the tree, terms and words of an extended one, and
 * tells whether a criterion can be decided by its words alone. PlainAsExtended first empties the
 * criterion, then a recursive descent over the tokens appends to it, children before their parent,
 * so the root is the node added last.
 */
#include "search/plain_criterion.h"

#include "base/text.h"

namespace search {
namespace {

// Reads the tokens from the left into the criterion's tree: operands joined by & and |, each a
// word or a criterion in parentheses.
class TokenReader {
 public:
  TokenReader(const TokenList& tokens, extended::Criterion& out) : tokens_(tokens), out_(out) {}

  std::uint8_t Expression() {
    std::uint8_t node = Operand();
    // Both operators bind equally and group from the left: a | b & c becomes (a | b) & c. Another
    // token, such as a closing parenthesis, ends the expression and is left for the caller.
    while (tokens_[at_].Kind == kSymbol &&
           (tokens_[at_].Code == kAnd || tokens_[at_].Code == kOr)) {
      const extended::NodeKind kind =
          tokens_[at_].Code == kAnd ? extended::NodeKind::kAnd : extended::NodeKind::kOr;
      ++at_;
      const std::uint8_t right = Operand();
      node = AddNode(kind, node, right);
    }
    return node;
  }

 private:
  std::uint8_t Operand() {
    const Token& token = tokens_[at_++];
    // A term node's left is an index into the terms, not the nodes; its right is unused.
    if (token.Kind == kWord) return AddNode(extended::NodeKind::kTerm, AddTerm(token), 0);
    // An open parenthesis, as the criterion is valid: its criterion, then the closing one.
    const std::uint8_t inner = Expression();
    ++at_;
    return inner;
  }

  std::uint8_t AddTerm(const Token& token) {
    // Words are kept one space apart: love & brother gives the text "love brother", with brother
    // from 5, at column 6.
    if (!out_.text.empty()) out_.text.Append(" ");
    const std::size_t from = out_.text.size();
    out_.text.Append(token.Text.view());
    extended::TermWord& word = out_.words[out_.wordCount];
    word.from = static_cast<std::uint16_t>(from);
    word.length = static_cast<std::uint8_t>(token.Text.size());
    extended::Term& term = out_.terms[out_.termCount];
    term.kind = extended::TermKind::kAnywhere;
    term.firstWord = out_.wordCount++;
    term.wordCount = 1;
    term.column = static_cast<std::uint8_t>(from + 1);
    term.field = extended::Field::kNone;
    return out_.termCount++;
  }

  std::uint8_t AddNode(extended::NodeKind kind, std::uint8_t left, std::uint8_t right) {
    out_.nodes[out_.nodeCount] = {kind, left, right};
    return out_.nodeCount++;
  }

  const TokenList& tokens_;
  int at_ = 1;
  extended::Criterion& out_;
};

}  // namespace

void PlainAsExtended(const TokenList& tokens, extended::Criterion& criterion, bool accentsFolded) {
  criterion.text.Assign("");
  criterion.formsLength = 0;
  criterion.exactCase = false;
  criterion.negates = false;
  criterion.wholeLines = true;
  criterion.fields = 0;
  criterion.nodeCount = 0;
  criterion.termCount = 0;
  criterion.wordCount = 0;
  criterion.root = TokenReader(tokens, criterion).Expression();
  // Copied only now, since reading the tokens is what fills the text.
  criterion.text.view().copy(criterion.patterns, criterion.text.size());
  extended::FoldAccents(criterion, accentsFolded);
}

bool WordsDecide(const extended::Criterion& criterion) {
  if (!criterion.wholeLines || criterion.exactCase || criterion.negates) return false;
  for (int t = 0; t < criterion.termCount; ++t) {
    const extended::Term& term = criterion.terms[t];
    if (term.kind != extended::TermKind::kAnywhere || term.wordCount != 1 ||
        criterion.words[term.firstWord].length > 15) {
      return false;
    }
  }
  // Each term has one word here, so this bounds the words too.
  return criterion.termCount <= extended::kMaxScanWords;
}

}  // namespace search
