// A length-prefixed byte string with a fixed capacity: one length byte, then the characters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t Capacity>
struct ShortString {
  static_assert(Capacity >= 1 && Capacity <= 255);
  static constexpr std::size_t kCapacity = Capacity;

  std::uint8_t length = 0;
  char text[Capacity] = {};

  ShortString() = default;
  ShortString(std::string_view value) { Assign(value); }  // NOLINT: implicit on purpose

  // Stores the first `Capacity` characters of value; bytes behind the new length stay as they
  // stand.
  void Assign(std::string_view value) {
    const std::size_t n = std::min(value.size(), Capacity);
    if (n > 0) std::memmove(text, value.data(), n);
    length = static_cast<std::uint8_t>(n);
  }
  template <std::size_t Other>
  void Assign(const ShortString<Other>& other) {
    Assign(other.view());
  }
  ShortString& operator=(std::string_view value) {
    Assign(value);
    return *this;
  }
  // Appends as much of value as fits.
  void Append(std::string_view value) {
    const std::size_t n = std::min(value.size(), Capacity - length);
    if (n > 0) std::memmove(text + length, value.data(), n);
    length = static_cast<std::uint8_t>(length + n);
  }

  std::string_view view() const { return {text, length}; }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  // 1-based character access, as the record numbers its characters.
  char& at1(std::size_t i) { return text[i - 1]; }
  char at1(std::size_t i) const { return text[i - 1]; }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
};

using String255 = ShortString<255>;
