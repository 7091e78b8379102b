/*
 * Plays scripted keys into the extended criterion window and checks the recorded pages, the
 * remembered choice and the parsed criterion. `Ask` does the run for the tests and hands back what
 * it left behind. A page is recorded at each wait for a key, before that key acts, so the last
 * page shows the state just before the last key, and the page before it the state one key earlier.
 */
#include "search_screens/extended_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace search_screens {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunOnKit;

struct Asked {
  ExtendedChoice remembered;
  bool given = false;
  std::unique_ptr<search::extended::Criterion> parsed =
      std::make_unique<search::extended::Criterion>();
  std::vector<Page> waits;
};

// The script must close the window itself, with an Enter that is accepted, an Enter on an empty
// field or an Esc; running out of keys fails the test and names the script.
Asked Ask(const std::string& keys, const ExtendedChoice& remembered = {}) {
  RecordingBackend screen;
  Asked asked;
  asked.remembered = remembered;
  RunOnKit(screen, keys,
           [&] { AskExtendedCriterion(asked.remembered, *asked.parsed, asked.given); });
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  asked.waits = screen.waits;
  return asked;
}

TEST(AskExtendedCriterion, ShowsItsHelpAndTheRememberedCriterion) {
  ExtendedChoice remembered;
  remembered.criterion = "\"love of money\"";
  const Asked asked = Ask("<Enter>", remembered);
  ASSERT_FALSE(asked.waits.empty());
  // The picture reaches two columns and one row past the window, which ends at column 78 and row
  // 22; its last row is the shadow.
  EXPECT_EQ(asked.waits.front().Picture(1, 2, 80, 23), R"(

                           Extended Search Criterion

  "love of money"

  Terms: love anywhere, =love the whole word, love* its start, *love its end
  "love of money" a phrase, also across verses; !love: none in the window.
  & means and, | means or, taken from the left, so use ()'s when mixing.
  a NEAR/3 b: within 3 words, BEFORE/3 in this order; /lov(e|ed)/ a regex.
                                Examples

  "love of money"    these words in this order, also across two verses

  =faith & =works    both whole words: neither faithful nor workers

  shepherd & !sheep  a shepherd and no sheep in any verse of the window

  =LORD & !=Lord     with [F2] case exact: LORD, and nowhere Lord
  Fields: red: added: divine: note: title: mynote: topic:, as red:kingdom
  Use up to 255 letters.    [F2] Case: ignored                 [Esc] Aborts
                            [F3] Accents: folded
 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  EXPECT_TRUE(asked.given);
  EXPECT_EQ(asked.remembered.criterion.view(), "\"love of money\"");
  EXPECT_EQ(asked.parsed->termCount, 1);
}

TEST(AskExtendedCriterion, AMalformedCriterionIsAnsweredInTheWindowUntilMended) {
  const Asked asked = Ask("love of<Enter><Home><^Q>y=love & of<Enter>");
  ASSERT_GE(asked.waits.size(), 2u);
  // The last page waits for Enter and this one for the f of "of": the message still stands while
  // the new criterion is typed.
  const Page& answered = asked.waits[asked.waits.size() - 2];
  EXPECT_EQ(answered.Text(3, 6, 43), "put & or | between love and of, at column 6");
  EXPECT_TRUE(asked.given);
  EXPECT_EQ(asked.remembered.criterion.view(), "=love & of");
  EXPECT_EQ(asked.parsed->termCount, 2);
}

TEST(AskExtendedCriterion, F2SwitchesTheCaseOfLetters) {
  const Asked asked = Ask("=LORD<F2><Enter>");
  ASSERT_GE(asked.waits.size(), 2u);
  EXPECT_EQ(asked.waits.front().Text(29, 21, 18), "[F2] Case: ignored");
  EXPECT_EQ(asked.waits.back().Text(29, 21, 18), "[F2] Case: exact  ");
  EXPECT_TRUE(asked.given);
  EXPECT_TRUE(asked.remembered.exactCase);
  EXPECT_TRUE(asked.parsed->exactCase);
}

TEST(AskExtendedCriterion, F3SwitchesAccentsBetweenFoldedAndExact) {
  const Asked asked = Ask("=corazon<F3><Enter>");
  ASSERT_GE(asked.waits.size(), 2u);
  EXPECT_EQ(asked.waits.front().Text(29, 22, 20), "[F3] Accents: folded");
  EXPECT_EQ(asked.waits.back().Text(29, 22, 20), "[F3] Accents: exact ");
  EXPECT_TRUE(asked.remembered.exactAccents);
  // The parsed criterion keeps the opposite sense: exact accents on means folding off.
  EXPECT_FALSE(asked.parsed->accentsFolded);
  const Asked folded = Ask("=corazon<Enter>");
  EXPECT_FALSE(folded.remembered.exactAccents);
  EXPECT_TRUE(folded.parsed->accentsFolded);
}

TEST(AskExtendedCriterion, EscAndAnEmptyFieldGiveNothingAndKeepWhatWasRemembered) {
  ExtendedChoice remembered;
  remembered.criterion = "=faith";
  // Esc at once, a field emptied and entered, and text typed but abandoned: the last shows that
  // typing alone does not reach the remembered choice.
  for (const char* keys : {"<Esc>", "<Home><^Q>y<Enter>", "more<Esc>"}) {
    const Asked asked = Ask(keys, remembered);
    EXPECT_FALSE(asked.given) << keys;
    EXPECT_EQ(asked.remembered.criterion.view(), "=faith") << keys;
  }
}

// The field holds 255 characters in 74 cells: the view slides to keep the cursor in sight.
TEST(AskExtendedCriterion, ALongCriterionScrollsInItsField) {
  std::string criterion;
  // Ten pieces of 8 letters and 19 of 9 make 251, and "end" brings it to 254, so just one x of the
  // ten still fits and the last term is "endx".
  for (int i = 0; criterion.size() < 250; ++i) criterion += "word" + std::to_string(i) + " | ";
  criterion += "end";
  std::string longer = criterion + std::string(10, 'x');  // past 255: the rest is not taken
  const Asked asked = Ask(longer + "<Home><Enter>");
  ASSERT_GE(asked.waits.size(), 2u);
  const Page& typed = asked.waits[asked.waits.size() - 2];
  // With the cursor after letter 255, the view shows letters 183 to 255 and a blank cell; Home
  // then brings back the first 74.
  EXPECT_EQ(typed.Text(3, 5, 74), longer.substr(255 - 73, 73) + " ");
  EXPECT_EQ(asked.waits.back().Text(3, 5, 74), longer.substr(0, 74));
  EXPECT_EQ(asked.remembered.criterion.size(), 255u);
}

}  // namespace
}  // namespace search_screens
