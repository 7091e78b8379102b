/*
 * Feeds typed key strings to the three dialogs on a headless screen and checks what they draw,
 * what they answer and which keys they heed. RunOnKit runs a body that calls the dialog, while the
 * recording backend gathers a page for the waits. The first page shows a dialog before any key has
 * taken effect, so the drawing checks use waits.front(). Row and AttrAt are asked of the backend
 * after the run, when the dialog has closed.
 */
#include "search_screens/search_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/fresh_kit.h"
#include "test_support/recording_backend.h"

namespace search_screens {
namespace {

using test_support::Page;
using test_support::RecordingBackend;
using test_support::RunOnKit;

// The high digit is the background and the low digit the text colour: 0x2E is yellow (E) on green
// (2).
constexpr std::uint8_t kText = 0x2E;     // yellow on green
constexpr std::uint8_t kField = 0x0E;    // yellow on black
constexpr std::uint8_t kExample = 0x2F;  // white on green

// A run of cells in one attribute; a screen line with two colours takes two entries.
struct Expected {
  int column;  // screen column and row
  int row;
  std::string text;
  std::uint8_t attr;
};

// Compares the text of an entry whole, then its attributes cell by cell, so a wrong colour is
// reported at its own column. A byte counts as a column here, so the texts must be ASCII; the
// shadow's characters are compared through Picture instead.
void ExpectShows(const Page& shot, const std::vector<Expected>& expected) {
  for (const Expected& e : expected) {
    EXPECT_EQ(shot.Text(e.column, e.row, static_cast<int>(e.text.size())), e.text)
        << "at " << e.column << "," << e.row;
    for (int i = 0; i < static_cast<int>(e.text.size()); ++i) {
      EXPECT_EQ(shot.Attr(e.column + i, e.row), e.attr)
          << "attribute at " << e.column + i << "," << e.row << " of \"" << e.text << "\"";
    }
  }
}

// An odd blank goes to the left: 16 letters in 59 columns leave 43 blanks, 22 before and 21 after.
// The title must not be longer than width, because the subtraction is unsigned and would wrap.
std::string Centred(const std::string& title, int width) {
  const auto d = static_cast<std::size_t>(width) - title.size();
  return std::string((d + 1) / 2, ' ') + title + std::string(d / 2, ' ');
}

// Starts count at 99, which no case expects, so a dialog that left it untouched would show up. The
// keys must also be enough to close the dialog.
std::uint8_t AskCount(const std::string& keys) {
  platform::HeadlessBackend screen;
  std::uint8_t count = 99;
  RunOnKit(screen, keys, [&count] { AskVerseCount(count); });
  EXPECT_FALSE(screen.ranOutOfKeys()) << keys;
  return count;
}

TEST(AskVerseCount, ShowsItsQuestionAndClosesAgain) {
  RecordingBackend screen;
  // A reference, so the pages recorded during the run below are seen through it.
  const std::vector<Page>& waits = screen.waits;
  std::uint8_t count = 0;
  RunOnKit(screen, "5<Enter>", [&] { AskVerseCount(count); });
  ASSERT_FALSE(waits.empty());
  ExpectShows(waits.front(),
              {
                  {11, 6, Centred("Number of Verses", 59), 0x7F},
                  {12, 8, "Enter the number of verses: ", kText},
                  {40, 8, "   ", kField},
                  {12, 10, "For example, if you enter 1, all the words you specify", kText},
                  {12, 11, "for searching must lie in one verse of the text.  If you,", kText},
                  {12, 12, "say, enter 5, the specified search words must lie within", kText},
                  {12, 13, "5 adjacent verses (the higher the number, the more likely", kText},
                  {12, 14, "you will find a match).  Enter a number from 1 to 9.", kText},
                  {54, 16, "[Esc] Aborts", kText},
                  {10, 5, std::string(61, ' '), kText},
              });
  // The whole dialog, frame and shadow included.
  EXPECT_EQ(waits.front().Picture(10, 5, 72, 18), R"(

                       Number of Verses

  Enter the number of verses:

  For example, if you enter 1, all the words you specify
  for searching must lie in one verse of the text.  If you,
  say, enter 5, the specified search words must lie within
  5 adjacent verses (the higher the number, the more likely
  you will find a match).  Enter a number from 1 to 9.

                                            [Esc] Aborts

 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  EXPECT_EQ(count, 5);
  // Closed: the screen beneath is back (blank in attribute 7).
  EXPECT_EQ(screen.Row(8), std::string(80, ' '));
  // This cell was the first of the input field. Blank text alone could still be the dialog's own
  // background; attribute 7 shows that the old screen returned.
  EXPECT_EQ(screen.AttrAt(40, 8), 7);
}

TEST(AskVerseCount, AcceptsOnlyWholeNumbersFromOneToNine) {
  // Leading zeros, a plus sign and spaces around the digit are accepted. A dollar sign marks a
  // hexadecimal number, so $9 gives 9 while $A is 10 and out of range. Esc discards even a valid
  // 7.
  const struct {
    const char* keys;
    int count;
  } cases[] = {
      {"5<Enter>", 5},   {"05<Enter>", 5}, {"+5<Enter>", 5},  {"9<Enter>", 9},
      {"$9<Enter>", 9},  {"1<Enter>", 1},  {"0<Enter>", 0},   {"10<Enter>", 0},
      {"256<Enter>", 0}, {"-1<Enter>", 0}, {"x<Enter>", 0},   {"<Enter>", 0},
      {"7<Esc>", 0},     {"$A<Enter>", 0}, {" 3 <Enter>", 3}, {"5x<Enter>", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AskCount(c.keys), c.count) << c.keys;
}

TEST(AskCriterion, ShowsTheHelpAndStartsWithTheLastCriterion) {
  RecordingBackend screen;
  const std::vector<Page>& waits = screen.waits;
  String255 remembered;
  String255 first;
  String255 second;
  String255 third;
  // The three calls share one key string: the text and its Enter go to the first, Esc to the
  // second, the last Enter to the third.
  RunOnKit(screen, "love & brother<Enter><Esc><Enter>", [&] {
    AskCriterion(remembered, first);
    AskCriterion(remembered, second);  // Esc: empty, and the remembered one stays
    AskCriterion(remembered, third);   // Enter: the remembered one as it stands
  });
  EXPECT_EQ(first, "love & brother");
  EXPECT_EQ(second, "");
  EXPECT_EQ(third, "love & brother");
  EXPECT_EQ(remembered, "love & brother");
  ASSERT_GE(waits.size(), 1u);
  // The field is blank because remembered is still empty at the first wait. An example's colour
  // ends with its last letter: 23 letters from column 3 end at 25, so the plain text starts at 26.
  ExpectShows(
      waits.front(),
      {
          {2, 3, Centred("Search Criterion", 76), 0x7F},
          {3, 5, std::string(74, ' '), kField},
          {3, 7, "Enter a search criterion using words, ()'s, &'s and |'s.  & means \"and\"",
           kText},
          {3, 8, "and | means \"or\".  If you mix &'s and |'s you must use ()'s as well.", kText},
          {33, 10, "Examples", 0x21},
          {3, 12, "love & brother & sister", kExample},
          {26, 12, "    will search for a verse that has the words love", kText},
          {3, 13, "and brother and sister.  Verses with only love and brother won't qualify.",
           kText},
          {3, 15, "love & (brother | sister)", kExample},
          {28, 15, "  will search for a verse that has the word love", kText},
          {3, 16, "and also has the word brother, or the word sister, or both.", kText},
          {3, 18, "(love & brother) | sist", kExample},
          {26, 18, "    will search for a verse that has the word love", kText},
          {3, 19, "and the word brother, or for a verse that has the text sist in it.", kText},
          {3, 21, "Use up to 74 letters.                                        [Esc] Aborts",
           kText},
      });
  EXPECT_EQ(waits.front().Picture(1, 2, 80, 23), R"(

                               Search Criterion



  Enter a search criterion using words, ()'s, &'s and |'s.  & means "and"
  and | means "or".  If you mix &'s and |'s you must use ()'s as well.

                                Examples

  love & brother & sister    will search for a verse that has the words love
  and brother and sister.  Verses with only love and brother won't qualify.

  love & (brother | sister)  will search for a verse that has the word love
  and also has the word brother, or the word sister, or both.

  (love & brother) | sist    will search for a verse that has the word love
  and the word brother, or for a verse that has the text sist in it.

  Use up to 74 letters.                                        [Esc] Aborts

 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  // The second dialog offers the criterion entered in the first.
  const Page& later = waits.back();
  // The last page belongs to the third call, so it also shows that the Esc before it did not clear
  // the offered text.
  EXPECT_EQ(later.Text(3, 5, 14), "love & brother");
}

TEST(AskCriterion, CutsALongRememberedCriterionToTheField) {
  platform::HeadlessBackend screen;
  String255 criterion;
  // 70 letters, 3 for the ampersand and its spaces, and 10 more make 83; the 74-column field keeps
  // a single b.
  const std::string longCriterion = std::string(70, 'a') + " & bbbbbbbbbb";
  RunOnKit(screen, "<Enter>", [&] {
    String255 remembered(longCriterion);
    AskCriterion(remembered, criterion);
  });
  EXPECT_EQ(criterion, longCriterion.substr(0, 74));
}

TEST(AskCriterion, SpacesOnlyLeaveTheLastCriterionAlone) {
  platform::HeadlessBackend screen;
  String255 criterion;
  String255 kept("faith");
  // The field opens holding the kept word, so <^Q>Y must empty it before the spaces are typed.
  RunOnKit(screen, "<^Q>Y   <Enter>", [&] { AskCriterion(kept, criterion); });
  EXPECT_EQ(criterion, "");
  EXPECT_EQ(kept, "faith");
}

TEST(ShowInvalidCriterion, WaitsForEscAlone) {
  RecordingBackend screen;
  const std::vector<Page>& waits = screen.waits;
  // Enter, Space, arrows and an extended key whose second code is 27 are all ignored.
  RunOnKit(screen, "<Enter><Space><Up><Left>x<#0><#27><Esc>", [] { ShowInvalidCriterion(); });
  // Together these two checks place the closing at Esc exactly: closing on an earlier key would
  // leave keys over, and ignoring Esc would run out of them.
  EXPECT_FALSE(screen.ranOutOfKeys());
  EXPECT_EQ(screen.keysLeft(), 0u);
  ASSERT_FALSE(waits.empty());
  ExpectShows(waits.front(), {
                                 {24, 8, Centred("Invalid Search Criterion", 43), 0x4F},
                                 {25, 10, "Sorry, that search criterion was invalid.", kText},
                                 {25, 11, "Make sure that your brackets matched.", kText},
                                 {25, 13, "Press [Esc].", kText},
                             });
  EXPECT_EQ(waits.front().Picture(23, 7, 69, 15), R"(

           Invalid Search Criterion

  Sorry, that search criterion was invalid.
  Make sure that your brackets matched.

  Press [Esc].

 ▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀)");
  EXPECT_EQ(screen.Row(10), std::string(80, ' '));
}

}  // namespace
}  // namespace search_screens
