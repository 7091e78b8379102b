// What veradyne-find prints of the commentaries and the cross references: the list of the
// commentaries, a commentary's entries on a verse as plain wrapped text, and the verses that
// cite a verse or that it cites, with where each comes from.
#pragma once

#include <string>
#include <vector>

#include "text/commentaries.h"
#include "text/reference.h"
#include "tools/find/output_stream.h"

namespace find {

// --comments: a commentary a line, its name, a tab and its title.
int WriteCommentariesList(const std::string& folder, OutputStream& output, OutputStream& error);

// --comment NAME --ref REF: the commentary's entries holding the first verse of each span, each
// wrapped to `width` columns, a blank line between entries. 1 when it has none, 2 for a
// commentary not there or a damaged file.
int WriteCommentary(const std::string& folder, const std::string& name,
                    const std::vector<text::VerseSpan>& spans, int width, OutputStream& output,
                    OutputStream& error);

// --xrefs REF: for the first verse of each span, a line a cross reference: the verses, a tab,
// "cited" (the verse cites them) or "citing" (they cite the verse), a tab and where it comes
// from. 1 when there is none, 2 for a damaged file.
int WriteCrossReferences(const std::vector<text::CrossReferenceSource>& sources,
                         const std::vector<text::VerseSpan>& spans, OutputStream& output,
                         OutputStream& error);

}  // namespace find
