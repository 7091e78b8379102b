// Helpers of the length-prefixed strings: the case fold, upper-casing a copy, trimming, 32-bit
// minimum and maximum.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/short_string.h"
#include "platform/ascii.h"

namespace base {

// The one case fold, a to z only; platform/ascii.h holds it so the files and keys can use it.
using platform::UpperChar;

template <std::size_t A, std::size_t B>
void UpperCopy(const ShortString<A>& source, ShortString<B>& destination) {
  ShortString<B> out;
  out.Assign(source.view());
  for (std::size_t i = 0; i < out.length; ++i) out.text[i] = UpperChar(out.text[i]);
  destination.Assign(out.view());
}

template <std::size_t A, std::size_t B>
void TrimSpaces(const ShortString<A>& source, ShortString<B>& destination) {
  std::string_view v = source.view();
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  const std::string copy(v);
  destination.Assign(copy);
}

inline std::int32_t MinLong(std::int32_t a, std::int32_t b) {
  return a > b ? b : a;
}
inline std::int32_t MaxLong(std::int32_t a, std::int32_t b) {
  return a > b ? a : b;
}

}  // namespace base
