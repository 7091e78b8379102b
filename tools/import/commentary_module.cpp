#include "tools/import/commentary_module.h"

#include <swlog.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <zipcomprs.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

#include "platform/ascii.h"
#include "text/reference.h"
#include "tools/import/regular_file.h"

namespace importer {
namespace {

constexpr std::string_view kCommentaryType = "Commentaries";
// No index of the 66 books comes near this, nor a block of text uncompressed.
constexpr std::uint64_t kIndexLimit = 64 * 1024 * 1024;
constexpr std::uint64_t kBlockLimit = 64 * 1024 * 1024;
constexpr std::size_t kBlockEntry = 12;  // where a block starts, its size, its size uncompressed

std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

// The verse each place of a testament's index stands for in the King James versification;
// book 0 for the places before a book (the module's and the testament's introductions). A
// chapter's introduction (verse 0) and a book's (chapter 0) stand for the verse that follows.
using Places = std::vector<text::VerseKey>;

std::array<Places, 2> VersificationPlaces() {
  std::array<Places, 2> places;
  sword::VerseKey key;
  key.setIntros(true);
  for (key.setPosition(sword::TOP); !key.popError(); key.increment()) {
    const int testament = static_cast<unsigned char>(key.getTestament());
    if (testament < 1 || testament > 2) continue;
    const auto at = static_cast<std::size_t>(key.getTestamentIndex());
    Places& of = places[static_cast<std::size_t>(testament - 1)];
    if (of.size() <= at) of.resize(at + 1);
    if (key.getBook() == 0) continue;
    of[at] = text::VerseKey{text::BookNamed(key.getOSISBookName()),
                            std::max(1, static_cast<int>(key.getChapter())),
                            std::max(1, static_cast<int>(key.getVerse()))};
  }
  return places;
}

class TestamentReader {
 public:
  TestamentReader(const std::string& dataPath, std::string testament, const Places& places,
                  CommentaryRead& read, std::string& error)
      : dataPath_(dataPath),
        testament_(std::move(testament)),
        places_(places),
        entries_(read.entries),
        read_(read),
        error_(error) {}

  bool Run() {
    // The files of a 2-byte size (zCom) and of a 4-byte one (zCom4) by their usual names; a
    // testament the module lacks has none of them.
    for (const char* letters : {"bz", "cz"}) {
      std::string index, blocks, data;
      const ReadResult read = ReadThree(letters, index, blocks, data);
      if (read == ReadResult::kMissing) continue;
      if (read != ReadResult::kRead) return false;
      return Entries(letters, index, blocks, data);
    }
    return true;
  }

 private:
  std::string Name(const std::string& letters, char last) const {
    return testament_ + "." + letters + last;
  }
  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }

  // The verse index, the block index and the text; kMissing when none of them is there.
  ReadResult ReadThree(const std::string& letters, std::string& index, std::string& blocks,
                       std::string& data) {
    std::string* into[3] = {&index, &blocks, &data};
    const char lasts[3] = {'v', 's', 'z'};
    int missing = 0;
    std::string firstMissing;
    for (int i = 0; i < 3; ++i) {
      std::string why;
      std::string name = Name(letters, lasts[i]);
      const ReadResult result = ReadRegularFile(dataPath_ + "/" + name, *into[i], why);
      switch (result) {
        case ReadResult::kRead:
          if (i < 2 && into[i]->size() > kIndexLimit) {
            Fail(name + " is larger than any index");
            return ReadResult::kUnreadable;
          }
          break;
        case ReadResult::kMissing:
          if (missing++ == 0) firstMissing = name;
          break;
        default:
          Fail(name.append(result == ReadResult::kNotRegular ? " is " : " ").append(why));
          return ReadResult::kUnreadable;
      }
    }
    if (missing == 3) return ReadResult::kMissing;
    if (missing != 0) {
      Fail(firstMissing + " is missing");
      return ReadResult::kUnreadable;
    }
    return ReadResult::kRead;
  }

  bool Entries(const std::string& letters, const std::string& index, const std::string& blocks,
               const std::string& data) {
    const std::string indexName = Name(letters, 'v');
    // The index holds one entry a place of the versification: that says its entries' width
    // whatever the module's configuration calls its driver.
    const std::size_t places = places_.size();
    std::size_t width = 0;
    for (const std::size_t candidate : {std::size_t{10}, std::size_t{12}}) {
      if (index.size() == places * candidate) width = candidate;
    }
    if (width == 0) {
      return Fail(indexName + " holds " + std::to_string(index.size()) +
                  " bytes, not an entry of 10 or 12 bytes for each of the " +
                  std::to_string(places) + " places of its testament");
    }
    if (blocks.size() % kBlockEntry != 0) {
      return Fail(Name(letters, 's') + " is not a whole number of entries");
    }
    struct Block {
      std::uint64_t start, size, whole;
    };
    std::vector<Block> table;
    for (std::size_t at = 0; at < blocks.size(); at += kBlockEntry) {
      const Block block{Little(blocks, at, 4), Little(blocks, at + 4, 4),
                        Little(blocks, at + 8, 4)};
      if (block.start + block.size > data.size()) {
        return Fail(Name(letters, 'z') + " is shorter than its index says");
      }
      if (block.whole > kBlockLimit) {
        return Fail(Name(letters, 's') + " gives a block of impossible size");
      }
      table.push_back(block);
    }
    // Every entry checked against its block before any block is opened.
    for (std::size_t at = 0; at < index.size(); at += width) {
      const std::uint64_t size = Little(index, at + 8, width - 8);
      if (size == 0) continue;
      const std::uint64_t block = Little(index, at, 4);
      if (block >= table.size() || Little(index, at + 4, 4) + size > table[block].whole) {
        return Fail(indexName + " points outside the module's text");
      }
    }
    std::vector<std::string> opened(table.size());
    std::vector<bool> isOpen(table.size(), false);
    std::uint64_t last[3] = {~0ULL, 0, 0};  // the entry before: block, place, size
    for (std::size_t at = 0, place = 0; at < index.size(); at += width, ++place) {
      const std::uint64_t size = Little(index, at + 8, width - 8);
      const std::uint64_t block = Little(index, at, 4);
      const std::uint64_t offset = Little(index, at + 4, 4);
      const text::VerseKey& verse = places_[place];
      if (size == 0) {
        last[0] = ~0ULL;
        continue;
      }
      ++read_.keys;
      const bool same = last[0] == block && last[1] == offset && last[2] == size;
      last[0] = block;
      last[1] = offset;
      last[2] = size;
      if (same) {
        if (verse.book != 0 && !entries_.empty() && entries_.back().range.first.book != 0) {
          entries_.back().range.last = std::max(entries_.back().range.last, verse);
        }
        continue;
      }
      if (!isOpen[block]) {
        const Block& b = table[block];
        sword::ZipCompress zip;
        unsigned long length = static_cast<unsigned long>(b.size);
        zip.setCompressedBuf(&length, const_cast<char*>(data.data() + b.start));
        unsigned long whole = 0;
        const char* text = zip.getUncompressedBuf(&whole);
        if (text == nullptr || whole != b.whole) {
          return Fail(Name(letters, 'z') + " holds a block that does not uncompress to the " +
                      std::to_string(b.whole) + " bytes its index says");
        }
        opened[block].assign(text, whole);
        isOpen[block] = true;
      }
      ++read_.moduleEntries;
      entries_.push_back(
          CommentaryEntry{text::VerseRange{verse, verse}, opened[block].substr(offset, size)});
    }
    return true;
  }

  const std::string& dataPath_;
  std::string testament_;
  const Places& places_;
  std::vector<CommentaryEntry>& entries_;
  CommentaryRead& read_;
  std::string& error_;
};

// Whether the module comments on passages rather than verses: it gives one entry to several
// verses, or no chapter has entries starting at two of its verses.
bool CommentsOnPassages(const CommentaryRead& read) {
  if (read.keys > read.moduleEntries) return true;
  for (std::size_t i = 1; i < read.entries.size(); ++i) {
    const text::VerseKey& a = read.entries[i - 1].range.first;
    const text::VerseKey& b = read.entries[i].range.first;
    if (a.book == b.book && a.chapter == b.chapter && a.verse != b.verse) return false;
  }
  return true;
}

// Each entry also covers the verses after it that have no entry of their own, to its chapter's
// last verse: an entry on a passage is keyed to the passage's first verse.
void CoverPassages(std::vector<CommentaryEntry>& entries, const std::array<Places, 2>& places) {
  std::map<std::pair<int, int>, int> lastVerses;
  for (const Places& testament : places) {
    for (const text::VerseKey& key : testament) {
      int& last = lastVerses[{key.book, key.chapter}];
      last = std::max(last, key.verse);
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text::VerseRange& range = entries[i].range;
    text::VerseKey end{range.first.book, range.first.chapter,
                       lastVerses[{range.first.book, range.first.chapter}]};
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      const text::VerseKey& next = entries[j].range.first;
      if (next.book != end.book || next.chapter != end.chapter) break;
      if (next.verse == range.first.verse) continue;
      end.verse = next.verse - 1;
      break;
    }
    range.last = std::max(range.last, end);
  }
}

std::unique_ptr<sword::SWMgr> OpenLibrary() {
  sword::SWLog::getSystemLog()->setLogLevel(sword::SWLog::LOG_ERROR);
  return std::make_unique<sword::SWMgr>();
}

}  // namespace

std::vector<CommentaryInfo> CommentaryModules() {
  const auto library = OpenLibrary();
  std::vector<CommentaryInfo> modules;
  for (const auto& [name, module] : library->getModules()) {
    if (module->getType() != kCommentaryType) continue;
    const char* path = module->getConfigEntry("AbsoluteDataPath");
    const char* compression = module->getConfigEntry("CompressType");
    modules.push_back(CommentaryInfo{name.c_str(), module->getDescription(),
                                     path != nullptr ? path : "",
                                     compression != nullptr ? compression : ""});
  }
  std::sort(modules.begin(), modules.end(), [](const CommentaryInfo& a, const CommentaryInfo& b) {
    return std::lexicographical_compare(
        a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
        [](char x, char y) { return platform::LowerChar(x) < platform::LowerChar(y); });
  });
  return modules;
}

bool FindCommentaryModule(const std::string& wanted, CommentaryInfo& found, std::string& error) {
  for (const CommentaryInfo& module : CommentaryModules()) {
    if (platform::SameIgnoringCase(module.name, wanted)) {
      found = module;
      return true;
    }
  }
  error = "no installed commentary module is named " + wanted;
  return false;
}

bool ReadCommentaryEntries(const std::string& dataPath, CommentaryRead& read, std::string& error) {
  read = CommentaryRead();
  const std::array<Places, 2> places = VersificationPlaces();
  const char* testaments[2] = {"ot", "nt"};
  for (std::size_t t = 0; t < 2; ++t) {
    TestamentReader reader(dataPath, testaments[t], places[t], read, error);
    if (!reader.Run()) return false;
  }
  // What stands before the first book (the module's own heading) covers no verse.
  std::vector<CommentaryEntry>& entries = read.entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const CommentaryEntry& e) { return e.range.first.book == 0; }),
                entries.end());
  if (CommentsOnPassages(read)) CoverPassages(entries, places);
  return true;
}

}  // namespace importer
