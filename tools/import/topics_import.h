// The topics of the topical Bible module from its installed SWORD module (a dictionary whose
// entries are topics in TEI markup) into one topics file (text/topics.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "text/side_data.h"

namespace importer {

// What the entries held.
struct TopicCounts {
  long parts = 0;            // sub-topics with a label or a reference
  long verseReferences = 0;  // references to verses, in or outside the 66 books
  long outside = 0;          // of them, to books outside the 66 (passed over)
  long topicReferences = 0;  // references to other topics ("See ACHBOR"), kept in the labels
};

// The last verse of a chapter of a book (1 to 66) in the numbering of the topics' references;
// 0 for a chapter the book lacks.
using ChapterEnd = std::function<int(int book, int chapter)>;

// One entry in its markup as the topic `name`: a part for the text before the first line break
// and one at each line break and each item of a list, labelled with its words (the words of a
// reference to another topic among them) and holding its references in order; a whole chapter
// is its verses 1 to `chapterEnd`'s. False when it is no entry.
bool ParseTopicEntry(std::string_view raw, std::string_view name, const ChapterEnd& chapterEnd,
                     text::NamedList& topic, TopicCounts& counts);

struct TopicsReport {
  long entries = 0;  // the module's entries read
  long topics = 0;   // their names (an entry whose name stands before is joined to it)
  TopicCounts counts;
  long distinct = 0;  // the references kept by verse: each once for each topic citing it
  long bytes = 0;     // the file's size
};

// The name of the installed topical module, its Debian package, and the file it is read into.
inline constexpr std::string_view kTopicsModule = "Nave";
inline constexpr std::string_view kTopicsPackage = "sword-dict-naves";

// Whether the topical module is installed.
bool TopicsModuleInstalled();

// Writes DIR/TOPICS.DAT from the installed topical module, replacing the file whole: every
// topic, and the topics citing each verse. False with a message when the module is missing or
// damaged (the file then left as it was) or the file cannot be written.
bool ImportTopics(const std::string& directory, TopicsReport& report, std::string& error);

}  // namespace importer
