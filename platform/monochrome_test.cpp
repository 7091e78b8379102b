/*
 * Checks MonochromeLookOf against a table of attribute bytes, each paired with the look expected
 * and a phrase saying what it stands for. The loop compares whole looks with the defaulted
 * operator==, so a difference in any flag fails the row, and the phrase is printed with the
 * failure.
 */
#include "platform/monochrome.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The arguments must keep the field order of MonochromeLook, because the braces fill it by
// position.
MonochromeLook Look(bool reverse, bool bold, bool underline, bool blink = false) {
  return {reverse, bold, underline, blink};
}

TEST(Monochrome, EachAttributeInUseHasItsLook) {
  // For example, 0xF4 splits into the blink bit, background 7 and foreground 4: reverse,
  // underlined because the foreground is neither black nor bright, and blinking.
  const struct {
    std::uint8_t attr;
    MonochromeLook look;
    const char* what;
  } kCases[] = {
      {0x07, Look(false, false, false), "the screen before the windows"},
      {0x1F, Look(false, true, false), "white on blue: panels, passage text"},
      {0x1E, Look(false, false, false), "yellow on blue: list lines"},
      {0x1C, Look(false, false, true), "light red on blue: the words of Christ in a passage"},
      {0x1B, Look(false, false, false), "light cyan on blue: the translators' words"},
      {0x4E, Look(true, true, false), "yellow on red: the current line"},
      {0x7F, Look(true, true, false), "white on grey: a title"},
      {0x7E, Look(true, true, false), "yellow on grey: a help title"},
      {0x4F, Look(true, true, false), "white on red: the invalid-criterion title"},
      {0xF4, Look(true, false, true, true), "blinking red on grey: a notice"},
      {0x2E, Look(false, false, false), "yellow on green: a dialog"},
      {0x2F, Look(false, true, false), "white on green: the example criteria"},
      {0x0E, Look(false, true, true), "yellow on black: a field of the search dialogs"},
      {0x40, Look(false, false, false), "the blank column of a red shadow"},
      {0x20, Look(false, false, false), "the blank column of a green shadow"},
      {0x04, Look(false, false, false), "the half blocks of a red shadow on black"},
  };
  for (const auto& c : kCases) EXPECT_EQ(MonochromeLookOf(c.attr), c.look) << c.what;
}

}  // namespace
}  // namespace platform
