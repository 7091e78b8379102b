// The calendar: today's date by the local clock, and dates written as YYYY-MM-DD.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Date {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  friend auto operator<=>(const Date&, const Date&) = default;
};

// The date of the local clock, or the one a test set.
Date Today();
// Tests fix the date Today answers; nothing goes back to the clock. ResetMachine does so too.
void SetToday(std::optional<Date> date);

// A date of the form 2027-01-04 that the calendar has; nothing for any other text.
std::optional<Date> ParseDate(std::string_view text);
// The date as 2027-01-04.
std::string DateText(const Date& date);
// Days since 1970-01-01 (negative before it), and back.
std::int64_t DayNumber(const Date& date);
Date DateOfDay(std::int64_t dayNumber);

}  // namespace platform
