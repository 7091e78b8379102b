/*
 * Checks date text, day counts and the fixed date against known values and round trips. The fixed
 * date is shared by the whole process, so the test that sets it calls ResetMachine before it ends.
 */
#include "platform/calendar.h"

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace platform {
namespace {

TEST(Calendar, DatesAreReadAndWrittenAsTheyAreWritten) {
  const struct {
    const char* text;
    bool valid;
  } kCases[] = {
      {"2027-01-04", true},  {"2024-02-29", true},  {"2023-02-29", false}, {"2027-13-01", false},
      {"2027-1-04", false},  {"2027-01-04x", false}, {"", false},          {"abcd-ef-gh", false},
  };
  for (const auto& c : kCases) {
    const std::optional<Date> date = ParseDate(c.text);
    EXPECT_EQ(date.has_value(), c.valid) << c.text;
    if (date) {
      EXPECT_EQ(DateText(*date), c.text);
    }
  }
}

TEST(Calendar, DayNumbersCountFromTheEpochBothWays) {
  EXPECT_EQ(DayNumber(Date{1970, 1, 1}), 0);
  EXPECT_EQ(DayNumber(Date{1969, 12, 31}), -1);
  // No February 29 lies between these two dates.
  EXPECT_EQ(DayNumber(Date{2027, 1, 4}) - DayNumber(Date{2026, 1, 4}), 365);
  // Steps of 97 days from 1967 to 2079 visit both sides of the epoch and many different months.
  for (std::int64_t day = -800; day < 40000; day += 97) {
    EXPECT_EQ(DayNumber(DateOfDay(day)), day);
  }
}

TEST(Calendar, TestsFixTodayUntilTheMachineIsReset) {
  SetToday(Date{2027, 3, 1});
  EXPECT_EQ(DateText(Today()), "2027-03-01");
  ResetMachine();
  EXPECT_NE(Today(), (Date{1970, 1, 1}));
}

}  // namespace
}  // namespace platform
