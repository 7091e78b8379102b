// The topics of a topical Bible: named lists of references, each in parts with their labels (a
// sub-topic), kept in a side data file of their own (TOPICS.DAT) with, as entries over ranges of
// verses, the inverse: each reference once with the name of the topic that cites it. Topics
// belong to no one translation: their references are in the King James numbering, and one file
// serves every translation of a folder of translations (veradyne-import --all puts it beside
// them), found from any of their data paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "text/reference.h"
#include "text/side_data.h"

namespace text {

inline constexpr std::string_view kTopicsName = "TOPICS.DAT";

// The topics file an import into `directory` writes.
std::string TopicsFileIn(std::string_view directory);
// The topics file a data path reads: the one in its folder, else the one in the folder above it
// (where a folder of translations keeps it); empty when neither is there.
std::string TopicsFileFor(std::string_view dataPath);

// Writes a topics file whole (as SideDataWriter::Write does): the topics, and each reference
// once for each topic citing it; the number of those in `distinct`.
std::error_code WriteTopics(const std::string& fileName, const std::string& source,
                            std::vector<NamedList> topics, std::string& problem, long& distinct);

// The topic named `asked`: exactly, else in any letter case. `found` false when none is.
bool FindTopic(SideData& topics, std::string_view asked, NamedList& topic, bool& found,
               std::string& problem);
// Of `names`, the at most `count` nearest to `asked` (letter case aside): those it begins, then
// by the fewest letters changed, added or taken out; none farther than half its length.
std::vector<std::string> NearestTopicNames(const std::vector<std::string>& names,
                                           std::string_view asked, std::size_t count);
// The topic's references in its order, part after part, as spans of verses.
std::vector<VerseSpan> TopicSpans(const NamedList& topic);
// The names of the topics citing the verse, each once, in the order of the first verses of the
// references citing it.
bool TopicsCiting(SideData& topics, const VerseKey& verse, std::vector<std::string>& names,
                  std::string& problem);
// The same from the topics file of a data path; no names (and true) when it has none.
bool TopicsCitingVerse(std::string_view dataPath, const VerseKey& verse,
                       std::vector<std::string>& names, std::string& problem);

}  // namespace text
