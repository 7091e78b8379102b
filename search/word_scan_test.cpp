#include "search/word_scan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace search {
namespace {

std::uint64_t PlainCount(const std::string& text, std::size_t from, std::size_t to) {
  std::uint64_t count = 0;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && text[i + 1] != '\n')) ++count;
  }
  return count;
}

// Texts of every length up to well past a vector round (255 steps of 32), thick with CR, LF
// and CR LF, counted from and to every kind of place, against the count one byte at a time.
TEST(CountLineEnds, AgreesWithTheCountOfOneByteAtATime) {
  std::mt19937 random(22);
  const char alphabet[] = {'\r', '\n', 'a', ' ', '\r', '\n'};
  for (const std::size_t length : {0u, 1u, 31u, 32u, 33u, 100u, 8160u, 8192u, 9000u, 70000u}) {
    std::string text(length + kScanPadding, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = alphabet[random() % sizeof alphabet];
    for (int round = 0; round < 20; ++round) {
      const std::size_t from = length == 0 ? 0 : random() % length;
      const std::size_t to = from + (length == from ? 0 : random() % (length - from + 1));
      EXPECT_EQ(CountLineEnds(text.data(), from, to), PlainCount(text, from, to))
          << length << " " << from << " " << to;
    }
    EXPECT_EQ(CountLineEnds(text.data(), 0, length), PlainCount(text, 0, length)) << length;
  }
}

}  // namespace
}  // namespace search
