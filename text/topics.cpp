/*
 * Writes a topics file, finds it again from a data path, and answers two questions from it: what a
 * topic cites, and which topics cite a verse. Writing stores both the lists and their inverse, so
 * the second question is a lookup of entries and not a scan of the topics. Lookups by name go from
 * an exact match to a looser one, and near names are ranked by edit distance. In the calls that
 * return bool, false means the data could not be read; finding nothing is still true.
 */
#include "text/topics.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "platform/ascii.h"
#include "platform/places.h"

namespace text {
namespace {

std::string WithSeparator(std::string_view directory) {
  std::string path(directory);
  // An empty path stays empty and so means the current folder; a slash added to it would make it
  // the root.
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path;
}

// The folder above a data path, as written: "a/kjv/" gives "a/", "kjv/" the current folder
// (""), and the current folder "../".
std::string FolderAbove(const std::string& path) {
  // Trailing separators go first, or the last slash of "a/kjv/" would be its own end and the same
  // folder would come back.
  std::string folder = path;
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::size_t slash = folder.find_last_of("/\\");
  if (slash == std::string::npos) return folder.empty() || folder == "." ? "../" : "";
  return folder.substr(0, slash + 1);
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = platform::UpperChar(c);
  return folded;
}

// The letters changed, added or taken out that make one text the other.
std::size_t Distance(std::string_view a, std::string_view b) {
  // One row of the edit distance table is enough: before round i, row[j] is the distance from the
  // first i - 1 letters of a to the first j of b.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is the diagonal of the next column, so it is saved before it is
      // overwritten.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string TopicsFileIn(std::string_view directory) {
  return WithSeparator(directory) + std::string(kTopicsName);
}

std::string TopicsFileFor(std::string_view dataPath) {
  const std::string folder = WithSeparator(dataPath);
  // The folder's own file wins over the one above. An empty data path looks in the current folder,
  // then in "../".
  for (const std::string& place : {folder, FolderAbove(folder)}) {
    std::string file = place + std::string(kTopicsName);
    if (platform::NameExists(file)) return file;
  }
  return {};
}

std::error_code WriteTopics(const std::string& fileName, const std::string& source,
                            std::vector<NamedList> topics, std::string& problem, long& distinct) {
  SideDataWriter writer(source);
  // The set drops a range that one topic gives twice, and hands the entries on ordered by range,
  // then by name.
  std::set<std::pair<std::pair<VerseKey, VerseKey>, std::string>> cited;
  for (NamedList& topic : topics) {
    for (const ListPart& part : topic.parts) {
      for (const VerseRange& range : part.references) {
        cited.insert({{range.first, range.last}, topic.name});
      }
    }
    // The topic is moved away here, so its name and references have to be collected before.
    writer.AddList(std::move(topic));
  }
  for (const auto& [range, name] : cited) {
    writer.AddEntry(RangeEntry{VerseRange{range.first, range.second}, name});
  }
  distinct = static_cast<long>(cited.size());
  return writer.Write(fileName, problem);
}

bool FindTopic(SideData& topics, std::string_view asked, NamedList& topic, bool& found,
               std::string& problem) {
  if (!topics.List(asked, topic, found, problem)) return false;
  if (found) return true;
  // Upper case is tried next, as one more lookup; reading the list of all names is left for last.
  if (!topics.List(Folded(asked), topic, found, problem)) return false;
  if (found) return true;
  std::vector<std::string> names;
  if (!topics.ListNames(names, problem)) return false;
  for (const std::string& name : names) {
    if (platform::SameIgnoringCase(name, asked)) return topics.List(name, topic, found, problem);
  }
  // found is still false from the second lookup.
  return true;
}

std::vector<std::string> NearestTopicNames(const std::vector<std::string>& names,
                                           std::string_view asked, std::size_t count) {
  const std::string wanted = Folded(asked);
  struct Near {
    bool begins;
    std::size_t distance;
    const std::string* name;
  };
  std::vector<Near> near;
  for (const std::string& name : names) {
    const std::string folded = Folded(name);
    const bool begins = !wanted.empty() && folded.starts_with(wanted);
    const std::size_t distance = Distance(wanted, folded);
    // Names that begin with the text asked for pass at any distance. Others may differ by half its
    // length: "faiht" has 5 letters, so FAITH and FAT at distance 2 pass, and 3 would not.
    if (begins || distance * 2 <= wanted.size()) near.push_back({begins, distance, &name});
  }
  // Stable, so names that tie keep the order they had in `names`.
  std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
    if (a.begins != b.begins) return a.begins;
    return a.distance < b.distance;
  });
  std::vector<std::string> nearest;
  for (std::size_t i = 0; i < near.size() && i < count; ++i) nearest.push_back(*near[i].name);
  return nearest;
}

std::vector<VerseSpan> TopicSpans(const NamedList& topic) {
  std::vector<VerseSpan> spans;
  for (const ListPart& part : topic.parts) {
    for (const VerseRange& range : part.references) {
      VerseSpan span;
      span.book = range.first.book;
      span.firstChapter = static_cast<std::uint16_t>(range.first.chapter);
      span.firstVerse = static_cast<std::uint16_t>(range.first.verse);
      // A range the writer stored across books (none of a topic's) ends with its first book.
      const bool oneBook = range.last.book == range.first.book;
      span.lastChapter = oneBook ? static_cast<std::uint16_t>(range.last.chapter) : kLastOne;
      span.lastVerse = oneBook ? static_cast<std::uint16_t>(range.last.verse) : kLastOne;
      spans.push_back(span);
    }
  }
  return spans;
}

bool TopicsCiting(SideData& topics, const VerseKey& verse, std::vector<std::string>& names,
                  std::string& problem) {
  names.clear();
  std::vector<RangeEntry> entries;
  if (!topics.EntriesOf(verse, entries, problem)) return false;
  for (RangeEntry& entry : entries) {
    // One topic may cite the verse through several overlapping ranges; its first entry sets its
    // place.
    if (std::find(names.begin(), names.end(), entry.text) == names.end()) {
      names.push_back(std::move(entry.text));
    }
  }
  return true;
}

bool TopicsCitingVerse(std::string_view dataPath, const VerseKey& verse,
                       std::vector<std::string>& names, std::string& problem) {
  // Cleared here as well, since the return for a data path without a topics file never reaches
  // TopicsCiting.
  names.clear();
  const std::string file = TopicsFileFor(dataPath);
  if (file.empty()) return true;
  const std::unique_ptr<SideData> topics = SideData::Open(file, problem);
  return topics != nullptr && TopicsCiting(*topics, verse, names, problem);
}

}  // namespace text
