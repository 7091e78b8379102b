#include "search/proximity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace search::extended {
namespace {

// Word starts: a letter after a non-letter or at the start of the text. The words of a place are
// never counted from the text's start: only the starts between two places are walked over.
bool StartsWord(std::string_view text, std::size_t p) {
  return IsLetter(text[p]) && (p == 0 || !IsLetter(text[p - 1]));
}

// The first word start after p, or the text's end.
std::size_t NextWordStart(std::string_view text, std::size_t p) {
  std::size_t q = p + 1;
  while (q < text.size() && !StartsWord(text, q)) ++q;
  return std::min(q, text.size());
}

// The start of the word that place p counts as (its own, or the one before it), or npos when
// no word begins at p or before it.
std::size_t OwnWordStart(std::string_view text, std::size_t p) {
  for (std::size_t q = p + 1; q-- > 0;) {
    if (StartsWord(text, q)) return q;
  }
  return std::string_view::npos;
}

// The start of the word `words` words before the one starting at q, or 0 when there are fewer.
std::size_t WordStartBefore(std::string_view text, std::size_t q, int words) {
  for (; words > 0 && q > 0; --words) {
    q = OwnWordStart(text, q - 1);
    if (q == std::string_view::npos) return 0;
  }
  return q;
}

// Where the n words after the word that place p counts as lie: [from, to) holds every place
// whose word is 1 to n words after p's.
struct Reach {
  std::size_t from;
  std::size_t to;
};
Reach WordsAfter(std::string_view text, std::size_t p, int n) {
  const std::size_t from = NextWordStart(text, p);
  std::size_t to = from;
  for (int k = 0; k < n && to < text.size(); ++k) to = NextWordStart(text, to);
  return {from, to};
}
// [from, to) holds every place whose word is 1 to n words before the word p counts as.
Reach WordsBefore(std::string_view text, std::size_t p, int n) {
  const std::size_t own = OwnWordStart(text, p);
  if (own == std::string_view::npos) return {0, 0};
  return {WordStartBefore(text, own, n), own};
}

// Whether a place of `sorted` lies in the reach.
bool AnyIn(const std::vector<std::size_t>& sorted, Reach reach) {
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), reach.from);
  return at != sorted.end() && *at < reach.to;
}

// A term's places, and where they begin and their last characters stand, sorted.
struct TermPlaces {
  std::vector<Span> places;
  std::vector<std::size_t> froms;
  std::vector<std::size_t> lasts;

  static std::size_t LastOf(Span span) { return span.to > span.from ? span.to - 1 : span.from; }

  void Take(const Criterion& criterion, int t, std::string_view text) {
    places.clear();
    // One pointer caught: the function holds it without a block of its own.
    ForEachTermPlace(criterion, t, text, [this](Span span) {
      places.push_back(span);
      return true;
    });
    froms.clear();
    lasts.clear();
    for (const Span span : places) {
      froms.push_back(span.from);
      lasts.push_back(LastOf(span));
    }
    std::sort(froms.begin(), froms.end());
    std::sort(lasts.begin(), lasts.end());
  }
};

// The two terms' places, kept for the next window on this thread.
struct Pairing {
  TermPlaces left;
  TermPlaces right;
  std::string_view text;
  int distance = 0;
  bool eitherOrder = false;

  // False when a term has no place at all.
  bool Take(const Criterion& criterion, const Node& node, std::string_view within) {
    text = within;
    distance = node.distance;
    eitherOrder = node.kind == NodeKind::kNear;
    left.Take(criterion, node.left, text);
    if (left.places.empty()) return false;
    right.Take(criterion, node.right, text);
    return !right.places.empty();
  }
  // Whether a place of the left term has one of the right within reach: after it, or (NEAR)
  // before it.
  bool LeftPaired(Span place) const {
    return AnyIn(right.froms, WordsAfter(text, TermPlaces::LastOf(place), distance)) ||
           (eitherOrder && AnyIn(right.lasts, WordsBefore(text, place.from, distance)));
  }
  bool RightPaired(Span place) const {
    return AnyIn(left.lasts, WordsBefore(text, place.from, distance)) ||
           (eitherOrder &&
            AnyIn(left.froms, WordsAfter(text, TermPlaces::LastOf(place), distance)));
  }
};

Pairing& ThreadPairing() {
  thread_local Pairing pairing;
  return pairing;
}

}  // namespace

bool NearHolds(const Criterion& criterion, const Node& node, std::string_view text) {
  Pairing& pairing = ThreadPairing();
  if (!pairing.Take(criterion, node, text)) return false;
  // Each place looked at walks the words around it: the term with fewer places is walked from.
  if (pairing.right.places.size() < pairing.left.places.size()) {
    return std::any_of(pairing.right.places.begin(), pairing.right.places.end(),
                       [&pairing](Span place) { return pairing.RightPaired(place); });
  }
  return std::any_of(pairing.left.places.begin(), pairing.left.places.end(),
                     [&pairing](Span place) { return pairing.LeftPaired(place); });
}

void ForEachNearPlace(const Criterion& criterion, const Node& node, int t, std::string_view text,
                      const std::function<bool(Span)>& each) {
  Pairing pairing;
  if (!pairing.Take(criterion, node, text)) return;
  const bool left = node.left == t;
  for (const Span place : left ? pairing.left.places : pairing.right.places) {
    const bool paired = left ? pairing.LeftPaired(place) : pairing.RightPaired(place);
    if (paired && !each(place)) return;
  }
}

}  // namespace search::extended
