/*
 * Recognises tags by their shape and takes them out of, or leaves them in, the text shown. The
 * other functions rest on one left-to-right walk, which calls back at each tag and hands over
 * views that hold during that call. Stripping and collecting are thin uses of it, and the map of
 * places is filled from the same callbacks, so they agree on what a tag is.
 */
#include "text/strongs_tags.h"

#include <algorithm>

namespace text {
namespace {

// The fewest digits a tag may have; the scan takes more.
constexpr std::size_t kDigits = 4;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool IsStrongsTagAt(std::string_view text, std::size_t at, std::size_t* length) {
  // The shortest tag, "<G0025>", is four digits and three other characters. This test also keeps
  // the read of text[at + 1] inside the text.
  if (at + kDigits + 3 > text.size() || text[at] != '<') return false;
  const char language = text[at + 1];
  if (language != 'G' && language != 'H') return false;
  std::size_t end = at + 2;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end - (at + 2) < kDigits || end >= text.size() || text[end] != '>') return false;
  if (length != nullptr) *length = end + 1 - at;
  return true;
}

std::string WalkStrongsTags(
    std::string_view text, bool keepTags,
    const std::function<void(const StrongsTag& tag, std::string_view shownBefore)>& met) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    // Only a "<" may begin a tag: what stands before the next one is shown as it is.
    const std::size_t open = std::min(text.find('<', at), text.size());
    shown.append(text, at, open - at);
    at = open;
    if (at == text.size()) break;
    std::size_t length = 0;
    if (!IsStrongsTagAt(text, at, &length)) {
      // A "<" that begins no tag is shown as text. Stepping past it is needed, or find would stop
      // at the same place for ever.
      shown += text[at++];
      continue;
    }
    // One blank goes with the tag: "loved <G0025> the" leaves "loved" and then " the", so a single
    // blank stays between the words.
    if (!keepTags && !shown.empty() && shown.back() == ' ') shown.pop_back();
    std::size_t wordEnd = shown.size();
    while (wordEnd > 0 && shown[wordEnd - 1] == ' ') --wordEnd;
    const std::string_view tag = text.substr(at, length);
    if (met) met(StrongsTag{tag, wordEnd}, shown);
    if (keepTags) shown += tag;
    at += length;
    // A tag that began the text leaves no blank before what follows it.
    if (!keepTags && shown.empty()) {
      while (at < text.size() && text[at] == ' ') ++at;
    }
  }
  return shown;
}

std::vector<std::size_t> ShownPlaces(std::string_view text, bool keepTags) {
  std::vector<std::size_t> to(text.size() + 1);
  if (keepTags) {
    for (std::size_t i = 0; i < to.size(); ++i) to[i] = i;
    return to;
  }
  std::size_t end = 0;    // of the tag before
  std::size_t shown = 0;  // the text shown up to there
  // Fills the places since the last tag. The cap `most` sends the dropped blank to the tag's
  // place: in "loved <G0025> the" places 5 to 12 all give 5, and the "t" at 14 gives 6.
  const auto following = [&](std::size_t upTo, std::size_t most) {
    for (std::size_t i = end; i < upTo; ++i) to[i] = std::min(shown + (i - end), most);
  };
  const std::string all =
      WalkStrongsTags(text, false, [&](const StrongsTag& tag, std::string_view shownBefore) {
        const auto start = static_cast<std::size_t>(tag.tag.data() - text.data());
        following(start, shownBefore.size());
        for (std::size_t i = start; i < start + tag.tag.size(); ++i) to[i] = shownBefore.size();
        end = start + tag.tag.size();
        shown = shownBefore.size();
      });
  // One past the size, so that the end of the text gets a place too.
  following(text.size() + 1, all.size());
  return to;
}

std::string WithoutStrongsTags(std::string_view text) {
  return WalkStrongsTags(text, false, {});
}

std::vector<std::string> StrongsTagsIn(std::string_view text) {
  std::vector<std::string> numbers;
  WalkStrongsTags(text, true, [&numbers](const StrongsTag& tag, std::string_view) {
    std::string number(tag.number());
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
      numbers.push_back(std::move(number));
    }
  });
  return numbers;
}

}  // namespace text
