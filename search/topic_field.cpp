/*
 * Turns topics into field values by expanding each topic's verse ranges and adding its name to the
 * verses reached. AddTopicsOf opens the data and AddTopics walks it. Values are added as topics
 * are read, so a failure midway leaves those of earlier topics in place.
 */
#include "search/topic_field.h"

#include <memory>
#include <set>
#include <vector>

#include "text/topics.h"

namespace search::extended {

bool AddTopics(text::SideData& topics, FieldValues& values, std::string& problem) {
  std::vector<std::string> names;
  if (!topics.ListNames(names, problem)) return false;
  for (const std::string& name : names) {
    text::NamedList topic;
    bool found = false;
    if (!topics.List(name, topic, found, problem)) return false;
    // Begun anew for each topic: ranges 3-5 and 5-6 add the name to verse 5 once, while another
    // topic can still add its own.
    std::set<text::VerseKey> cited;
    for (const text::ListPart& part : topic.parts) {
      for (const text::VerseRange& range : part.references) {
        // A topic's reference lies within one chapter.
        if (range.first.book != range.last.book || range.first.chapter != range.last.chapter) {
          continue;
        }
        // Both ends count, so 3 to 5 gives three keys.
        for (int verse = range.first.verse; verse <= range.last.verse; ++verse) {
          const text::VerseKey key{range.first.book, range.first.chapter, verse};
          if (cited.insert(key).second) values.AddText(Field::kTopic, key, name);
        }
      }
    }
  }
  return true;
}

bool AddTopicsOf(std::string_view dataPath, FieldValues& values, std::string& problem) {
  const std::string file = text::TopicsFileFor(dataPath);
  if (file.empty()) return true;
  const std::unique_ptr<text::SideData> topics = text::SideData::Open(file, problem);
  return topics != nullptr && AddTopics(*topics, values, problem);
}

}  // namespace search::extended
