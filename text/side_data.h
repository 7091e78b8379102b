// A translation's side data: what its module carries beside the words of the book files, keyed
// by verse, in one file beside the 66 books (whose bytes it never changes). Per verse: spans of
// its visible text (the words of Christ, the translators' words, the divine name), its notes,
// the headings before it and the verses it links to; entries that cover a range of verses (a
// commentary's); and named lists of references (topics). Texts are in the book files' code
// page; a span's place counts characters of the verse text as the book file gives it back (its
// lines joined with single blanks, without mark and reference).
//
// The file: a header, a table of the 66 books (where each one's rows are), one row a verse in
// key order, a table of ranges, a table of lists, then the records the rows point at. A verse
// is looked up by reading the header, its book's rows and its record, never the whole file;
// every part is checked (bounds, order, a hash) before it is used, and nothing is allocated
// beyond what the file's size can hold.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "text/book_table.h"

namespace text {

inline constexpr std::string_view kSideDataName = "SIDE.DAT";
inline constexpr std::uint32_t kSideDataVersion = 1;

// A verse as the side data keys it; ordered as the books are.
struct VerseKey {
  int book = 0;  // 1 to 66
  int chapter = 0;
  int verse = 0;
  friend auto operator<=>(const VerseKey&, const VerseKey&) = default;
};
// Whether a key can be stored: a book of the 66, chapter and verse 1 to 4095.
bool IsStorable(const VerseKey& key);
// The key of a recorded reference ("GEN 1:6"), the book named by its first three characters;
// false when it holds no chapter and verse of the 66 books.
bool KeyOfReference(std::string_view reference, VerseKey& key);

// Both ends included.
struct VerseRange {
  VerseKey first;
  VerseKey last;
  friend bool operator==(const VerseRange&, const VerseRange&) = default;
};

enum class SpanKind : std::uint8_t {
  kRed = 1,     // the words of Christ
  kAdded = 2,   // words the translators added
  kDivine = 3,  // the divine name
};
// "red", "added", "divine".
std::string_view SpanKindName(SpanKind kind);

struct TextSpan {
  SpanKind kind = SpanKind::kRed;
  std::uint16_t start = 0;  // from 0, in the verse text
  std::uint16_t length = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

enum class NoteKind : std::uint8_t {
  kNote = 1,            // a footnote or margin note
  kCrossReference = 2,  // a note that cites other verses
};

struct VerseNote {
  NoteKind kind = NoteKind::kNote;
  std::string text;
  // The word the note is attached to, in the verse text; length 0 when the module names none.
  std::uint16_t anchorStart = 0;
  std::uint16_t anchorLength = 0;
  friend bool operator==(const VerseNote&, const VerseNote&) = default;
};

// What one verse carries.
struct VerseSide {
  std::vector<TextSpan> spans;  // in the order of their starts
  std::vector<VerseNote> notes;
  std::vector<std::string> headings;  // the headings that stand before the verse, in order
  std::vector<VerseRange> links;      // the verses it cites
  bool empty() const { return spans.empty() && notes.empty() && headings.empty() && links.empty(); }
  friend bool operator==(const VerseSide&, const VerseSide&) = default;
};

// A text that covers a range of verses, stored once (a commentary's entry).
struct RangeEntry {
  VerseRange range;
  std::string text;
  friend bool operator==(const RangeEntry&, const RangeEntry&) = default;
};

// A named list of references in its order (a topic), in parts with their own labels.
struct ListPart {
  std::string label;  // empty for the list's own references
  std::vector<VerseRange> references;
  friend bool operator==(const ListPart&, const ListPart&) = default;
};
struct NamedList {
  std::string name;
  std::vector<ListPart> parts;
  friend bool operator==(const NamedList&, const NamedList&) = default;
};

// The side data file of a data path (ending in '/', or empty for the current directory).
std::string SideDataFile(std::string_view dataPath);

// Gathers side data, then writes it.
class SideDataWriter {
 public:
  explicit SideDataWriter(std::string source = {}) : source_(std::move(source)) {}

  // The verse's side data, made empty the first time. Pre: IsStorable(key).
  VerseSide& Verse(const VerseKey& key) { return verses_[key]; }
  // Pre: both ends storable, first <= last.
  void AddEntry(RangeEntry entry) { entries_.push_back(std::move(entry)); }
  // A list of the same name as one added before takes its place.
  void AddList(NamedList list);

  // The file's bytes; empty with `problem` when something cannot be stored (a text or count
  // beyond the format's bounds, a key outside it, a file over 4 GiB).
  std::string Bytes(std::string& problem) const;
  // Replaces the file whole by the file layer's replacing write (or leaves it as it was).
  std::error_code Write(const std::string& fileName, std::string& problem) const;

 private:
  std::string source_;
  std::map<VerseKey, VerseSide> verses_;
  std::vector<RangeEntry> entries_;
  std::vector<NamedList> lists_;
};

// A side data file open for lookups. Every answer that reads the file checks what it read; a
// part found damaged is refused with the reason, naming the file.
class SideData {
 public:
  // The file opened and its header and book table checked; null with `problem` when it is
  // missing, not a regular file, of another version, or damaged.
  static std::unique_ptr<SideData> Open(const std::string& fileName, std::string& problem);
  ~SideData();
  SideData(const SideData&) = delete;
  SideData& operator=(const SideData&) = delete;

  // The module the data came from, as the writer named it.
  const std::string& Source() const { return source_; }
  std::uint32_t VerseCount() const { return verseRows_; }
  std::uint32_t EntryCount() const { return rangeRows_; }
  std::uint32_t ListCount() const { return listRows_; }

  // The verse's side data (empty when it has none); false with `problem` when damaged.
  bool Verse(const VerseKey& key, VerseSide& side, std::string& problem);
  // The entries whose range holds the verse, in the order of their first verses.
  bool EntriesOf(const VerseKey& key, std::vector<RangeEntry>& entries, std::string& problem);
  // The list of that name (exactly); `found` false when there is none.
  bool List(std::string_view name, NamedList& list, bool& found, std::string& problem);
  // The names of every list, in byte order.
  bool ListNames(std::vector<std::string>& names, std::string& problem);
  // Hands `take` every verse in key order; false at the first damage.
  bool ForEachVerse(const std::function<void(const VerseKey&, const VerseSide&)>& take,
                    std::string& problem);
  // Reads the whole file and checks all of it: every table, record and list, and the hash of
  // the whole.
  bool CheckWhole(std::string& problem);

 private:
  SideData() = default;
  struct Row {
    std::uint32_t key, offset, length, hash;
  };
  struct RangeRow {
    std::uint32_t first, last, maxLast, offset, length, hash;
  };
  bool Damaged(const std::string& why, std::string& problem) const;
  bool ReadAt(std::uint64_t at, std::size_t count, std::string& bytes) const;
  bool BookRows(int book, const std::vector<Row>*& rows, std::string& problem);
  bool RangeRows(std::string& problem);
  bool ListRow(std::uint32_t i, std::string& record, std::string& problem);
  bool Record(std::uint32_t offset, std::uint32_t length, std::uint32_t hash, std::string& bytes,
              std::string& problem) const;

  std::string fileName_;
  platform::File file_;
  std::uint64_t size_ = 0;
  std::string source_;
  std::uint32_t verseRows_ = 0, rangeRows_ = 0, listRows_ = 0;
  std::uint64_t rangesAt_ = 0, listsAt_ = 0, recordsAt_ = 0;
  std::uint64_t rangesHash_ = 0, listsHash_ = 0, wholeHash_ = 0;
  struct BookPart {
    std::uint32_t firstRow = 0, rows = 0;
    std::uint64_t hash = 0;
  };
  BookPart books_[kBooks];
  std::map<int, std::vector<Row>> bookRows_;
  std::unique_ptr<std::vector<RangeRow>> ranges_;
};

// The bytes of a side data file with every hash made to agree with its parts as they stand,
// where the parts' bounds allow it: how the writer finishes a file, and how tests forge one.
std::string SideDataWithHashesRenewed(std::string bytes);

}  // namespace text
