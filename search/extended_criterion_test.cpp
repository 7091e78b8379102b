/*
 * Tests the extended criterion language from text to answer. ParseCriterion fills a Criterion
 * whose nodes, terms and words refer to one another by index, starting at root; Show turns that
 * tree back into text so that a test can compare its shape as a string. Malformed input is checked
 * through the message and column that the ParseError describes. Well-formed criteria are then run
 * over small windows of lines by two evaluators, the engine's Holds and the plain Evaluate, and
 * both must give the answer written in the table. The last tests look at the pieces under the
 * engine: the places of a single term, and the bound on which words must be present.
 */
#include "search/extended_criterion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/extended_plain.h"

namespace search::extended {
namespace {

// Writes one term as a mark for its kind followed by its words. The kind's number indexes marks,
// so the table must keep the order of the TermKind values and grow with them; a kind past the last
// mark would read outside the array.
std::string ShowTerm(const Criterion& c, int t) {
  const Term& term = c.terms[t];
  const char* marks[] = {"", "=", "start:", "end:", "phrase:", "regex:"};
  std::string out = marks[static_cast<int>(term.kind)];
  // A term owns the words from firstWord up to, but not including, firstWord + wordCount. A phrase
  // of three words prints as love+of+money, while a regular expression is one word, blanks and
  // slashes included, and so prints without a +.
  for (int w = term.firstWord; w < term.firstWord + term.wordCount; ++w) {
    out += (w > term.firstWord ? "+" : "") + std::string(c.Word(w));
  }
  return out;
}

// Walks the tree from node n and puts parentheses round whatever joins two operands, which makes
// the grouping visible: for "a | b & c" the root is the And node, its left child is the Or node,
// and the result is ((a | b) & c). What left and right index depends on the kind: nodes under !, &
// and |, but terms under a term, NEAR or BEFORE node. Mixing the two up would print an unrelated
// entry.
std::string Show(const Criterion& c, int n) {
  const Node& node = c.nodes[n];
  switch (node.kind) {
    case NodeKind::kTerm:
      return ShowTerm(c, node.left);
    case NodeKind::kNear:
    case NodeKind::kBefore:
      // Both sides go to ShowTerm and not back to Show, since words near each other are terms and
      // cannot be whole subtrees; this is why a ( after NEAR/3 is a parse error.
      return "(" + ShowTerm(c, node.left) + (node.kind == NodeKind::kNear ? " near" : " before") +
             std::to_string(node.distance) + " " + ShowTerm(c, node.right) + ")";
    case NodeKind::kNot:
      return "!" + Show(c, node.left);
    case NodeKind::kAnd:
      return "(" + Show(c, node.left) + " & " + Show(c, node.right) + ")";
    case NodeKind::kOr:
      return "(" + Show(c, node.left) + " | " + Show(c, node.right) + ")";
  }
  // Reached only by a kind that no case above returns for, so that a tree with such a node fails
  // its comparison visibly.
  return "?";
}

// & and | bind equally and group from the left, so only parentheses change the order, and these
// leave no node of their own: ((a)) is just a. NEAR and BEFORE bind tighter than !, hence !a
// NEAR/2 b negates the pair. Without a slash, near and before are ordinary words. A * on both ends
// means the same as none, as a bare word is found anywhere inside others.
TEST(ExtendedParse, TermsAndOperatorsMakeTheTreeFromTheLeft) {
  const struct {
    const char* criterion;
    const char* tree;
  } kCases[] = {
      {"love", "love"},
      {"  =love  ", "=love"},
      {"love*", "start:love"},
      {"*love", "end:love"},
      {"*love*", "love"},
      {"\"love of  money\"", "phrase:love+of+money"},
      {"a | b & c", "((a | b) & c)"},
      {"a & (b | c)", "(a & (b | c))"},
      {"shepherd&!sheep", "(shepherd & !sheep)"},
      {"!(a|b)", "!(a | b)"},
      {"!!a", "!!a"},
      {"((a))", "a"},
      {"3:16 | love,", "(3:16 | love,)"},
      {"=LORD&\"my shepherd\"", "(=LORD & phrase:my+shepherd)"},
      // NEAR and BEFORE join the terms beside them before & and | join anything.
      {"love NEAR/3 god", "(love near3 god)"},
      {"=love near/12 \"of god\" & faith*", "((=love near12 phrase:of+god) & start:faith)"},
      {"a | *b BEFORE/1 c", "(a | (end:b before1 c))"},
      {"!a NEAR/2 b", "!(a near2 b)"},
      {"near & before", "(near & before)"},
      // A regular expression holds what it likes between its slashes.
      {"/lov(e|ed|eth)/ & =god", "(regex:lov(e|ed|eth) & =god)"},
      {"/a b & c\\/d/ BEFORE/2 e", "(regex:a b & c\\/d before2 e)"},
  };
  for (const auto& c : kCases) {
    auto parsed = std::make_unique<Criterion>();
    const ParseError error = ParseCriterion(c.criterion, false, *parsed);
    // The ASSERT leaves the test on a failed parse, so Show does not walk a tree that was not
    // finished.
    ASSERT_FALSE(error.failed()) << c.criterion << ": " << error.Describe();
    EXPECT_EQ(Show(*parsed, parsed->root), c.tree) << c.criterion;
  }
}

// Columns count from 1 and point at what the user has to change. An unclosed quote, parenthesis or
// regular expression is reported where it opens; a missing right operand is reported at the
// operator when the text ends there ("love &", column 6), but at the unexpected token when one
// follows ("love & | hope", column 8). Errors inside a regular expression are counted from the
// start of the criterion, so the open ( in "love & /lov(e/" is at column 12.
TEST(ExtendedParse, MalformedCriteriaSayWhatIsWrongAndWhere) {
  const struct {
    const char* criterion;
    const char* message;
  } kCases[] = {
      {"love of money", "put & or | between love and of, at column 6"},
      {"\"love of money", "close the quote with another \", at column 1"},
      {"shepherd & !", "put a word, a phrase or ( after the !, at column 12"},
      {"love &", "put a word, a phrase or ( after the &, at column 6"},
      {"& love", "put a word, a phrase or ( before the &, at column 1"},
      {"love & | hope", "put a word, a phrase or ( between & and |, at column 8"},
      {"(love & hope", "close the ( with a ), at column 1"},
      {"love & hope)", "the ) closes no (, at column 12"},
      {"love & ()", "put a criterion between ( and ), at column 8"},
      {"(love) (hope)", "put & or | between ) and (, at column 8"},
      {"\"my shepherd\" love", "put & or | between \"my shepherd\" and love, at column 15"},
      {"love \"\"", "put the words of a phrase between the quotes, at column 6"},
      {"\"  \"", "put the words of a phrase between the quotes, at column 1"},
      {"= love", "put a word right after the =, at column 1"},
      {"*", "put a word with the *, at column 1"},
      {"lo*ve", "a * goes only at the start or end of a word: lo*ve, at column 1"},
      {"=love*", "a whole word takes no *: =love*, at column 1"},
      {"lo=ve", "an = goes only right before a word, as in =love: lo=ve, at column 1"},
      {"   ", "type a criterion, at column 1"},
      {"love\nof", "a criterion holds no line end, at column 5"},
      {"love NEAR/ god", "put a number of words after NEAR/, as in NEAR/3, at column 6"},
      {"love before/x god", "put a number of words after before/, as in before/3, at column 6"},
      {"love NEAR/0 god", "put 1 to 255 words after NEAR/, at column 6"},
      {"love NEAR/256 god", "put 1 to 255 words after NEAR/, at column 6"},
      {"love NEAR/3", "put a word, a phrase or a regular expression after the NEAR/3, at column 6"},
      {"love NEAR/3 (god)",
       "put a word, a phrase or a regular expression after the NEAR/3, at column 13"},
      {"a NEAR/3 b NEAR/3 c", "put & or | between b and NEAR/3, at column 12"},
      {"(a) NEAR/3 b", "put & or | between ) and NEAR/3, at column 5"},
      {"NEAR/3 b", "put a word, a phrase or ( before the NEAR/3, at column 1"},
      {"love & /lov(e/", "fix the regular expression: missing ), at column 12"},
      {"/a**/", "fix the regular expression: bad repetition operator, at column 3"},
      {"/ab\\/", "close the regular expression with another /, at column 1"},
      {"love | //", "put a regular expression between the /, at column 8"},
  };
  for (const auto& c : kCases) {
    auto parsed = std::make_unique<Criterion>();
    // The full text is compared, wording and column together, so rewording a message in the parser
    // means changing its row here too.
    EXPECT_EQ(ParseCriterion(c.criterion, false, *parsed).Describe(), c.message) << c.criterion;
  }
  auto parsed = std::make_unique<Criterion>();
  EXPECT_EQ(ParseCriterion(std::string(256, 'a'), false, *parsed).Describe(),
            "a criterion holds at most 255 characters, at column 255");
  // The longest length allowed: 255 characters pass where 256 fail. It parses into the same
  // Criterion as the failed call before it, so a failure must leave nothing behind that spoils the
  // next parse.
  EXPECT_FALSE(ParseCriterion(std::string(255, 'a'), false, *parsed).failed());
}

// ~word stands for its forms, each a whole word in the case typed, joined by | from the left;
// a word the text has no form of stands for itself.
TEST(ExtendedParse, FormsOfAWordAreItsWholeFormsJoinedByOr) {
  // Knows only the word in capitals and answers in capitals, so the parser has to look up "take"
  // as TAKE and then give the forms the case that was typed: from ~Take, TAKEN becomes Taken. An
  // empty list makes the word its own single form, as for ~zebra.
  const FormsOf forms = [](std::string_view word) {
    return word == "TAKE" ? std::vector<std::string>{"TAKE", "TAKEN", "TOOK"}
                          : std::vector<std::string>();
  };
  const struct {
    const char* criterion;
    const char* tree;
  } kCases[] = {
      {"~take", "((=take | =taken) | =took)"},
      {"~Take & !love", "(((=Take | =Taken) | =Took) & !love)"},
      {"~TAKE", "((=TAKE | =TAKEN) | =TOOK)"},
      {"~zebra | \"~take\"", "(=zebra | phrase:~take)"},
  };
  for (const auto& c : kCases) {
    auto parsed = std::make_unique<Criterion>();
    const ParseError error = ParseCriterion(c.criterion, false, *parsed, false, &forms);
    ASSERT_FALSE(error.failed()) << c.criterion << ": " << error.Describe();
    EXPECT_EQ(Show(*parsed, parsed->root), c.tree) << c.criterion;
  }
  auto parsed = std::make_unique<Criterion>();
  EXPECT_EQ(ParseCriterion("love & ~=take", false, *parsed, false, &forms).Describe(),
            "a ~ goes right before a word alone, as in ~take: ~=take, at column 8");
  // Without a source of forms a ~word is an error and does not quietly fall back to the word
  // itself.
  EXPECT_EQ(ParseCriterion("~take", false, *parsed).Describe(),
            "~take needs the words of a translation, at column 1");
  // Two hundred copies of one form still overflow the criterion, so repeated forms count towards
  // the limit.
  const FormsOf many = [](std::string_view) { return std::vector<std::string>(200, "FORM"); };
  EXPECT_EQ(ParseCriterion("~take", false, *parsed, false, &many).Describe(),
            "~take has more forms than a criterion holds, at column 1");
}

// The window's lines, each a verse start when it begins with the mark.
bool FastHolds(const std::vector<std::string>& lines, const std::string& criterion,
               bool exactCase) {
  auto parsed = std::make_unique<Criterion>();
  // An EXPECT, because the fatal ASSERT macros can only be used in functions that return void. A
  // criterion that fails to parse is therefore reported here and evaluation still goes on.
  EXPECT_FALSE(ParseCriterion(criterion, exactCase, *parsed).failed()) << criterion;
  auto text = std::make_unique<WindowText>();
  // The text must be started before the first line is appended, and the lines must come in window
  // order, since phrases and word distances run on from one line to the next.
  StartWindowText(*text);
  for (const std::string& line : lines) {
    AppendWindowLine(*text, *parsed, line, !line.empty() && line[0] == '\x1f');
  }
  return Holds(*parsed, text->view());
}

// Puts the same question to the plain evaluation, which gets the raw lines with their marks and
// walks the tree from its root. The criterion comes from the same parser as in FastHolds, so
// agreement between the two cannot reveal a parsing mistake; only the expected answer in the table
// can.
bool PlainHolds(const std::vector<std::string>& lines, const std::string& criterion,
                bool exactCase) {
  auto parsed = std::make_unique<Criterion>();
  EXPECT_FALSE(ParseCriterion(criterion, exactCase, *parsed).failed()) << criterion;
  plain::Window w;
  w.lines = lines;
  return plain::extended::Evaluate(*parsed, parsed->root, plain::extended::Texts(w, exactCase));
}

// Distance is the difference in word positions: in "love one another" the outer words are 1 and 3,
// so NEAR/2 holds and NEAR/1 does not. From a phrase it is counted from the nearer end: in "the
// love of money is", "the love" ends at word 2 and "is" is word 5, so it takes NEAR/3. Two places
// in the same word are not near each other. A verse's text begins after the pair of blanks behind
// its reference, so a verse start without that pair has no text to find.
TEST(ExtendedTerms, EachKindOfTermFindsWhatItSays) {
  const struct {
    // A hex escape takes in all hex digits that follow it, so the letter after \x1f in a row must
    // not be one of A to F or a digit. For a book such as ACT, split the literal: "\x1f" "ACT 1:1
    // ...".
    std::vector<std::string> window;
    const char* criterion;
    bool exactCase;
    bool holds;
  } kCases[] = {
      // A whole word at a line start, after an apostrophe, before a verse end.
      {{"\x1fGEN 1:1  love is kind"}, "=love", false, true},
      {{"\x1fGEN 1:1  beloved"}, "=love", false, false},
      {{"\x1fGEN 1:1  the", "love of God"}, "=love", false, true},
      {{"\x1fGEN 1:1  the people's love"}, "=love", false, true},
      {{"\x1fGEN 1:1  the people's love"}, "=s", false, true},
      {{"\x1fGEN 1:1  he is in love", "\x1fGEN 1:2  so"}, "=love", false, true},
      {{"\x1fGEN 1:1  he is in lovely"}, "=love", false, false},
      // A letter of code page 437 is a letter: no whole word before it.
      {{"\x1fGEN 1:1  caf\x82"}, "=caf", false, false},
      {{"\x1fGEN 1:1  caf\x82"}, "caf", false, true},
      // Starts and ends of words.
      {{"\x1fGEN 1:1  they loved"}, "love*", false, true},
      {{"\x1fGEN 1:1  beloved"}, "love*", false, false},
      {{"\x1fGEN 1:1  a glove"}, "*love", false, true},
      {{"\x1fGEN 1:1  lovely"}, "*love", false, false},
      {{"\x1fGEN 1:1  my sister"}, "sist", false, true},
      // The mark and the reference are not text.
      {{"\x1fGEN 1:1  in the beginning"}, "gen", false, false},
      {{"\x1fGEN 1:1  in the beginning"}, "=gen", false, false},
      {{"\x1fJOH 3:16  for God so loved"}, "3:16", false, false},
      {{"\x1fGEN 1:1 no pair of blanks"}, "pair", false, false},
      {{"\x1fGEN 1:1  in the", "GEN of a line"}, "=gen", false, true},
      // A phrase on one line, across two lines, across two verses, broken by a letter.
      {{"\x1fTI1 6:10  For the love of money is"}, "\"love of money\"", false, true},
      {{"\x1fTI1 6:10  For the love", "of money is"}, "\"love of money\"", false, true},
      {{"\x1fTI1 6:10  the love of", "\x1fTI1 6:11  money, and"}, "\"love of money\"", false, true},
      {{"\x1fTI1 6:10  the love, of; money"}, "\"love of money\"", false, true},
      {{"\x1fTI1 6:10  the love xof money"}, "\"love of money\"", false, false},
      {{"\x1fTI1 6:10  the love ofmoney"}, "\"love of money\"", false, false},
      {{"\x1fTI1 6:10  the money of love"}, "\"love of money\"", false, false},
      {{"\x1fTI1 6:10  the lovely of money"}, "\"love of money\"", false, false},
      {{"\x1fPSA 23:1  The LORD is my shepherd"}, "\"my shepherd\"", false, true},
      // Negation within the window.
      {{"\x1fJOH 10:2  the shepherd"}, "shepherd & !sheep", false, true},
      {{"\x1fJOH 10:2  the shepherd of the sheep"}, "shepherd & !sheep", false, false},
      {{"\x1fJOH 10:2  the shepherd", "\x1fJOH 10:3  the sheep"},
       "shepherd & !sheep",
       false,
       false},
      {{"\x1fGEN 1:1  love"}, "!(love | hope)", false, false},
      {{"\x1fGEN 1:1  faith"}, "!(love | hope)", false, true},
      // Left to right: a | b & c is (a | b) & c.
      {{"\x1fGEN 1:1  a"}, "a | b & c", false, false},
      {{"\x1fGEN 1:1  c"}, "a & b | c", false, true},
      // Case.
      {{"\x1fGEN 1:1  the Lord"}, "=LORD", false, true},
      {{"\x1fGEN 1:1  the Lord"}, "=LORD", true, false},
      {{"\x1fGEN 1:1  the LORD"}, "=LORD", true, true},
      {{"\x1fGEN 1:1  the LORD"}, "\"the LORD\"", true, true},
      {{"\x1fGEN 1:1  The LORD"}, "\"the LORD\"", true, false},
      // Words near each other: either order for NEAR, in order for BEFORE, counted in words
      // across punctuation, line and verse ends; the reference is no word.
      {{"\x1fGEN 1:1  love one another"}, "love NEAR/2 another", false, true},
      {{"\x1fGEN 1:1  love one another"}, "love NEAR/1 another", false, false},
      {{"\x1fGEN 1:1  love one another"}, "another NEAR/2 love", false, true},
      {{"\x1fGEN 1:1  love one another"}, "another BEFORE/2 love", false, false},
      {{"\x1fGEN 1:1  the love", "\x1fGEN 1:2  of God"}, "love BEFORE/2 =god", false, true},
      {{"\x1fGEN 1:1  the love", "\x1fGEN 1:2  of God"}, "love BEFORE/1 =god", false, false},
      {{"\x1fGEN 1:1  love,", "of; God's"}, "=love BEFORE/2 =god", false, true},
      {{"\x1fGEN 1:1  beloved of God"}, "=love BEFORE/2 =god", false, false},
      {{"\x1fGEN 1:1  beloved of God"}, "love BEFORE/2 =god", false, true},
      {{"\x1fGEN 1:1  love"}, "love NEAR/3 love", false, false},
      {{"\x1fGEN 1:1  love and love"}, "love NEAR/3 love", false, true},
      {{"\x1fGEN 1:1  he loved"}, "love NEAR/1 d", false, false},
      {{"\x1fGEN 1:1  the love of money is"}, "\"the love\" NEAR/3 =is", false, true},
      {{"\x1fGEN 1:1  the love of money is"}, "\"the love\" NEAR/2 =is", false, false},
      {{"\x1fGEN 1:1  God so loved"}, "=so BEFORE/1 =loved & =god", false, true},
      {{"\x1fGEN 1:1  God so loved"}, "!(god NEAR/1 so)", false, false},
      {{"\x1fGEN 1:1  the Lord", "\x1fGEN 1:2  the LORD"}, "=LORD NEAR/1 =the", true, true},
      {{"\x1fGEN 1:1  the Lord thy"}, "=LORD NEAR/1 =thy", true, false},
      // Regular expressions, over the verse text, a line end read as a blank.
      {{"\x1fGEN 1:1  he loveth"}, "/lov(e|ed|eth)\\b/", false, true},
      {{"\x1fGEN 1:1  he lovely"}, "/lov(e|ed|eth)\\b/", false, false},
      {{"\x1fGEN 1:1  the love", "of God"}, "/love of/", false, true},
      {{"\x1fGEN 1:1  in the beginning"}, "/gen/", false, false},
      {{"\x1fGEN 1:1  the Lord"}, "/LORD/", true, false},
      {{"\x1fGEN 1:1  the Lord"}, "/LORD/", false, true},
      {{"\x1fGEN 1:1  the Lord"}, "/^ the/ & !/sheep/", false, true},
      {{"\x1fGEN 1:1  love one another"}, "/an.ther/ NEAR/2 love", false, true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(FastHolds(c.window, c.criterion, c.exactCase), c.holds)
        << c.criterion << " in " << c.window.front() << (c.exactCase ? ", case" : "");
    EXPECT_EQ(PlainHolds(c.window, c.criterion, c.exactCase), c.holds)
        << "plain: " << c.criterion << " in " << c.window.front();
  }
}

// Terms are numbered in the order typed: the phrase is 0 and =of is 1. The text is already in
// capitals, as the criterion ignores case, and has a line end on both sides.
TEST(ExtendedTerms, EveryPlaceOfATermIsGivenAPhraseAsAWhole) {
  auto parsed = std::make_unique<Criterion>();
  ASSERT_FALSE(ParseCriterion("\"love of money\" | =of", false, *parsed).failed());
  const std::string text = "\nTHE LOVE OF\nMONEY, OF LOVE OF GOLD\n";
  std::vector<std::pair<std::size_t, std::size_t>> phrase;
  ForEachPlace(*parsed, 0, text, [&](Span s) {
    phrase.push_back({s.from, s.to});
    // Returning true asks for the next place, so the list shows that the phrase is found once and
    // not once for each of its words.
    return true;
  });
  // The span is half open: LOVE starts at offset 5, the line end inside the phrase counts as a
  // gap, and MONEY ends before the comma at 18. The later LOVE OF GOLD starts like the phrase but
  // fails at its third word.
  EXPECT_EQ(phrase, (std::vector<std::pair<std::size_t, std::size_t>>{{5, 18}}));
  int ofs = 0;
  ForEachPlace(*parsed, 1, text, [&](Span) { return ++ofs > 0; });
  EXPECT_EQ(ofs, 3);
  EXPECT_FALSE(Negated(*parsed, 0));
}

// The bound lists words whose absence can rule a window out. LOVE appears in two terms but is
// listed once, and SHEEP is left out because a negated term can hold without its word. The words
// are in capitals since case is ignored.
TEST(ExtendedBound, OnlyTermsOutsideANotNeedTheirWords) {
  auto parsed = std::make_unique<Criterion>();
  ASSERT_FALSE(ParseCriterion("\"love of\" & !sheep & (love | faith*)", false, *parsed).failed());
  ScanBound bound;
  PrepareBound(*parsed, bound);
  // Checked with ASSERT so that the lines below do not read entries that were not filled in.
  ASSERT_EQ(bound.wordCount, 3);
  EXPECT_EQ(bound.words[0].view(), "LOVE");
  EXPECT_EQ(bound.words[1].view(), "OF");
  EXPECT_EQ(bound.words[2].view(), "FAITH");
  EXPECT_TRUE(bound.complete);
  // Bit i of the mask says that words[i] was seen. 0b011 is LOVE and OF, enough for the phrase and
  // for love in the parentheses. A true answer means only that a match is possible, as the words
  // may not stand together and sheep may be present.
  EXPECT_TRUE(BoundHolds(*parsed, bound, 0b011));
  // 0b101 is LOVE and FAITH; without OF the phrase cannot hold, and it is joined by &, so the
  // whole criterion is ruled out.
  EXPECT_FALSE(BoundHolds(*parsed, bound, 0b101));
  EXPECT_TRUE(Negated(*parsed, 1));
}

}  // namespace
}  // namespace search::extended
