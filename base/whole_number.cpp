/*
 * Turns text into a 32-bit number by stripping the sign, then the $ mark, then gathering digits in
 * 64 bits; value is written only on success.
 */
#include "base/whole_number.h"

#include <cstdint>

namespace base {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ConvertWholeNumber(std::string_view text, std::int32_t& value) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::int64_t number = 0;
  for (const char c : text) {
    const int digit = DigitValue(c);
    // A decimal text stops at A, whose digit 10 is not below base 10.
    if (digit < 0 || digit >= base) return false;
    number = number * base + digit;
    // Ends long inputs before the 64-bit number can overflow.
    if (number > std::int64_t{1} << 32) return false;
  }
  if (negative) number = -number;
  // Tested after the sign is applied, so -2147483648 passes and 2147483648 fails.
  if (number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

}  // namespace base
