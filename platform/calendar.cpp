/*
 * Converts between Date, its YYYY-MM-DD text and a day count, leaving leap years and month lengths
 * to std::chrono. Today prefers the date held in gFixedToday, which SetToday sets or clears, and
 * otherwise asks the system clock. Date itself can hold an impossible day; ParseDate checks what
 * it reads against the calendar.
 */
#include "platform/calendar.h"

#include <time.h>

#include <charconv>
#include <chrono>
#include <cstdio>

namespace platform {
namespace {

std::optional<Date> gFixedToday;

// Checks nothing: February 29 of 2023 gives a value whose ok() is false, which ParseDate relies
// on.
std::chrono::year_month_day Civil(const Date& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
}

// The number must fill the whole text: from_chars stops at the x of "1x", short of end, and the
// text is refused.
bool TakeNumber(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

Date Today() {
  if (gFixedToday) return *gFixedToday;
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetToday(std::optional<Date> date) {
  gFixedToday = date;
}

std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  Date date;
  if (!TakeNumber(text.substr(0, 4), date.year) || !TakeNumber(text.substr(5, 2), date.month) ||
      !TakeNumber(text.substr(8, 2), date.day) || !Civil(date).ok()) {
    return std::nullopt;
  }
  return date;
}

std::string DateText(const Date& date) {
  // The remainders keep the text to 13 characters even with minus signs, so it fits with its
  // closing zero.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year % 10000, date.month % 100,
                date.day % 100);
  return text;
}

std::int64_t DayNumber(const Date& date) {
  return std::chrono::sys_days{Civil(date)}.time_since_epoch().count();
}

Date DateOfDay(std::int64_t dayNumber) {
  const std::chrono::year_month_day civil{std::chrono::sys_days{std::chrono::days{dayNumber}}};
  return Date{static_cast<int>(civil.year()),
              static_cast<int>(static_cast<unsigned>(civil.month())),
              static_cast<int>(static_cast<unsigned>(civil.day()))};
}

}  // namespace platform
