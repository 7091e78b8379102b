/*
 * Checks field terms on small cases worked out by hand, from the typed criterion to the answer on
 * one window. Criteria are first parsed alone, and their terms or error messages compared. Then a
 * fixed window of three lines is searched twice, by the engine's window text and field window and
 * by the plain evaluation, and both are held to the same expected answer. The two sides get their
 * field values separately, as offsets into the verse and as flags per character, so a change to
 * the window's lines must be made in both. Last comes the bound that decides which words are
 * looked for in the lines.
 */
#include "search/field_terms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/extended_criterion.h"
#include "search/extended_plain.h"

namespace search::extended {
namespace {

// Rows that must parse to exactly one term are followed by rows that must fail. In "mynote:a:b"
// the first colon ends the field's name and the second belongs to the word, while "3:16" has no
// field's name before its colon and stays a word.
TEST(FieldTerms, AFieldNameAndAColonLimitAnyTermThatStandsAlone) {
  const struct {
    const char* criterion;
    Field field;
    TermKind kind;
    const char* words;  // joined by +
  } kCases[] = {
      {"red:kingdom", Field::kRed, TermKind::kAnywhere, "kingdom"},
      {"RED:=Kingdom", Field::kRed, TermKind::kWhole, "Kingdom"},
      {"added:is*", Field::kAdded, TermKind::kStart, "is"},
      {"divine:*lord", Field::kDivine, TermKind::kEnd, "lord"},
      {"note:\"heb. expansion\"", Field::kNote, TermKind::kPhrase, "heb.+expansion"},
      {"title:maschil", Field::kTitle, TermKind::kAnywhere, "maschil"},
      {"mynote:a:b", Field::kMyNote, TermKind::kAnywhere, "a:b"},
      {"note:/heb(rew)? (ex|ar)/", Field::kNote, TermKind::kRegex, "heb(rew)? (ex|ar)"},
      // A word that ends in a colon, or that begins with another sign, is a word.
      {"LORD:", Field::kNone, TermKind::kAnywhere, "LORD:"},
      {"3:16", Field::kNone, TermKind::kAnywhere, "3:16"},
      {"=redx:x", Field::kNone, TermKind::kWhole, "redx:x"},
      {"*note:", Field::kNone, TermKind::kEnd, "note:"},
  };
  for (const auto& c : kCases) {
    auto parsed = std::make_unique<Criterion>();
    const ParseError error = ParseCriterion(c.criterion, false, *parsed);
    ASSERT_FALSE(error.failed()) << c.criterion << ": " << error.Describe();
    ASSERT_EQ(parsed->termCount, 1) << c.criterion;
    const Term& term = parsed->terms[0];
    std::string words;
    // A term's words are a run in the criterion's word list, from firstWord on for wordCount
    // words; a phrase of two gives "heb.+expansion".
    for (int w = term.firstWord; w < term.firstWord + term.wordCount; ++w) {
      words += (w > term.firstWord ? "+" : "") + std::string(parsed->Word(w));
    }
    EXPECT_EQ(term.field, c.field) << c.criterion;
    EXPECT_EQ(term.kind, c.kind) << c.criterion;
    EXPECT_EQ(words, c.words) << c.criterion;
    // The column is that of the field's name, not of the operand after the colon: "red:kingdom"
    // stands at 1, not at 5.
    EXPECT_EQ(term.column, 1) << c.criterion;
    // The criterion gathers its fields as bits, the same form as `wanted`: note is field 4, so the
    // mask is 16. A term without a field sets no bit, not bit 0.
    EXPECT_EQ(parsed->fields, c.field == Field::kNone ? 0u : 1u << static_cast<unsigned>(c.field))
        << c.criterion;
  }
  // The messages are compared whole, so a new row in kFields changes the first one. Columns count
  // from 1: in "red:kingdom heaven" the field's term takes 1 to 11, the blank 12, and heaven is
  // reported at 13.
  const struct {
    const char* criterion;
    const char* message;
  } kErrors[] = {
      {"love & nte:hebrew",
       "there is no field nte: the fields are red, added, divine, note, title, mynote, topic, "
       "at column 8"},
      {"red:=", "put a word right after the =, at column 1"},
      {"red:\"kingdom", "close the quote with another \", at column 1"},
      {"red:kingdom heaven", "put & or | between red:kingdom and heaven, at column 13"},
      {"love | =red:father", "put the = after the colon: red:=father, at column 8"},
      {"red:/king(dom)?/", "put a word or a phrase after the red:, at column 1"},
      {"red:kingdom NEAR/3 heaven",
       "a field's term takes no NEAR/3: join it with & instead, at "
       "column 13"},
      {"*Note:heb*", "put the * after the colon: Note:*heb*, at column 1"},
  };
  for (const auto& c : kErrors) {
    auto parsed = std::make_unique<Criterion>();
    EXPECT_EQ(ParseCriterion(c.criterion, false, *parsed).Describe(), c.message) << c.criterion;
  }
}

// A window of GEN 1:1 (two lines) and GEN 1:2, with the values given to GEN 1:1: its words of
// Christ on "kingdom of" (line 1) to "heaven" (line 2), the divine name LORD, a note and a
// heading; GEN 1:2 has a note of its own.
const std::vector<std::string> kWindow = {"\x1fGEN 1:1  the kingdom of", "heaven is the LORD's",
                                          "\x1fGEN 1:2  kingdom come"};
// The verse text of GEN 1:1 is "the kingdom of heaven is the LORD's".
FieldValues GivenValues() {
  FieldValues values;
  const text::VerseKey first{1, 1, 1};
  // Offsets run on through the verse's lines, with one character between two lines: "the kingdom
  // of" takes 0 to 13, so heaven begins at 15 and the span [4, 21) ends right after it.
  values.AddSpan(Field::kRed, first, 4, 17);     // "kingdom of heaven"
  // LORD is at 14 in the second line, which begins at 15 in the verse text, hence 29. The span
  // stops before the apostrophe, which the "lord's" case below depends on.
  values.AddSpan(Field::kDivine, first, 29, 4);  // "LORD"
  values.AddText(Field::kNote, first, "Heb. expansion");
  values.AddText(Field::kTitle, first, "The Creation");
  values.AddText(Field::kNote, {1, 1, 2}, "Or, reign");
  return values;
}

// Builds the window as a reader would, a line at a time, and evaluates the criterion on it. Null
// values leave the field window out altogether, which is not the same as a window with empty
// fields.
bool EngineHolds(const Criterion& c, const FieldValues* values) {
  auto text = std::make_unique<WindowText>();
  FieldWindow fields;
  StartWindowText(*text);
  StartFieldWindow(fields, c.fields);
  for (const std::string& line : kWindow) {
    const bool start = line[0] == '\x1f';
    if (values != nullptr) {
      // This must come before the line is appended: text->length is then still the place where the
      // line's text will stand. After the append it would point past the line, and the spans would
      // be marked on the wrong characters.
      AddFieldLine(fields, *values, c.fields, line, start, text->length, c.exactCase);
    }
    AppendWindowLine(*text, c, line, start);
  }
  return Holds(c, text->view(), values != nullptr ? &fields : nullptr);
}

// The same values said plainly, character by character of each line.
plain::extended::WindowFields PlainFields(bool exactCase) {
  // Here the places are counted within each line and not through the verse: the red span becomes 4
  // to 13 of the first line and 0 to 5 of the second, and LORD 14 to 17 of the second. The vectors
  // are as long as the lines without their references: 14, 20 and 12.
  plain::extended::WindowFields fields;
  const std::uint32_t red = 1u << static_cast<unsigned>(Field::kRed);
  const std::uint32_t divine = 1u << static_cast<unsigned>(Field::kDivine);
  // "the kingdom of" / "heaven is the LORD's" / "kingdom come"
  std::vector<std::uint32_t> one(14, 0);
  std::vector<std::uint32_t> two(20, 0);
  for (std::size_t c = 4; c < 14; ++c) one[c] = red;
  for (std::size_t c = 0; c < 6; ++c) two[c] = red;
  for (std::size_t c = 14; c < 18; ++c) two[c] = divine;
  fields.inside = {one, two, std::vector<std::uint32_t>(12, 0)};
  // The texts are folded to upper case here unless case counts, in step with the window's text,
  // which is given the same flag.
  const auto fold = [exactCase](const std::string& s) { return exactCase ? s : plain::Upper(s); };
  // The order is that of the verses, since "expansion or" has to run from the end of the first
  // note into the start of the second.
  fields.texts[static_cast<std::size_t>(Field::kNote)] = {fold("Heb. expansion"),
                                                          fold("Or, reign")};
  fields.texts[static_cast<std::size_t>(Field::kTitle)] = {fold("The Creation")};
  return fields;
}

TEST(FieldTerms, ATermStandsInsideItsFieldsSpansOrInItsTexts) {
  const struct {
    const char* criterion;
    bool exactCase;
    bool holds;
  } kCases[] = {
      {"red:kingdom", false, true},
      {"red:=heaven", false, true},
      {"red:\"kingdom of heaven\"", false, true},
      {"red:\"of heaven is\"", false, false},  // "is" stands outside the words of Christ
      {"red:kingdom & red:heaven", false, true},
      {"red:come", false, false},
      {"red:the", false, false},
      {"divine:lord", false, true},
      {"divine:=LORD", true, true},
      {"divine:=Lord", true, false},
      {"divine:\"lord's\"", false, false},  // the divine name ends before the apostrophe
      {"added:is", false, false},
      {"note:hebrew", false, false},
      {"note:=heb", false, true},
      {"note:reign & note:expansion", false, true},
      {"note:\"expansion or\"", false, true},  // the texts are lines, as the verse lines are
      {"title:creation", false, true},
      {"note:/expan.ion/ & title:/cre.tion/", false, true},
      {"note:/reigns/", false, false},
      {"title:kingdom", false, false},
      {"!note:reign", false, false},
      {"kingdom & !red:come", false, true},
      {"mynote:kingdom", false, false},
  };
  const FieldValues values = GivenValues();
  for (const auto& c : kCases) {
    auto parsed = std::make_unique<Criterion>();
    ASSERT_FALSE(ParseCriterion(c.criterion, c.exactCase, *parsed).failed()) << c.criterion;
    EXPECT_EQ(EngineHolds(*parsed, &values), c.holds) << c.criterion;
    plain::Window w;
    w.lines = kWindow;
    const plain::extended::WindowFields fields = PlainFields(c.exactCase);
    // Each side is held to the written answer and not to the other, so an error that both shared
    // would still show.
    EXPECT_EQ(plain::extended::Evaluate(*parsed, parsed->root,
                                        plain::extended::Texts(w, c.exactCase), &fields),
              c.holds)
        << "plain: " << c.criterion;
    // Without values a field's term stands nowhere.
    if (parsed->terms[0].field != Field::kNone && parsed->root == 0) {
      // Kept to criteria whose root is node 0 and whose first term has a field, because a ! above
      // a term that stands nowhere could still hold.
      EXPECT_FALSE(EngineHolds(*parsed, nullptr)) << c.criterion;
    }
  }
}

// A note's words need not occur in the verse lines. Were HEBREW among the words looked for there,
// a verse with it in a note alone would be passed over.
TEST(FieldTerms, ATextsFieldsWordsAreNotLookedForInTheLines) {
  auto parsed = std::make_unique<Criterion>();
  ASSERT_FALSE(ParseCriterion("red:kingdom & note:hebrew", false, *parsed).failed());
  ScanBound bound;
  PrepareBound(*parsed, bound);
  // Two terms, but one word: kingdom must stand in the verse text, as red is a spans field. It is
  // kept in upper case because case does not count here.
  ASSERT_EQ(bound.wordCount, 1);
  EXPECT_EQ(bound.words[0].view(), "KINGDOM");
  EXPECT_FALSE(bound.complete);  // so every line is looked at
  // Term 1, the note's, asks for no word of the lines.
  EXPECT_EQ(bound.termNeeds[1], 0u);
}

}  // namespace
}  // namespace search::extended
