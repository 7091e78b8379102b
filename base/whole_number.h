// Whole numbers typed by the user or given on a command line.
#pragma once

#include <cstdint>
#include <string_view>

namespace base {

// A whole number: an optional sign, then decimal digits or '$' and hexadecimal digits.
// False for an empty text, any other character, or a number beyond 32 bits.
bool ConvertWholeNumber(std::string_view text, std::int32_t& value);

}  // namespace base
