// veradyne-find's topics: --topic NAME (a topic's references, printed as --ref prints them),
// --topics (their names) and --topics-of REF (the topics citing a verse), from the topics file
// of the translations' folder (text/topics.h).
#pragma once

#include <string>
#include <vector>

#include "text/reference.h"
#include "tools/find/output_stream.h"

namespace find {

// The references of the topic `name` (in any letter case) from the topics of the first of the
// data paths that has them, in the topic's order. 0 with them in spans; 1 for a topic there is
// none of, the nearest names said on error; 2 when no data path has topics or theirs are damaged.
int TopicReferences(const std::vector<std::string>& dataPaths, const std::string& name,
                    std::vector<text::VerseSpan>& spans, OutputStream& error);

// Every topic's name, a line each, in byte order: 0, or 2 as above.
int WriteTopicNames(const std::vector<std::string>& dataPaths, OutputStream& output,
                    OutputStream& error);

// The names of the topics citing the verses of spans (whose verses the book files of
// `bookPath` give), each once, a line each: 0 when there are any, 1 when none, 2 as above or
// when a book file cannot be read.
int WriteTopicsCiting(const std::vector<std::string>& dataPaths, const std::string& bookPath,
                      const std::vector<text::VerseSpan>& spans, OutputStream& output,
                      OutputStream& error);

}  // namespace find
