/*
 * Checks the first visible entry and the highlight moves of a ListModel against tables of worked
 * cases, including values on both sides of the limits.
 */
#include "tui/list_model.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace tui {
namespace {

using namespace platform::key;

struct TopCase {
  std::int32_t total;
  std::int32_t current;
  std::int32_t top;
};

TEST(ListModelTest, TopEntryKeepsTheHighlightOnLineSixWhileTheListScrolls) {
  const TopCase cases[] = {
      // The 66 books: current - 5, kept within 1 to 57.
      {66, 1, 1},
      {66, 5, 1},
      {66, 6, 1},
      {66, 7, 2},
      {66, 61, 56},
      {66, 62, 57},
      {66, 66, 57},
      // Twenty references: 1 to 6 give 1, 7 gives 2, 15 gives 10, 16 to 20 give 11.
      {20, 1, 1},
      {20, 6, 1},
      {20, 7, 2},
      {20, 15, 10},
      {20, 16, 11},
      {20, 20, 11},
      // Shorter lists than the rows always start at 1.
      {7, 1, 1},
      {7, 7, 1},
      {1, 1, 1},
      {10, 10, 1},
      {11, 11, 2},
  };
  for (const TopCase& c : cases) {
    // Rows is left out and stays at its default of 10, on which the expected values rest.
    const ListModel list{c.total, c.current};
    EXPECT_EQ(TopEntry(list), c.top) << "total " << c.total << ", current " << c.current;
  }
}

struct MoveCase {
  std::int32_t total;
  std::int32_t from;
  std::uint8_t scan;
  std::int32_t to;
};

TEST(ListModelTest, MovesStayInsideTheList) {
  // PgDn in 66 entries moves while Current < 56, so 55 goes to 65 and 56 stays; PgUp moves from 11
  // but not from 10. kLeft and kDel stand for the codes that the list ignores.
  const MoveCase cases[] = {
      {66, 30, kHome, 1},  {66, 1, kUp, 1},     {66, 2, kUp, 1},     {66, 10, kPgUp, 10},
      {66, 11, kPgUp, 1},  {66, 30, kEnd, 66},  {66, 66, kDown, 66}, {66, 65, kDown, 66},
      {66, 55, kPgDn, 65}, {66, 56, kPgDn, 56}, {20, 9, kPgDn, 19},  {20, 10, kPgDn, 10},
      {20, 11, kPgUp, 1},  {20, 10, kPgUp, 10}, {1, 1, kDown, 1},    {1, 1, kEnd, 1},
      {1, 1, kPgDn, 1},    {1, 1, kPgUp, 1},    {66, 30, kLeft, 30}, {66, 30, kDel, 30},
  };
  for (const MoveCase& c : cases) {
    ListModel list{c.total, c.from};
    MoveInList(list, c.scan);
    // The scan code is widened to int because a std::uint8_t would print as a character.
    EXPECT_EQ(list.Current, c.to) << "total " << c.total << ", from " << c.from << ", scan "
                                  << int{c.scan};
  }
}

}  // namespace
}  // namespace tui
