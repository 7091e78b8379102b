#include "search/proximity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace search::extended {
namespace {

// A place and the numbers of its first and last words (word 1 is the text's first).
struct WordPlace {
  Span span;
  std::uint32_t first;
  std::uint32_t last;
};

// Per place of the text, the number of words begun at it or before it.
std::vector<std::uint32_t> WordNumbers(std::string_view text) {
  std::vector<std::uint32_t> numbers(text.size() + 1);
  std::uint32_t count = 0;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool letter = IsLetter(text[i]);
    if (letter && !inWord) ++count;
    inWord = letter;
    numbers[i] = count;
  }
  numbers[text.size()] = count;
  return numbers;
}

std::vector<WordPlace> PlacesOf(const Criterion& criterion, int t, std::string_view text,
                                const std::vector<std::uint32_t>& numbers) {
  std::vector<WordPlace> places;
  ForEachTermPlace(criterion, t, text, [&](Span span) {
    const std::size_t last = span.to > span.from ? span.to - 1 : span.from;
    places.push_back({span, numbers[span.from], numbers[last]});
    return true;
  });
  return places;
}

// Per word number k, how many of the places have `which` (first or last) word before k.
std::vector<std::uint32_t> CountsBefore(const std::vector<WordPlace>& places,
                                        std::uint32_t WordPlace::*which, std::uint32_t words) {
  std::vector<std::uint32_t> counts(words + 2, 0);
  for (const WordPlace& place : places) ++counts[place.*which + 1];
  for (std::size_t k = 1; k < counts.size(); ++k) counts[k] += counts[k - 1];
  return counts;
}

// How many of the counted words stand in [from, to], cut to the words of the text.
std::uint32_t CountIn(const std::vector<std::uint32_t>& counts, std::int64_t from,
                      std::int64_t to) {
  const auto top = static_cast<std::int64_t>(counts.size()) - 2;
  from = std::max<std::int64_t>(from, 0);
  to = std::min(to, top);
  if (from > to) return 0;
  return counts[static_cast<std::size_t>(to + 1)] - counts[static_cast<std::size_t>(from)];
}

// The two terms' places and which of them have a partner within reach.
class Pairing {
 public:
  Pairing(const Criterion& criterion, const Node& node, std::string_view text)
      : numbers_(WordNumbers(text)),
        left_(PlacesOf(criterion, node.left, text, numbers_)),
        right_(left_.empty() ? std::vector<WordPlace>()
                             : PlacesOf(criterion, node.right, text, numbers_)),
        distance_(node.distance),
        eitherOrder_(node.kind == NodeKind::kNear) {
    const std::uint32_t words = numbers_.back();
    leftLasts_ = CountsBefore(left_, &WordPlace::last, words);
    rightFirsts_ = CountsBefore(right_, &WordPlace::first, words);
    if (eitherOrder_) {
      leftFirsts_ = CountsBefore(left_, &WordPlace::first, words);
      rightLasts_ = CountsBefore(right_, &WordPlace::last, words);
    }
  }

  // Whether a left place has a right one within reach.
  bool LeftPaired(const WordPlace& place) const {
    const std::int64_t last = place.last;
    const std::int64_t first = place.first;
    return CountIn(rightFirsts_, last + 1, last + distance_) > 0 ||
           (eitherOrder_ && CountIn(rightLasts_, first - distance_, first - 1) > 0);
  }
  bool RightPaired(const WordPlace& place) const {
    const std::int64_t last = place.last;
    const std::int64_t first = place.first;
    return CountIn(leftLasts_, first - distance_, first - 1) > 0 ||
           (eitherOrder_ && CountIn(leftFirsts_, last + 1, last + distance_) > 0);
  }

  const std::vector<WordPlace>& left() const { return left_; }
  const std::vector<WordPlace>& right() const { return right_; }

 private:
  std::vector<std::uint32_t> numbers_;
  std::vector<WordPlace> left_;
  std::vector<WordPlace> right_;
  std::int64_t distance_;
  bool eitherOrder_;
  std::vector<std::uint32_t> leftLasts_, rightFirsts_, leftFirsts_, rightLasts_;
};

}  // namespace

bool NearHolds(const Criterion& criterion, const Node& node, std::string_view text) {
  const Pairing pairing(criterion, node, text);
  return std::any_of(pairing.left().begin(), pairing.left().end(),
                     [&pairing](const WordPlace& place) { return pairing.LeftPaired(place); });
}

void ForEachNearPlace(const Criterion& criterion, const Node& node, int t, std::string_view text,
                      const std::function<bool(Span)>& each) {
  const Pairing pairing(criterion, node, text);
  const bool left = node.left == t;
  for (const WordPlace& place : left ? pairing.left() : pairing.right()) {
    const bool paired = left ? pairing.LeftPaired(place) : pairing.RightPaired(place);
    if (paired && !each(place.span)) return;
  }
}

}  // namespace search::extended
