// What explains a verse, from the text and the results windows: the commentaries' entries on it
// (K), its topics and cross references (X), each in a window of the passage frame over the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/found_text.h"
#include "text/commentaries.h"

namespace results {

// The reference recorded at the list's entry `current` (from 0).
std::string ReferenceAt(search::FoundList head, std::int32_t current);

// The side data cross references are gathered from: the shown translation's and every listed
// one's (each once, by its short name, or "text" for one not listed), then each commentary's.
std::vector<text::CrossReferenceSource> CrossReferenceSourcesOf(const FoundText& found);

// K: the entries of a commentary on the verse of `reference` ("JOH 3:16"), wrapped, scrolled as
// the text window is, the commentary and the range of its entry in the title; with several
// commentaries a list to choose from first. Esc or K closes it, and the page beneath comes
// back as it was. False when a window found no memory for its saved background.
bool ShowCommentaryOn(const FoundText& found, std::string_view reference);

// X: the topics citing the verse (from the topics beside the shown translation), then the
// verses it cites and those citing it, a line each with where it comes from; Enter opens the
// results browser on the verses of the highlighted one (from a browser X opened, a window of
// them), Esc or Backspace returns to the list, Esc or X closes it. False when a window found no
// memory for its saved background.
bool ShowCrossReferences(const FoundText& found, std::string_view reference);

}  // namespace results
