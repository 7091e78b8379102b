/*
 * Checks that the index files of a Bible or dictionary module agree with the data files they point
 * into, before the text itself is used. LoadModuleIndex turns a driver name into a layout, then
 * checks each testament in turn and records in the ModuleIndex which verse slots hold text;
 * HasText and Entries answer from those records. LoadDictionaryIndex does the same kind of check
 * for a dictionary but hands back only an entry count. Files are looked up by size first and index
 * bytes are read after that, so that every start and size can be compared with a known file or
 * block size. The first failed check stops the work and leaves its reason in the caller's error
 * string.
 */
#include "tools/import/module_index.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "tools/import/regular_file.h"

namespace importer {
namespace {

// No index of the 66 books comes near this, nor a book's block of text uncompressed.
constexpr std::uint64_t kIndexLimit = 64 * 1024 * 1024;
constexpr std::uint64_t kBlockLimit = 64 * 1024 * 1024;

// The order is shared with withText_: position 0 here is testament 1 in HasText and Entries,
// position 1 is testament 2.
constexpr const char* kTestaments[2] = {"ot", "nt"};

// How a driver lays out its files: compressed blocks (zText) or the text itself (RawText),
// and the widths of a verse entry's fields.
struct Layout {
  bool blocks;
  std::size_t sizeWidth;  // 2 or 4 bytes
};

// Matches without regard to case, so "ztext" finds zText. For an unknown driver it returns false
// and leaves `layout` as it was.
bool LayoutOf(const std::string& driver, Layout& layout) {
  struct Known {
    const char* name;
    Layout layout;
  };
  constexpr Known kKnown[] = {
      {"zText", {true, 2}},
      {"zText4", {true, 4}},
      {"RawText", {false, 2}},
      {"RawText4", {false, 4}},
  };
  for (const Known& known : kKnown) {
    if (platform::SameIgnoringCase(driver, known.name)) {
      layout = known.layout;
      return true;
    }
  }
  return false;
}

// Reads a little-endian number by going from the last byte to the first: bytes 34 12 (hex) at
// width 2 give 0x12, then 0x1234. The caller must make sure that at + width lies within `bytes`.
std::uint64_t Little(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    // The cast keeps a byte of 0x80 or more from being sign-extended where char is signed, which
    // would set the higher bits of the value.
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  }
  return value;
}

// Absence is kept apart from other trouble because a testament may be absent, while a file that is
// there but can't be used is an error.
enum class Presence { kAbsent, kRegular, kWrong };

// Whether `path` is there as a regular file, and its size.
Presence Look(const std::string& path, std::uint64_t& size, std::string& why) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Only ENOENT counts as absent. Other failures, such as a directory that may not be searched,
    // become kWrong with the system's reason, so they aren't mistaken for a testament the module
    // lacks.
    if (errno == ENOENT) return Presence::kAbsent;
    why = std::string("cannot be read: ") + std::strerror(errno);
    return Presence::kWrong;
  }
  if (!S_ISREG(info.st_mode)) {
    why = "is not a regular file";
    return Presence::kWrong;
  }
  size = static_cast<std::uint64_t>(info.st_size);
  return Presence::kRegular;
}

// Checks one testament, whose files sit in the directory dataPath under names such as ot.bzv. Run
// finds the files, reads the indexes and checks the blocks; CheckVerses then uses the block sizes
// to check the verses.
class TestamentCheck {
 public:
  TestamentCheck(const std::string& dataPath, const char* testament, const Layout& layout,
                 std::vector<std::uint8_t>& withText, std::string& error)
      : dataPath_(dataPath),
        testament_(testament),
        layout_(layout),
        withText_(withText),
        error_(error) {}

  bool Run() {
    const std::string data = layout_.blocks ? ".bzz" : "";
    const std::string verses = layout_.blocks ? ".bzv" : ".vss";
    // The order matters below: the verse index is sizes[0], the block index, if there is one,
    // sizes[1], and the data comes last for sizes.back().
    const std::vector<std::string> names = layout_.blocks
                                               ? std::vector<std::string>{verses, ".bzs", data}
                                               : std::vector<std::string>{verses, data};
    // A testament the module does not have has none of its files.
    std::vector<std::uint64_t> sizes;
    std::string missing;
    std::size_t absent = 0;
    for (const std::string& name : names) {
      std::uint64_t size = 0;
      std::string why;
      switch (Look(Path(name), size, why)) {
        case Presence::kAbsent:
          if (absent++ == 0) missing = Name(name);
          break;
        case Presence::kRegular:
          break;
        case Presence::kWrong:
          return Fail(Name(name) + " " + why);
      }
      // An absent file is pushed as 0 to keep sizes in step with names; the zeros go unused, since
      // any absence returns before sizes is read.
      sizes.push_back(size);
    }
    // With no file there at all the testament passes, and withText_ is left untouched, so it stays
    // empty only if it came in empty. With some files there and others not, the first missing one
    // is named.
    if (absent == names.size()) return true;
    if (absent != 0) return Fail(missing + " is missing");
    const std::uint64_t dataSize = sizes.back();
    std::string verseIndex;
    if (!ReadIndex(verses, sizes[0], verseIndex)) return false;
    if (!layout_.blocks) return CheckVerses(verseIndex, 4, dataSize, {});
    std::string blockIndex;
    if (!ReadIndex(".bzs", sizes[1], blockIndex)) return false;
    // A block: where it starts in the data, its compressed and its uncompressed size.
    constexpr std::size_t kBlockEntry = 12;
    if (blockIndex.size() % kBlockEntry != 0) {
      return Fail(Name(".bzs") + " is not a whole number of entries");
    }
    std::vector<std::uint64_t> uncompressed;
    for (std::size_t at = 0; at < blockIndex.size(); at += kBlockEntry) {
      const std::uint64_t start = Little(blockIndex, at, 4);
      const std::uint64_t size = Little(blockIndex, at + 4, 4);
      const std::uint64_t whole = Little(blockIndex, at + 8, 4);
      // Both numbers come from 4 bytes, so their 64-bit sum can't wrap round and slip under
      // dataSize.
      if (start + size > dataSize) return Fail(Name(".bzz") + " is shorter than its index says");
      if (whole > kBlockLimit) return Fail(Name(".bzs") + " gives a block of impossible size");
      uncompressed.push_back(whole);
    }
    // The place is 8 bytes here, block number and offset, against 4 for plain text. dataSize is
    // passed as 0 because verses in blocks are held against the uncompressed sizes instead.
    return CheckVerses(verseIndex, 8, 0, uncompressed);
  }

 private:
  std::string Name(const std::string& suffix) const { return testament_ + suffix; }
  std::string Path(const std::string& suffix) const { return dataPath_ + "/" + Name(suffix); }

  // Returns false so that a check can set the message and leave in one statement.
  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }

  bool ReadIndex(const std::string& suffix, std::uint64_t size, std::string& bytes) {
    // The size found by Look is tested before reading, so an oversized index is refused without
    // being loaded.
    if (size > kIndexLimit) return Fail(Name(suffix) + " is larger than any index");
    std::string why;
    if (ReadRegularFile(Path(suffix), bytes, why) != ReadResult::kRead) {
      return Fail(Name(suffix) + " " + why);
    }
    return true;
  }

  // A verse: its block and place in it (zText), or its place in the data (RawText), then its
  // size. With blocks, the text must lie inside its block; without, inside the data.
  bool CheckVerses(const std::string& index, std::size_t placeWidth, std::uint64_t dataSize,
                   const std::vector<std::uint64_t>& blocks) {
    // For zText this is 8 + 2 = 10 bytes, so an index of 60 bytes holds 6 verses; for RawText it
    // is 4 + 2 = 6.
    const std::size_t entry = placeWidth + layout_.sizeWidth;
    if (index.size() % entry != 0)
      return Fail(Name(Suffix()) + " is not a whole number of entries");
    // One flag for each entry, in index order, so a verse's slot number is its position in the
    // file even when the verses before it are empty.
    withText_.assign(index.size() / entry, 0);
    for (std::size_t at = 0, verse = 0; at < index.size(); at += entry, ++verse) {
      const std::uint64_t size = Little(index, at + placeWidth, layout_.sizeWidth);
      // A verse of size 0 has no text: its flag stays 0 and its place isn't checked.
      if (size == 0) continue;
      if (layout_.blocks) {
        const std::uint64_t block = Little(index, at, 4);
        const std::uint64_t offset = Little(index, at + 4, 4);
        // The block number is tested first because it is then used as a subscript. In a block of
        // 100 bytes, offset 90 with size 20 reaches 110 and is refused; size 10 ends exactly at
        // 100 and passes.
        if (block >= blocks.size() || offset + size > blocks[block]) {
          return Fail(Name(Suffix()) + " points outside the module's text");
        }
      } else if (Little(index, at, 4) + size > dataSize) {
        return Fail(Name("") + " is shorter than its index says");
      }
      withText_[verse] = 1;
    }
    return true;
  }

  std::string Suffix() const { return layout_.blocks ? ".bzv" : ".vss"; }

  // The references belong to the caller and must outlive the check; withText_ and error_ are where
  // its results go.
  const std::string& dataPath_;
  std::string testament_;
  const Layout& layout_;
  std::vector<std::uint8_t>& withText_;
  std::string& error_;
};

// The index of a dictionary: an entry a key, where its record stands in the data and its size.
// With blocks (zLD), the record is the key, a line end and where the text stands: its block
// in the compressed text and its place in the block; without (RawLD), the key and the text.
class DictionaryCheck {
 public:
  DictionaryCheck(const std::string& dataPath, std::string& error)
      : dataPath_(dataPath), error_(error) {}

  // `dataPath` is a path prefix here, to which the suffixes are added, not a directory. Unlike a
  // testament, a dictionary must have each of its files and at least one entry. `entries` is set
  // before the records are checked, so it means something only when this returns true.
  bool Run(bool blocks, std::size_t sizeWidth, long& entries) {
    const std::vector<std::string> names =
        blocks ? std::vector<std::string>{".idx", ".dat", ".zdx", ".zdt"}
               : std::vector<std::string>{".idx", ".dat"};
    std::vector<std::uint64_t> sizes;
    for (const std::string& name : names) {
      std::uint64_t size = 0;
      std::string why;
      switch (Look(dataPath_ + name, size, why)) {
        case Presence::kAbsent:
          return Fail(Name(name) + " is missing");
        case Presence::kRegular:
          break;
        case Presence::kWrong:
          return Fail(Name(name) + " " + why);
      }
      sizes.push_back(size);
    }
    std::string index;
    if (!Read(".idx", sizes[0], index)) return false;
    const std::size_t entry = 4 + sizeWidth;
    if (index.size() % entry != 0) return Fail(Name(".idx") + " is not a whole number of entries");
    if (index.empty()) return Fail(Name(".idx") + " holds no entries");
    entries = static_cast<long>(index.size() / entry);
    std::string records;
    // The records are needed only with blocks, where each one holds a further pointer to check.
    // Without blocks the size of .dat is enough, so that file isn't read and kIndexLimit doesn't
    // apply to it.
    if (blocks && !Read(".dat", sizes[1], records)) return false;
    std::vector<std::uint64_t> blockSizes;
    if (blocks) {
      std::string blockIndex;
      if (!Read(".zdx", sizes[2], blockIndex)) return false;
      // A block: where it starts in the compressed text and its size there.
      constexpr std::size_t kBlockEntry = 8;
      if (blockIndex.size() % kBlockEntry != 0) {
        return Fail(Name(".zdx") + " is not a whole number of entries");
      }
      for (std::size_t at = 0; at < blockIndex.size(); at += kBlockEntry) {
        const std::uint64_t start = Little(blockIndex, at, 4);
        const std::uint64_t size = Little(blockIndex, at + 4, 4);
        if (start + size > sizes[3]) return Fail(Name(".zdt") + " is shorter than its index says");
        if (size > kBlockLimit) return Fail(Name(".zdx") + " gives a block of impossible size");
        blockSizes.push_back(size);
      }
    }
    for (std::size_t at = 0; at < index.size(); at += entry) {
      const std::uint64_t start = Little(index, at, 4);
      const std::uint64_t size = Little(index, at + 4, sizeWidth);
      if (start + size > sizes[1]) return Fail(Name(".dat") + " is shorter than its index says");
      // The range check just above must come first: substr throws when start is past the end of
      // the records.
      if (blocks && !InsideTheText(std::string_view(records).substr(start, size), blockSizes.size(),
                                   entries)) {
        return Fail(Name(".dat") + " points outside the module's text");
      }
    }
    return true;
  }

 private:
  // The record's block is one of the text's, and its place in the block no further than a
  // block of every entry would hold.
  static bool InsideTheText(std::string_view record, std::size_t blocks, long entries) {
    // The first line end closes the key; a later byte of the same value may be part of the binary
    // numbers. For a key of 4 letters keyEnd is 4, so the record needs at least 4 + 1 + 8 = 13
    // bytes.
    const std::size_t keyEnd = record.find('\n');
    if (keyEnd == std::string_view::npos || record.size() - keyEnd - 1 < 8) return false;
    const std::string place(record.substr(keyEnd + 1, 8));
    return Little(place, 0, 4) < blocks &&
           Little(place, 4, 4) < static_cast<std::uint64_t>(entries);
  }

  std::string Name(const std::string& suffix) const {
    const std::size_t slash = dataPath_.rfind('/');
    // Keeps only what follows the last slash, so messages name the file without its directories.
    return dataPath_.substr(slash == std::string::npos ? 0 : slash + 1) + suffix;
  }

  bool Fail(const std::string& what) {
    error_ = what;
    return false;
  }

  bool Read(const std::string& suffix, std::uint64_t size, std::string& bytes) {
    if (size > kIndexLimit) return Fail(Name(suffix) + " is larger than any index");
    std::string why;
    if (ReadRegularFile(dataPath_ + suffix, bytes, why) != ReadResult::kRead) {
      return Fail(Name(suffix) + " " + why);
    }
    // The entries are checked against the size found earlier, so the bytes held must match it;
    // with fewer, a start that passed the check could lie beyond the records.
    if (bytes.size() != size) return Fail(Name(suffix) + " changed while it was read");
    return true;
  }

  const std::string& dataPath_;
  std::string& error_;
};

}  // namespace

// `testament` counts from 1 and `testamentIndex` from 0. Anything out of range, or in a testament
// with no entries, is answered with false rather than an error.
bool ModuleIndex::HasText(int testament, long testamentIndex) const {
  if (testament < 1 || testament > 2 || testamentIndex < 0) return false;
  const std::vector<std::uint8_t>& entries = withText_[testament - 1];
  return static_cast<std::size_t>(testamentIndex) < entries.size() &&
         entries[static_cast<std::size_t>(testamentIndex)] != 0;
}

// Counts the slots of the verse index, those without text included.
long ModuleIndex::Entries(int testament) const {
  if (testament < 1 || testament > 2) return 0;
  return static_cast<long>(withText_[testament - 1].size());
}

bool LoadModuleIndex(const std::string& dataPath, const std::string& driver, ModuleIndex& index,
                     std::string& error) {
  Layout layout{};
  if (!LayoutOf(driver, layout)) {
    error = "its driver " + driver + " is not one the importer can check";
    return false;
  }
  // Stops at the first testament that fails, by which time the one before it may already have
  // filled its part of `index`; use `index` only after true.
  for (int t = 0; t < 2; ++t) {
    TestamentCheck check(dataPath, kTestaments[t], layout, index.withText_[t], error);
    if (!check.Run()) return false;
  }
  return true;
}

bool LoadDictionaryIndex(const std::string& dataPath, const std::string& driver, long& entries,
                         std::string& error) {
  // The check keeps references to dataPath and error, both of which outlast this call.
  DictionaryCheck check(dataPath, error);
  if (platform::SameIgnoringCase(driver, "zLD")) return check.Run(true, 4, entries);
  if (platform::SameIgnoringCase(driver, "RawLD")) return check.Run(false, 2, entries);
  if (platform::SameIgnoringCase(driver, "RawLD4")) return check.Run(false, 4, entries);
  error = "its driver " + driver + " is not one the importer can check";
  return false;
}

}  // namespace importer
