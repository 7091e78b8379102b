/*
 * Builds the topics file from a topical dictionary module. ImportTopics checks the module's index,
 * then takes each raw entry through ParseTopicEntry, which scans the markup by hand and feeds
 * words and references to a TopicBuilder. The builder cuts them into parts, each a label with its
 * verse ranges. Entries of one name are joined in a sorted map, and the file is written only if as
 * many entries were read as the index holds.
 */
#include "tools/import/topics_import.h"

#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "base/whole_number.h"
#include "text/reference.h"
#include "text/topics.h"
#include "tools/import/code_page.h"
#include "tools/import/module_index.h"
#include "tools/import/verse_text.h"

namespace importer {
namespace {

constexpr std::string_view kArrow = "\xE2\x86\x92";  // → before many a sub-topic

// Zero is refused, so a written verse 0 cannot pass for the 0 that stands for a whole chapter. On
// false the number is left as it was.
bool Number(std::string_view text, int& number) {
  std::int32_t value = 0;
  if (text.empty() || !base::ConvertWholeNumber(std::string(text), value) || value < 1) {
    return false;
  }
  number = value;
  return true;
}

// kOutside is a book that BookNamed does not know: the reference is counted and left out. kNone is
// a reference that cannot be read, and it fails the whole entry.
enum class Resolved { kVerse, kOutside, kNone };

// One end of an OSIS reference: "Exod.6.16", or "Num.17" (verse 0 then).
Resolved ParseEnd(std::string_view end, text::VerseKey& key) {
  const std::size_t dot = end.find('.');
  if (dot == std::string_view::npos) return Resolved::kNone;
  key.book = text::BookNamed(end.substr(0, dot));
  if (key.book == 0) return Resolved::kOutside;
  const std::string_view rest = end.substr(dot + 1);
  const std::size_t second = rest.find('.');
  key.verse = 0;
  if (!Number(rest.substr(0, second), key.chapter)) return Resolved::kNone;
  if (second != std::string_view::npos && !Number(rest.substr(second + 1), key.verse)) {
    return Resolved::kNone;
  }
  return Resolved::kVerse;
}

// "Exod.6.16-Exod.6.20", "Num.17", "Gen.1.1".
Resolved ParseOsisReference(std::string_view osis, const ChapterEnd& chapterEnd,
                            text::VerseRange& range) {
  const std::size_t dash = osis.find('-');
  const Resolved first = ParseEnd(osis.substr(0, dash), range.first);
  if (first != Resolved::kVerse) return first;
  // Copied while a whole chapter still has verse 0, so that each end is filled in its own way:
  // "Num.17" becomes 17.1 to 17.13 in the King James numbering, and "Exod.6-Exod.7" runs from 6.1
  // to the end of chapter 7.
  range.last = range.first;
  if (dash != std::string_view::npos) {
    const Resolved last = ParseEnd(osis.substr(dash + 1), range.last);
    if (last != Resolved::kVerse) return last;
  }
  if (range.first.verse == 0) range.first.verse = 1;
  if (range.last.verse == 0) range.last.verse = chapterEnd(range.last.book, range.last.chapter);
  if (!text::IsStorable(range.first) || !text::IsStorable(range.last) || range.last < range.first) {
    return Resolved::kNone;
  }
  return Resolved::kVerse;
}

bool OnlySeparators(std::string_view text) {
  return text.find_first_not_of(" \t\r\n;,.:") == std::string_view::npos;
}

// The parts of an entry, gathered as its markup is walked.
class TopicBuilder {
 public:
  TopicBuilder(text::NamedList& topic, TopicCounts& counts) : topic_(topic), counts_(counts) {}

  void Text(std::string_view text) { words_ += text; }
  // The words so far go into the label unless they only separate references.
  void EndWords() {
    std::string words = DecodeEntities(words_);
    words_.clear();
    for (std::size_t at; (at = words.find(kArrow)) != std::string::npos;) {
      words.replace(at, kArrow.size(), " ");
    }
    if (OnlySeparators(words)) return;
    // Runs of blanks shrink to one and those in front are dropped: an arrow before "Sons of, "
    // leaves "Sons of" once the tail is trimmed. Something always remains, since a text of
    // separators alone has returned above.
    std::string cleaned;
    for (const char c : words) {
      const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
      if (blank && (cleaned.empty() || cleaned.back() == ' ')) continue;
      cleaned += blank ? ' ' : c;
    }
    while (!cleaned.empty() && std::string_view(" ;,").find(cleaned.back()) != std::string::npos) {
      cleaned.pop_back();
    }
    if (!label_.empty()) label_ += ' ';
    label_ += cleaned;
  }
  void Reference(const text::VerseRange& range) {
    // Settles the words before the reference now, so that a "; " between two references is judged
    // alone and dropped.
    EndWords();
    part_.references.push_back(range);
  }
  void EndPart() {
    EndWords();
    // Markup that ends a part several times in a row adds no empty ones. References without words
    // still make a part.
    if (label_.empty() && part_.references.empty()) return;
    Conversion conversion;
    part_.label = ToCodePage437(label_, false, conversion);
    topic_.parts.push_back(std::move(part_));
    part_ = text::ListPart{};
    label_.clear();
    ++counts_.parts;
  }

 private:
  text::NamedList& topic_;
  TopicCounts& counts_;
  text::ListPart part_;
  std::string label_;
  std::string words_;
};

// The value of an attribute in a start tag, or nothing.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  // Only double-quoted values are found. The result is a view into the tag, good only as long as
  // the entry's text is; an absent, an unclosed and an empty value all come out empty.
  const std::string wanted = std::string(name) + "=\"";
  const std::size_t at = tag.find(wanted);
  if (at == std::string_view::npos) return {};
  const std::size_t start = at + wanted.size();
  const std::size_t end = tag.find('"', start);
  return end == std::string_view::npos ? std::string_view() : tag.substr(start, end - start);
}

}  // namespace

bool ParseTopicEntry(std::string_view raw, std::string_view name, const ChapterEnd& chapterEnd,
                     text::NamedList& topic, TopicCounts& counts) {
  // On false the topic and counts may be half filled, so a caller must drop them, as ImportTopics
  // does with the fresh pair it makes for each entry.
  if (!raw.starts_with("<entryFree") || name.empty()) return false;
  Conversion conversion;
  topic = text::NamedList{ToCodePage437(name, false, conversion), {}};
  TopicBuilder builder(topic, counts);
  bool skipping = false;  // inside a reference to verses, whose words are their numbers
  for (std::size_t at = 0; at < raw.size();) {
    if (raw[at] != '<') {
      const std::size_t next = std::min(raw.find('<', at), raw.size());
      if (!skipping) builder.Text(raw.substr(at, next - at));
      at = next;
      continue;
    }
    const std::size_t close = raw.find('>', at);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = raw.substr(at + 1, close - at - 1);
    at = close + 1;
    const bool ending = tag.starts_with('/');
    const std::string_view body = ending ? tag.substr(1) : tag;
    // Cuts the name at a blank or slash: "lb/" gives "lb", and "/item", its first slash already
    // taken off, gives "item".
    const std::string_view element = body.substr(0, body.find_first_of(" /\t"));
    // Opening and closing tags both end a part, so the words before a nested list do not mix with
    // its first item.
    if (element == "lb" || element == "list" || element == "item") {
      builder.EndPart();
    } else if (element == "ref" && ending) {
      skipping = false;
    } else if (element == "ref") {
      if (const std::string_view osis = Attribute(body, "osisRef"); !osis.empty()) {
        skipping = true;
        ++counts.verseReferences;
        text::VerseRange range;
        switch (ParseOsisReference(osis, chapterEnd, range)) {
          case Resolved::kVerse:
            builder.Reference(range);
            break;
          case Resolved::kOutside:
            ++counts.outside;
            break;
          case Resolved::kNone:
            return false;
        }
      } else if (!Attribute(body, "target").empty()) {
        // Skipping stays off here, so the words of a reference to another topic go into the label.
        ++counts.topicReferences;
      }
    }
  }
  // The last part may have no tag of its own to end it.
  builder.EndPart();
  return true;
}

namespace {

std::unique_ptr<sword::SWMgr> OpenLibrary() {
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  return std::make_unique<sword::SWMgr>();
}

// The King James numbering's last verse of a chapter.
int KingJamesChapterEnd(int book, int chapter) {
  sword::VerseKey key;
  key.setVersificationSystem("KJV");
  // Normalizing would carry a place out of range on to a neighbouring one. With it off, the
  // chapter can be tested against the book's last, and one beyond it gives 0.
  key.setAutoNormalize(false);
  // Books are numbered through both testaments, 39 of them in the old, while the library counts
  // anew in each: 40 becomes testament 2, book 1.
  key.setTestament(static_cast<char>(book <= 39 ? 1 : 2));
  key.setBook(static_cast<char>(book <= 39 ? book : book - 39));
  if (chapter > key.getChapterMax()) return 0;
  key.setChapter(chapter);
  return key.getVerseMax();
}

}  // namespace

bool TopicsModuleInstalled() {
  const auto library = OpenLibrary();
  return library->getModule(std::string(kTopicsModule).c_str()) != nullptr;
}

bool ImportTopics(const std::string& directory, TopicsReport& report, std::string& error) {
  report = TopicsReport{};
  const auto library = OpenLibrary();
  sword::SWModule* module = library->getModule(std::string(kTopicsModule).c_str());
  if (module == nullptr) {
    error = "the topical module " + std::string(kTopicsModule) +
            " is not installed (Debian: " + std::string(kTopicsPackage) + ")";
    return false;
  }
  const auto damaged = [&](const std::string& what) {
    error = "the topical module " + std::string(kTopicsModule) + " is damaged: " + what +
            "; nothing was written";
    return false;
  };
  // The module's files are checked before the library reads them.
  const char* folder = module->getConfigEntry("AbsoluteDataPath");
  const char* dataPath = module->getConfigEntry("DataPath");
  const std::string_view files = dataPath != nullptr ? dataPath : "";
  // The last piece of DataPath is the stem of the file names: "modules/topics/dict" gives "dict".
  // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole text is taken.
  const std::string prefix = std::string(folder != nullptr ? folder : "") + "/" +
                             std::string(files.substr(files.rfind('/') + 1));
  const char* driver = module->getConfigEntry("ModDrv");
  long indexed = 0;
  std::string wrong;
  if (!LoadDictionaryIndex(prefix, driver != nullptr ? driver : "", indexed, wrong)) {
    return damaged(wrong);
  }
  std::map<std::string, text::NamedList> topics;
  long unread = 0;
  for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
    // The entry is copied first: asking for the key may read the entry again and free it.
    const std::string raw = module->getRawEntry();
    const std::string key = module->getKeyText();
    text::NamedList topic;
    TopicCounts counts;
    // An entry that fails is only counted; with 100 indexed the 11th failure ends the loop. The
    // check after the loop asks for exactly the indexed number of entries, so the break saves time
    // and fewer failures are not forgiven.
    if (!ParseTopicEntry(raw, key, KingJamesChapterEnd, topic, counts)) {
      // More unread than a tenth of the index fails the module whatever follows, and a damaged
      // one can be slow to read to its end.
      if (++unread * 10 > indexed) break;
      continue;
    }
    ++report.entries;
    report.counts.parts += counts.parts;
    report.counts.verseReferences += counts.verseReferences;
    report.counts.outside += counts.outside;
    report.counts.topicReferences += counts.topicReferences;
    // A name that stands twice (the module has two) is one topic, its entries' parts joined.
    text::NamedList& joined = topics[topic.name];
    joined.name = topic.name;
    for (text::ListPart& part : topic.parts) joined.parts.push_back(std::move(part));
  }
  if (report.entries != indexed) {
    return damaged("of the " + std::to_string(indexed) + " entries in its index " +
                   std::to_string(report.entries) + " could be read");
  }
  report.topics = static_cast<long>(topics.size());
  std::vector<text::NamedList> gathered;
  gathered.reserve(topics.size());
  for (auto& [name, topic] : topics) gathered.push_back(std::move(topic));
  const std::string file = text::TopicsFileIn(directory);
  std::string problem;
  // A failure shows either as an error code or as words in problem; the words are preferred when
  // there are any.
  if (const std::error_code why = text::WriteTopics(file, std::string(kTopicsModule),
                                                    std::move(gathered), problem, report.distinct);
      why || !problem.empty()) {
    error = "cannot write " + file + ": " + (problem.empty() ? why.message() : problem);
    return false;
  }
  // The file is written by now, so a failing size query does not fail the import; the size then
  // comes out as -1.
  std::error_code ignored;
  report.bytes = static_cast<long>(std::filesystem::file_size(file, ignored));
  return true;
}

}  // namespace importer
