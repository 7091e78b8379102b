/*
 * Runs a table of accepted and refused texts through the converter, giving each row a fresh value.
 */
#include "base/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace base {
namespace {

TEST(ConvertWholeNumber, TakesASignAndDecimalOrDollarHexadecimal) {
  // The sign comes before the $, so -$10 is minus sixteen; a sign or $ with no digits behind it is
  // refused.
  const struct {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"5", true, 5},
      {"+5", true, 5},
      {"-12", true, -12},
      {"$ff", true, 255},
      {"-$10", true, -16},
      {"$", false, 0},
      {"+", false, 0},
      {"", false, 0},
      {"1 2", false, 0},
      {"$G", false, 0},
      {"5-", false, 0},
      {"$$1", false, 0},
      {"2147483647", true, 2147483647},
      {"99999999999", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = 0;
    EXPECT_EQ(ConvertWholeNumber(c.text, value), c.ok) << c.text;
    // A refused text yields no number, so its 0 in the table is never compared.
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace base
