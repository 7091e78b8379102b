// Two terms within so many words of each other (NEAR/n in either order, BEFORE/n in order),
// across line and verse ends. Words are the runs of letters of the verse text; a place's words
// are those its letters stand in (a place without letters counts as the word before it), and
// the second place's first word is at most n words after the first place's last.
#pragma once

#include <functional>
#include <string_view>

#include "search/extended_criterion.h"

namespace search::extended {

// Whether the terms of `node` (a kNear or kBefore) stand within its distance in text.
bool NearHolds(const Criterion& criterion, const Node& node, std::string_view text);
// The places of term t, one of node's two, that stand within reach of a place of the other.
void ForEachNearPlace(const Criterion& criterion, const Node& node, int t, std::string_view text,
                      const std::function<bool(Span)>& each);

}  // namespace search::extended
