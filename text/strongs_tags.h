// The Strong's tags of a tagged text ("loved <G0025> the world"): where each stands, and the
// text as shown without them. One walk does both, for every window and tool that shows such a
// text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace text {

// Where a tag stands: "<", G or H, four digits or more, ">".
bool IsStrongsTagAt(std::string_view text, std::size_t at, std::size_t* length = nullptr);

// A tag as the walk meets it.
struct StrongsTag {
  std::string_view tag;  // "<G0025>", in the text walked
  // Where the word the tag follows ends in the text shown so far (blanks before the tag not
  // counted): the word is the run of non-blanks that ends there.
  std::size_t wordEnd;

  std::string_view number() const { return tag.substr(1, tag.size() - 2); }  // "G0025"
};

// Walks a tagged text once. Hidden (keepTags false), each tag is taken out of the text shown
// with the blank before it, and a tag that begins the text with the blanks after it; kept, the
// text is shown as it stands. `met` is told of each tag in order, with what is shown before it.
// Returns the text shown.
std::string WalkStrongsTags(
    std::string_view text, bool keepTags,
    const std::function<void(const StrongsTag& tag, std::string_view shownBefore)>& met);

// Where each place of a tagged text (and its end) stands in the text shown: with the tags kept,
// where it stands; hidden, a place in a tag or the blank before it goes where the tag went.
std::vector<std::size_t> ShownPlaces(std::string_view text, bool keepTags);

// The text without its Strong's tags and the blank before each: "loved <G0025> the" gives
// "loved the". The same text when it has none.
std::string WithoutStrongsTags(std::string_view text);

// The numbers ("G0025") that stand in a line of tagged text, each once, in their order.
std::vector<std::string> StrongsTagsIn(std::string_view text);

}  // namespace text
