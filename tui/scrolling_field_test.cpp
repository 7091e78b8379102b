/*
 * Drives the scrolling field with scripted keys on a headless backend and compares what it leaves
 * behind. Edit runs one script and gathers the ending, the text, the place and the visible cells;
 * the table test uses it for the keys and the last test for the view. The cursor shape has to be
 * sampled while the field waits for a key, so that test sets up its own backend.
 */
#include "tui/scrolling_field.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "test_support/fresh_kit.h"
#include "test_support/page.h"
#include "tui/screen.h"

namespace tui {
namespace {

using test_support::TextAt;

constexpr std::uint16_t kColumn = 3;
constexpr std::uint16_t kRow = 4;

// One scripted run: in keys, names in angle brackets stand for special keys and other characters
// type themselves.
struct FieldRun {
  std::string start;
  std::size_t cursor = 0;
  std::string keys;
  std::uint8_t width = 8;
};

struct Edited {
  FieldEnd end = FieldEnd::kKey;
  std::string text;
  std::string shown;
  FieldPlace place;
  bool ranOut = false;
};

// The editor gives this key no meaning of its own, so it can only end the editing as a stop key.
constexpr std::uint8_t kStopKey = platform::key::kF1;

// The results are collected by reference inside the run, while the text and the page are at hand.
Edited Edit(const FieldRun& run) {
  platform::HeadlessBackend backend;
  Edited edited;
  test_support::RunOnKit(backend, run.keys, [&] {
    String255 text(run.start);
    edited.place.cursor = run.cursor;
    Key stoppedBy;
    edited.end =
        EditScrollingField(kColumn, kRow, run.width, text, edited.place, {kStopKey}, stoppedBy);
    edited.text = text.str();
    // The last draw precedes the key that ends the editing, and that key changes no text, so these
    // cells show the final state.
    edited.shown = TextAt(kColumn, kRow, run.width);
  });
  // Tells a script that was too short from one that ended the field as intended.
  edited.ranOut = backend.ranOutOfKeys();
  return edited;
}

TEST(ScrollingFieldTest, KeysOfTheLineEditor) {
  struct Case {
    FieldRun run;
    std::string text;
    std::size_t cursor;
    bool insertMode = false;
    FieldEnd end = FieldEnd::kEnter;
  };
  // Each result follows from the key rules. In "abcde" at 4, Up would reach 6, past the length 5,
  // so it is not made and X overwrites the "e", leaving the cursor at 5. In "abc" at 1, Backspace
  // leaves "bc" at 0 and X then gives "Xc" at 1. The "zz" after Ctrl+Q Enter must never reach the
  // text.
  const Case cases[] = {
      // Typing overwrites at the start, and appends behind the text.
      {{"abc", 0, "xy<Enter>"}, "xyc", 2},
      {{"abc", 2, "xyz<Enter>"}, "abxyz", 5},
      {{"", 0, "love<Enter>"}, "love", 4},
      // Ins switches to inserting and back.
      {{"abc", 1, "<Ins>z<Enter>"}, "azbc", 2, true},
      {{"abc", 0, "<Ins><Ins>z<Enter>"}, "zbc", 1},
      // Control codes type nothing, a lone Ctrl+Y included.
      {{"abc", 3, "<Tab><^Y><#127><Enter>"}, "abc", 3},
      // Ctrl+Q Y, y or Ctrl+Y cuts the text at the cursor; any other second key does nothing.
      {{"abcdef", 3, "<^Q>y<Enter>"}, "abc", 3},
      {{"abcdef", 3, "<^Q>Y<Enter>"}, "abc", 3},
      {{"abcdef", 3, "<^Q><^Y><Enter>"}, "abc", 3},
      {{"abcdef", 0, "<^Q>y<Enter>"}, "", 0},
      {{"abc", 1, "<^Q>x<^Q><Del><Enter>"}, "abc", 1},
      {{"ab", 0, "c<^Q><Enter>zz"}, "cb", 1},
      // Moves: Left, Right, Home, End; Up and PgUp two and three right, Down and PgDn left,
      // never past either end (a move that would is not made).
      {{"abcde", 0, "<Up>X<Enter>"}, "abXde", 3},
      {{"abcde", 4, "<Up>X<Enter>"}, "abcdX", 5},
      {{"abcde", 0, "<PgUp><PgUp>X<Enter>"}, "abcXe", 4},
      {{"abcde", 5, "<Down>X<Enter>"}, "abcXe", 4},
      {{"abcde", 1, "<Down>X<Enter>"}, "aXcde", 2},
      {{"abcde", 5, "<PgDn>X<Enter>"}, "abXde", 3},
      {{"abcde", 2, "<PgDn>X<Enter>"}, "abXde", 3},
      {{"abcde", 5, "<Left><Left>X<Enter>"}, "abcXe", 4},
      {{"abcde", 5, "<Home>X<Enter>"}, "Xbcde", 1},
      {{"abcde", 0, "<End>X<Enter>"}, "abcdeX", 6},
      {{"abc", 0, "<Right><Right><Right><Right>X<Enter>"}, "abcX", 4},
      // Deleting
      {{"abc", 0, "<BkSp><End><Del><Enter>"}, "abc", 3},
      {{"abc", 1, "<BkSp>X<Enter>"}, "Xc", 1},
      {{"abc", 1, "<Del>X<Enter>"}, "aX", 2},
      // Esc and the stop keys end the editing with the text as it is.
      {{"abc", 3, "d<Esc>"}, "abcd", 4, false, FieldEnd::kEsc},
      {{"abc", 3, "<Ins>d<F1>"}, "abcd", 4, true, FieldEnd::kKey},
  };
  for (const Case& c : cases) {
    // Names the case in every failure message, since all of them share one loop.
    const std::string input =
        "\"" + c.run.start + "\" at " + std::to_string(c.run.cursor) + ", keys " + c.run.keys;
    const Edited edited = Edit(c.run);
    EXPECT_FALSE(edited.ranOut) << input;
    EXPECT_EQ(edited.end, c.end) << input;
    EXPECT_EQ(edited.text, c.text) << input;
    EXPECT_EQ(edited.place.cursor, c.cursor) << input;
    EXPECT_EQ(edited.place.insertMode, c.insertMode) << input;
  }
}

TEST(ScrollingFieldTest, TheCursorShowsTheModeAndIsAsFoundAfterwards) {
  platform::HeadlessBackend backend;
  std::uint16_t overwriting = 0;
  std::uint16_t inserting = 0;
  std::uint16_t after = 0;
  // Runs while the field waits, the only time the mode's shape is in force. The script counts as 3
  // before Ins and 1 before Enter, so Ins takes up two of the count.
  backend.onWait = [&](platform::HeadlessBackend& b) {
    if (b.keysLeft() == 3) overwriting = platform::GetCursorShape();
    if (b.keysLeft() == 1) inserting = platform::GetCursorShape();
  };
  test_support::RunOnKit(backend, "<Ins><Enter>", [&] {
    // Differs from both mode shapes, so a shape that was not put back would be noticed.
    platform::SetCursorShape(0x0607);
    String255 text("abc");
    // The default place starts at 0 and overwriting, so the first wait shows the block.
    FieldPlace place;
    Key stoppedBy;
    EditScrollingField(kColumn, kRow, 8, text, place, {}, stoppedBy);
    after = platform::GetCursorShape();
  });
  EXPECT_EQ(overwriting, 0x0110) << "overwrite: a block";
  EXPECT_EQ(inserting, 0x0F10) << "insert: the two lowest lines";
  EXPECT_EQ(after, 0x0607);
}

TEST(ScrollingFieldTest, TheViewFollowsTheCursorThroughALongText) {
  // Home brings the offset back to 0; End then needs 10 - 4 + 1 = 7, which shows "hij" and the
  // blank cell for the cursor.
  const Edited edited = Edit({"abcdefghij", 10, "<Home><End><Enter>", 4});
  EXPECT_EQ(edited.shown, "hij ");
  // The view starts at offset 7, and cursor 0 lies left of it, so the offset drops to 0.
  const Edited home = Edit({"abcdefghij", 10, "<Home><Enter>", 4});
  EXPECT_EQ(home.shown, "abcd");
}

}  // namespace
}  // namespace tui
