/*
 * Builds and reads a binary file of what verses carry: marked spans, notes, headings, links, texts
 * for ranges of verses, and named lists of references. SideDataWriter encodes everything into
 * records, places sorted tables before them and has the hashes filled in last. SideData::Open
 * checks the header and the table of books; the other tables and records are read and compared
 * with their hashes only when a query needs them. Both sides share the Put and Take functions, the
 * verse packed into 32 bits and LayoutOf, so a change of format must be made on both and in the
 * row sizes.
 */
#include "text/side_data.h"

#include <algorithm>
#include <limits>

#include "platform/dos_errors.h"
#include "text/reference.h"

namespace text {
namespace {

// The string is built with an explicit length of 8 that takes in the byte 0x1A at its end.
constexpr std::string_view kMagic("VRDSIDE\x1a", 8);
// Eight bytes of magic, six 32-bit numbers (version, file size, three row counts, length of the
// source text) and four 64-bit hashes: 8 + 24 + 32 = 64.
constexpr std::size_t kHeaderBytes = 64;
constexpr std::size_t kBookPartBytes = 16;
constexpr std::size_t kBookTableAt = kHeaderBytes;
// With 66 books this is 64 + 66 * 16 = 1120. Open reads everything before it in one go, and no
// valid file is shorter.
constexpr std::size_t kVerseTableAt = kBookTableAt + kBooks * kBookPartBytes;
// Four 32-bit numbers: the packed verse, then the offset, length and hash of its record.
constexpr std::size_t kVerseRowBytes = 16;
// Six 32-bit numbers: first verse, last verse, the latest last verse so far, then offset, length
// and hash.
constexpr std::size_t kRangeRowBytes = 24;
constexpr std::size_t kListRowBytes = 12;
// Where the header's own hash stands; it covers the bytes before it and the book table.
constexpr std::size_t kHeaderHashAt = 56;
constexpr std::size_t kWholeHashAt = 48;
// Offsets, lengths and the file size are stored as 32-bit numbers, so a larger file could not be
// described.
constexpr std::uint64_t kLargestFile = std::numeric_limits<std::uint32_t>::max();
// The largest number that fits the 12 bits Packed gives to a chapter and to a verse.
constexpr int kLargestNumber = 4095;
constexpr std::size_t kPiece = 64 * 1024;

// 64-bit FNV-1a. Passing an earlier result as `hash` continues it: Hash(b, Hash(a)) equals the
// hash of a followed by b. The header's hash over two separate stretches and the piecewise reading
// in CheckWhole rely on this.
std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Rows keep only the low 32 bits, which is the room they have for a record's hash.
std::uint32_t RecordHash(std::string_view bytes) {
  return static_cast<std::uint32_t>(Hash(bytes));
}

// The book is in the top 8 bits, the chapter in the next 12 and the verse in the lowest 12, so
// comparing packed numbers compares verses in Bible order. John 3:16 is 43 << 24 | 3 << 12 | 16 =
// 0x2B003010. The key must pass IsStorable first, or a large verse would spill into the chapter's
// bits.
std::uint32_t Packed(const VerseKey& key) {
  return static_cast<std::uint32_t>(key.book) << 24 |
         static_cast<std::uint32_t>(key.chapter) << 12 | static_cast<std::uint32_t>(key.verse);
}

// Any 32-bit number unpacks to some key, also one with book 0 or chapter 0, so callers that read
// from a file test the result with IsStorable.
VerseKey Unpacked(std::uint32_t packed) {
  return VerseKey{static_cast<int>(packed >> 24), static_cast<int>(packed >> 12 & 0xFFF),
                  static_cast<int>(packed & 0xFFF)};
}

// Little-endian numbers and counted strings, appended.
class Out {
 public:
  void U8(std::uint8_t v) { bytes_ += static_cast<char>(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void U64(std::uint64_t v) {
    U32(static_cast<std::uint32_t>(v));
    U32(static_cast<std::uint32_t>(v >> 32));
  }
  void Text(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    bytes_ += text;
  }
  void Range(const VerseRange& range) {
    U32(Packed(range.first));
    U32(Packed(range.last));
  }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

// Overwrites four bytes that must already exist; the string never grows here. This is how hashes
// replace the zeros the writer leaves for them.
void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}
void Put64(std::string& bytes, std::size_t at, std::uint64_t v) {
  Put32(bytes, at, static_cast<std::uint32_t>(v));
  Put32(bytes, at + 4, static_cast<std::uint32_t>(v >> 32));
}
// Does no bounds check: the caller makes sure that four bytes stand at `at`. The bytes are taken
// from the highest down and go through unsigned char, since a negative char would set all the
// higher bits.
std::uint32_t Get32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) {
    v = v << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return v;
}
std::uint64_t Get64(std::string_view bytes, std::size_t at) {
  return Get32(bytes, at) | std::uint64_t{Get32(bytes, at + 4)} << 32;
}

// Reads numbers and counted strings from a record, never past its end: a read past it, or a
// count that the bytes left cannot hold, fails the whole record.
class In {
 public:
  explicit In(std::string_view bytes) : rest_(bytes) {}
  bool U8(std::uint8_t& v) {
    if (!Need(1)) return false;
    v = static_cast<std::uint8_t>(rest_[0]);
    rest_.remove_prefix(1);
    return true;
  }
  bool U16(std::uint16_t& v) {
    std::uint8_t low = 0, high = 0;
    if (!U8(low) || !U8(high)) return false;
    v = static_cast<std::uint16_t>(low | high << 8);
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (!Need(4)) return false;
    v = Get32(rest_, 0);
    rest_.remove_prefix(4);
    return true;
  }
  bool Text(std::string& text) {
    std::uint32_t length = 0;
    // The length is compared with the bytes left before anything is copied, so a wrong length
    // costs no large allocation.
    if (!U32(length) || !Need(length)) return false;
    text.assign(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return true;
  }
  bool Range(VerseRange& range) {
    std::uint32_t first = 0, last = 0;
    if (!U32(first) || !U32(last)) return false;
    range = VerseRange{Unpacked(first), Unpacked(last)};
    // A range is refused on reading by the same rule that RangeStorable applies on writing: both
    // verses storable, the last not before the first.
    return IsStorable(range.first) && IsStorable(range.last) && !(range.last < range.first);
  }
  // A count of items of at least `itemBytes` each, which the bytes left must be able to hold.
  bool Count(std::uint32_t& count, std::size_t itemBytes) {
    // Dividing avoids the overflow that multiplying count by item size could bring. With 100 bytes
    // left and items of at least 5, a count up to 20 passes. The callers resize their vectors to
    // the count directly after, so this test also limits what they allocate.
    return U32(count) && count <= rest_.size() / itemBytes;
  }
  bool AtEnd() const { return rest_.empty(); }

 private:
  bool Need(std::size_t n) const { return rest_.size() >= n; }
  std::string_view rest_;
};

// Tested before the byte is cast, so that a SpanKind read from a file is one that the format
// knows.
bool ValidSpanKind(std::uint8_t kind) {
  return kind >= 1 && kind <= 3;
}
bool ValidNoteKind(std::uint8_t kind) {
  return kind >= 1 && kind <= 2;
}

// Writes four counted groups in a fixed order that TakeVerse reads back: spans, notes, headings,
// links. Nothing marks where a group begins, so both functions must change together.
void PutVerse(Out& out, const VerseSide& side) {
  out.U32(static_cast<std::uint32_t>(side.spans.size()));
  for (const TextSpan& span : side.spans) {
    out.U8(static_cast<std::uint8_t>(span.kind));
    out.U16(span.start);
    out.U16(span.length);
  }
  out.U32(static_cast<std::uint32_t>(side.notes.size()));
  for (const VerseNote& note : side.notes) {
    out.U8(static_cast<std::uint8_t>(note.kind));
    out.U16(note.anchorStart);
    out.U16(note.anchorLength);
    out.Text(note.text);
  }
  out.U32(static_cast<std::uint32_t>(side.headings.size()));
  for (const std::string& heading : side.headings) out.Text(heading);
  out.U32(static_cast<std::uint32_t>(side.links.size()));
  for (const VerseRange& link : side.links) out.Range(link);
}

bool TakeVerse(std::string_view record, VerseSide& side) {
  side = VerseSide();
  In in(record);
  std::uint32_t count = 0;
  // The sizes given to Count are the smallest an item can take: 5 for a span (1 + 2 + 2), 9 for a
  // note (5 and the length of an empty text), 4 for an empty heading and 8 for a link of two
  // packed verses.
  if (!in.Count(count, 5)) return false;
  side.spans.resize(count);
  for (TextSpan& span : side.spans) {
    std::uint8_t kind = 0;
    if (!in.U8(kind) || !ValidSpanKind(kind) || !in.U16(span.start) || !in.U16(span.length)) {
      return false;
    }
    span.kind = static_cast<SpanKind>(kind);
  }
  if (!in.Count(count, 9)) return false;
  side.notes.resize(count);
  for (VerseNote& note : side.notes) {
    std::uint8_t kind = 0;
    if (!in.U8(kind) || !ValidNoteKind(kind) || !in.U16(note.anchorStart) ||
        !in.U16(note.anchorLength) || !in.Text(note.text)) {
      return false;
    }
    note.kind = static_cast<NoteKind>(kind);
  }
  if (!in.Count(count, 4)) return false;
  side.headings.resize(count);
  for (std::string& heading : side.headings) {
    if (!in.Text(heading)) return false;
  }
  if (!in.Count(count, 8)) return false;
  side.links.resize(count);
  for (VerseRange& link : side.links) {
    if (!in.Range(link)) return false;
  }
  // Bytes left over mean that the record is not what PutVerse writes, so they fail it like missing
  // ones.
  return in.AtEnd();
}

void PutList(Out& out, const NamedList& list) {
  out.Text(list.name);
  out.U32(static_cast<std::uint32_t>(list.parts.size()));
  for (const ListPart& part : list.parts) {
    out.Text(part.label);
    out.U32(static_cast<std::uint32_t>(part.references.size()));
    for (const VerseRange& reference : part.references) out.Range(reference);
  }
}

// Reads only the name, which PutList puts first, and so does not ask for the record's end. The
// search and the listing of names use it to avoid decoding all the references.
bool TakeListName(std::string_view record, std::string& name) {
  In in(record);
  return in.Text(name);
}

bool TakeList(std::string_view record, NamedList& list) {
  list = NamedList();
  In in(record);
  std::uint32_t count = 0;
  if (!in.Text(list.name) || !in.Count(count, 8)) return false;
  list.parts.resize(count);
  for (ListPart& part : list.parts) {
    // `count` is used again for the references; the number of parts is no longer needed, as the
    // vector already has its size. Each part takes at least 8 bytes, an empty label's length and a
    // count of references.
    if (!in.Text(part.label) || !in.Count(count, 8)) return false;
    part.references.resize(count);
    for (VerseRange& reference : part.references) {
      if (!in.Range(reference)) return false;
    }
  }
  return in.AtEnd();
}

bool TakeEntry(std::string_view record, std::string& text) {
  In in(record);
  return in.Text(text) && in.AtEnd();
}

bool RangeStorable(const VerseRange& range) {
  return IsStorable(range.first) && IsStorable(range.last) && !(range.last < range.first);
}

// Whether what a verse carries fits the format: places and counts within their fields.
bool VerseStorable(const VerseSide& side) {
  return std::all_of(side.links.begin(), side.links.end(), RangeStorable);
}

// The parts of a file as its header places them, from its counts; false when they do not fit
// in `size` bytes.
struct Layout {
  std::uint64_t rangesAt = 0, listsAt = 0, sourceAt = 0, recordsAt = 0;
};
bool LayoutOf(std::uint64_t verseRows, std::uint64_t rangeRows, std::uint64_t listRows,
              std::uint64_t sourceBytes, std::uint64_t size, Layout& layout) {
  // The sums are made in 64 bits: counts come from 32-bit fields, and multiplied by the row sizes
  // they can exceed 32 bits but stay far below 64. The result is compared with `size` only at the
  // end, as each part begins where the one before it stops.
  layout.rangesAt = kVerseTableAt + verseRows * kVerseRowBytes;
  layout.listsAt = layout.rangesAt + rangeRows * kRangeRowBytes;
  layout.sourceAt = layout.listsAt + listRows * kListRowBytes;
  layout.recordsAt = layout.sourceAt + sourceBytes;
  return layout.recordsAt <= size;
}

}  // namespace

// Zero is refused as well as anything above 4095, so a storable key always fits Packed and comes
// back unchanged from Unpacked.
bool IsStorable(const VerseKey& key) {
  return key.book >= 1 && key.book <= kBooks && key.chapter >= 1 && key.chapter <= kLargestNumber &&
         key.verse >= 1 && key.verse <= kLargestNumber;
}

bool KeyOfReference(std::string_view reference, VerseKey& key) {
  std::uint32_t chapter = 0, verse = 0;
  // The length is tested first because the code is taken from the first three characters. They
  // must equal a catalogue code exactly, letter case included.
  if (reference.size() < 3 || !ChapterAndVerse(reference, chapter, verse)) return false;
  for (int book = 1; book <= kBooks; ++book) {
    if (BookCatalogue()[book].Code.view() != reference.substr(0, 3)) continue;
    // Numbers too large are cut to 4096 before the cast to int, so they can neither turn negative
    // nor pass IsStorable. "JOH 3:5000" gives verse 4096 and then false; `key` has been written
    // all the same.
    key = VerseKey{book, static_cast<int>(std::min<std::uint32_t>(chapter, kLargestNumber + 1)),
                   static_cast<int>(std::min<std::uint32_t>(verse, kLargestNumber + 1))};
    return IsStorable(key);
  }
  return false;
}

std::string_view SpanKindName(SpanKind kind) {
  switch (kind) {
    case SpanKind::kRed:
      return "red";
    case SpanKind::kAdded:
      return "added";
    case SpanKind::kDivine:
      return "divine";
  }
  // Reached only by a value that is none of the three kinds.
  return "";
}

std::string SideDataFile(std::string_view dataPath) {
  // The name is appended directly, with no separator put between it and the path.
  return std::string(dataPath).append(kSideDataName);
}

// A list of the same name is replaced where it stands, so names stay unique. ListNames depends on
// this, because it refuses a file in which two names are equal.
void SideDataWriter::AddList(NamedList list) {
  for (NamedList& held : lists_) {
    if (held.name == list.name) {
      held = std::move(list);
      return;
    }
  }
  lists_.push_back(std::move(list));
}

// Makes the records first, noting where each one begins, then the tables that point to them, then
// the header. On refusal it sets `problem` and returns an empty string; a finished file always has
// a header, so emptiness is a clear sign of failure.
std::string SideDataWriter::Bytes(std::string& problem) const {
  Out records;
  // Where a record stands among the records; the hashes are made last, over the whole file.
  struct Placed {
    std::uint32_t offset, length;
  };
  const auto place = [&records](const std::size_t start) {
    return Placed{static_cast<std::uint32_t>(start),
                  static_cast<std::uint32_t>(records.bytes().size() - start)};
  };

  std::vector<std::pair<std::uint32_t, Placed>> verseRows;
  for (const auto& [key, side] : verses_) {
    // A verse that carries nothing gets no row. Nothing is lost, because SideData::Verse answers a
    // missing row with an empty side.
    if (side.empty()) continue;
    if (!IsStorable(key) || !VerseStorable(side)) {
      problem = "a verse or a link outside books 1 to 66, chapters and verses 1 to 4095";
      return {};
    }
    const std::size_t start = records.bytes().size();
    PutVerse(records, side);
    // The rows keep the order in which verses_ gives them. The loop over the books below and the
    // search on reading both need them ascending by packed key.
    verseRows.emplace_back(Packed(key), place(start));
  }

  std::vector<const RangeEntry*> entries;
  for (const RangeEntry& entry : entries_) {
    if (!RangeStorable(entry.range)) {
      problem = "an entry's range outside books 1 to 66, chapters and verses 1 to 4095";
      return {};
    }
    entries.push_back(&entry);
  }
  // Sorted by first verse only, for the search in EntriesOf. The sort is stable, so entries that
  // begin at the same verse stay in the order they were added and are returned in it.
  std::stable_sort(entries.begin(), entries.end(), [](const RangeEntry* a, const RangeEntry* b) {
    return a->range.first < b->range.first;
  });
  std::vector<std::pair<const RangeEntry*, Placed>> rangeRows;
  for (const RangeEntry* entry : entries) {
    const std::size_t start = records.bytes().size();
    records.Text(entry->text);
    rangeRows.emplace_back(entry, place(start));
  }

  std::vector<const NamedList*> lists;
  for (const NamedList& list : lists_) {
    for (const ListPart& part : list.parts) {
      if (!std::all_of(part.references.begin(), part.references.end(), RangeStorable)) {
        problem = "a reference of the list " + list.name + " outside books 1 to 66";
        return {};
      }
    }
    lists.push_back(&list);
  }
  // The binary search in SideData::List needs this order, with the same comparison of strings.
  std::sort(lists.begin(), lists.end(),
            [](const NamedList* a, const NamedList* b) { return a->name < b->name; });
  std::vector<Placed> listRows;
  for (const NamedList* list : lists) {
    const std::size_t start = records.bytes().size();
    PutList(records, *list);
    listRows.push_back(place(start));
  }

  Layout layout;
  if (!LayoutOf(verseRows.size(), rangeRows.size(), listRows.size(), source_.size(),
                kLargestFile - records.bytes().size(), layout)) {
    problem = "the side data would be larger than 4 GiB";
    return {};
  }
  // Until now offsets counted from the start of the records, because the size of the tables before
  // them was not known. The rows store offsets from the start of the file.
  const auto at = [&layout](std::uint32_t offset) {
    return static_cast<std::uint32_t>(layout.recordsAt + offset);
  };

  Out verseTable;
  Out bookTable;
  // `row` runs on across the books, so their parts join without gaps. With 3 verses in Genesis,
  // none in Exodus and 2 in Leviticus the parts are (0, 3), (3, 0) and (3, 2). Open refuses a
  // table that does not run on like this.
  std::size_t row = 0;
  for (int book = 1; book <= kBooks; ++book) {
    const std::size_t first = row;
    for (; row < verseRows.size() && (verseRows[row].first >> 24) == static_cast<unsigned>(book);
         ++row) {
      const auto& [key, placed] = verseRows[row];
      verseTable.U32(key);
      verseTable.U32(at(placed.offset));
      verseTable.U32(placed.length);
      // Holds the place of the record's hash; the zeros at the end of the other rows and parts do
      // the same.
      verseTable.U32(0);
    }
    bookTable.U32(static_cast<std::uint32_t>(first));
    bookTable.U32(static_cast<std::uint32_t>(row - first));
    bookTable.U64(0);
  }
  Out rangeTable;
  std::uint32_t maxLast = 0;
  for (const auto& [entry, placed] : rangeRows) {
    // Carries the latest last verse of this row and all before it, which lets EntriesOf stop
    // early. If the first range is Genesis 1:1 to 50:26 and the second 2:1 to 2:3, the second row
    // still stores 50:26.
    maxLast = std::max(maxLast, Packed(entry->range.last));
    rangeTable.U32(Packed(entry->range.first));
    rangeTable.U32(Packed(entry->range.last));
    rangeTable.U32(maxLast);
    rangeTable.U32(at(placed.offset));
    rangeTable.U32(placed.length);
    rangeTable.U32(0);
  }
  Out listTable;
  for (const Placed& placed : listRows) {
    listTable.U32(at(placed.offset));
    listTable.U32(placed.length);
    listTable.U32(0);
  }

  Out file;
  // From here the order of the writes is the format: the version lands at 8, the file size at 12,
  // the three row counts at 16, 20 and 24, the source length at 28 and the hashes from 32 on. Open
  // and SideDataWithHashesRenewed read them at these fixed places.
  file.bytes() = kMagic;
  file.U32(kSideDataVersion);
  file.U32(static_cast<std::uint32_t>(layout.recordsAt + records.bytes().size()));
  file.U32(static_cast<std::uint32_t>(verseRows.size()));
  file.U32(static_cast<std::uint32_t>(rangeRows.size()));
  file.U32(static_cast<std::uint32_t>(listRows.size()));
  file.U32(static_cast<std::uint32_t>(source_.size()));
  file.U64(0);  // the hashes: of the ranges, the lists, the whole and the header
  file.U64(0);
  file.U64(0);
  file.U64(0);
  std::string& bytes = file.bytes();
  bytes += bookTable.bytes();
  bytes += verseTable.bytes();
  bytes += rangeTable.bytes();
  bytes += listTable.bytes();
  bytes += source_;
  bytes += records.bytes();
  return SideDataWithHashesRenewed(std::move(bytes));
}

std::error_code SideDataWriter::Write(const std::string& fileName, std::string& problem) const {
  const std::string bytes = Bytes(problem);
  // Nothing has been opened yet, so refused data leaves an existing file as it was. The reason is
  // already in `problem`.
  if (bytes.empty()) return std::make_error_code(std::errc::value_too_large);
  platform::File file;
  const auto failed = [&](int status) {
    problem = "cannot write " + fileName;
    switch (status) {
      case platform::kFileNotFound:
      case platform::kPathNotFound:
        return std::make_error_code(std::errc::no_such_file_or_directory);
      case platform::kAccessDenied:
        return std::make_error_code(std::errc::permission_denied);
      default:
        return std::make_error_code(std::errc::io_error);
    }
  };
  const int opened = platform::OpenFile(file, fileName, platform::OpenMode::kCreate);
  if (opened != platform::kOk) return failed(opened);
  const int written = platform::WriteBytes(file, bytes.data(), bytes.size());
  // Closed before either status is looked at, so the file is closed after a failed write too. A
  // failed write is reported ahead of a failed close.
  const int closed = platform::CloseFile(file);
  if (written != platform::kOk) return failed(written);
  if (closed != platform::kOk) return failed(closed);
  return {};
}

// Works from the inside out, because each hash covers bytes that hold the ones before it: records
// into their rows, rows into the table of books and the header, then the whole, then the header
// itself. Bytes without the magic, or whose tables do not fit, come back unchanged.
std::string SideDataWithHashesRenewed(std::string bytes) {
  if (bytes.size() < kVerseTableAt || bytes.substr(0, kMagic.size()) != kMagic) return bytes;
  Layout layout;
  if (!LayoutOf(Get32(bytes, 16), Get32(bytes, 20), Get32(bytes, 24), Get32(bytes, 28),
                bytes.size(), layout)) {
    return bytes;
  }
  // `offsetAt` is where the record's offset stands within the row; length and hash follow it at +
  // 4 and + 8. A row that points outside the bytes keeps the hash it has.
  const auto renewRecord = [&bytes](std::size_t row, std::size_t offsetAt) {
    const std::uint32_t offset = Get32(bytes, row + offsetAt);
    const std::uint32_t length = Get32(bytes, row + offsetAt + 4);
    if (offset <= bytes.size() && length <= bytes.size() - offset) {
      Put32(bytes, row + offsetAt + 8, RecordHash(std::string_view(bytes).substr(offset, length)));
    }
  };
  // The offset stands after the packed verse here, after three packed verses in a range's row, and
  // first in a list's row, hence 4, 12 and 0.
  for (std::uint64_t row = kVerseTableAt; row < layout.rangesAt; row += kVerseRowBytes) {
    renewRecord(row, 4);
  }
  for (std::uint64_t row = layout.rangesAt; row < layout.listsAt; row += kRangeRowBytes) {
    renewRecord(row, 12);
  }
  for (std::uint64_t row = layout.listsAt; row < layout.sourceAt; row += kListRowBytes) {
    renewRecord(row, 0);
  }
  // Must follow the renewal of the verse rows, since each part's hash covers the rows of its book
  // with their record hashes. A part that reaches beyond the verse rows is passed over.
  for (int book = 0; book < kBooks; ++book) {
    const std::size_t part = kBookTableAt + static_cast<std::size_t>(book) * kBookPartBytes;
    const std::uint64_t first = Get32(bytes, part), rows = Get32(bytes, part + 4);
    const std::uint64_t start = kVerseTableAt + first * kVerseRowBytes;
    if (first + rows <= Get32(bytes, 16)) {
      Put64(bytes, part + 8, Hash(std::string_view(bytes).substr(start, rows * kVerseRowBytes)));
    }
  }
  // The view stays valid while hashes are put in, as Put64 changes bytes in place and never the
  // string's length.
  const std::string_view view(bytes);
  Put64(bytes, 32, Hash(view.substr(layout.rangesAt, layout.listsAt - layout.rangesAt)));
  Put64(bytes, 40, Hash(view.substr(layout.listsAt, layout.sourceAt - layout.listsAt)));
  // Covers everything after the 64 header bytes, so it must come after the table of books is
  // complete and does not include itself.
  Put64(bytes, kWholeHashAt, Hash(view.substr(kHeaderBytes)));
  // Comes last, because the first 56 bytes that it covers include the three other hashes. The
  // second stretch, the table of books, is chained on through the seed.
  Put64(bytes, kHeaderHashAt,
        Hash(view.substr(kHeaderBytes, kVerseTableAt - kHeaderBytes),
             Hash(view.substr(0, kHeaderHashAt))));
  return bytes;
}

// Returns null with `problem` set on any failure. The tests go from the general to the particular
// so that the message names the nearest cause: a file of another version is reported by its
// version, not by a hash that fails to match.
std::unique_ptr<SideData> SideData::Open(const std::string& fileName, std::string& problem) {
  std::unique_ptr<SideData> data(new SideData());
  data->fileName_ = fileName;
  if (platform::OpenFile(data->file_, fileName, platform::OpenMode::kRead) != platform::kOk) {
    problem = platform::ReadFailure(fileName);
    if (problem.empty()) problem = fileName + ": cannot be read";
    return nullptr;
  }
  platform::FileStamp stamp;
  std::string head;
  if (platform::StampOf(data->file_, stamp) != platform::kOk ||
      !data->ReadAt(0, std::min<std::uint64_t>(stamp.size, kVerseTableAt), head)) {
    data->Damaged("cannot be read", problem);
    return nullptr;
  }
  data->size_ = stamp.size;
  if (head.size() < kMagic.size() || head.substr(0, kMagic.size()) != kMagic) {
    data->Damaged("not side data", problem);
    return nullptr;
  }
  if (head.size() < kVerseTableAt) {
    data->Damaged("cut short", problem);
    return nullptr;
  }
  const std::uint32_t version = Get32(head, 8);
  if (version != kSideDataVersion) {
    data->Damaged(
        "version " + std::to_string(version) + ", not " + std::to_string(kSideDataVersion),
        problem);
    return nullptr;
  }
  const std::string_view view(head);
  if (Get64(head, kHeaderHashAt) != Hash(view.substr(kHeaderBytes, kVerseTableAt - kHeaderBytes),
                                         Hash(view.substr(0, kHeaderHashAt)))) {
    data->Damaged("its header does not match its hash", problem);
    return nullptr;
  }
  // The header's hash does not cover the tables and records, so a file that lost its end is found
  // here by its size, without reading the rest.
  if (Get32(head, 12) != stamp.size) {
    data->Damaged("its size is not the one its header gives", problem);
    return nullptr;
  }
  data->verseRows_ = Get32(head, 16);
  data->rangeRows_ = Get32(head, 20);
  data->listRows_ = Get32(head, 24);
  Layout layout;
  if (!LayoutOf(data->verseRows_, data->rangeRows_, data->listRows_, Get32(head, 28), stamp.size,
                layout)) {
    data->Damaged("its tables reach beyond its end", problem);
    return nullptr;
  }
  data->rangesAt_ = layout.rangesAt;
  data->listsAt_ = layout.listsAt;
  data->recordsAt_ = layout.recordsAt;
  // These hashes are only kept for now: the ranges and lists are compared when their tables are
  // first read, the whole only by CheckWhole.
  data->rangesHash_ = Get64(head, 32);
  data->listsHash_ = Get64(head, 40);
  data->wholeHash_ = Get64(head, kWholeHashAt);
  std::uint32_t next = 0;
  for (int book = 0; book < kBooks; ++book) {
    const std::size_t part = kBookTableAt + static_cast<std::size_t>(book) * kBookPartBytes;
    BookPart& held = data->books_[book];
    held = BookPart{Get32(head, part), Get32(head, part + 4), Get64(head, part + 8)};
    // Each book must begin where the one before it ended and may not take more rows than are left.
    // This is what lets BookRows use firstRow and rows without testing them again.
    if (held.firstRow != next || held.rows > data->verseRows_ - next) {
      data->Damaged("its table of books does not cover its verses in order", problem);
      return nullptr;
    }
    next += held.rows;
  }
  if (next != data->verseRows_) {
    data->Damaged("its table of books does not cover its verses in order", problem);
    return nullptr;
  }
  if (!data->ReadAt(layout.sourceAt, layout.recordsAt - layout.sourceAt, data->source_)) {
    data->Damaged("cannot be read", problem);
    return nullptr;
  }
  return data;
}

SideData::~SideData() {
  platform::CloseFile(file_);
}

// Always returns false, so a failing method can set the message and return in one statement.
bool SideData::Damaged(const std::string& why, std::string& problem) const {
  problem = fileName_ + ": " + why;
  return false;
}

bool SideData::ReadAt(std::uint64_t at, std::size_t count, std::string& bytes) const {
  bytes.resize(count);
  std::size_t got = 0;
  if (platform::ReadBytesAt(file_, at, bytes.data(), count, got) != platform::kOk) return false;
  // A read that ends early counts as a failure, so callers never see a string that is only partly
  // filled.
  return got == count;
}

bool SideData::Record(std::uint32_t offset, std::uint32_t length, std::uint32_t hash,
                      std::string& bytes, std::string& problem) const {
  // The length is compared with the size first, so the subtraction cannot go below zero. An offset
  // before the records is refused too: no row can present the header or a table as a record.
  if (offset < recordsAt_ || length > size_ || offset > size_ - length) {
    return Damaged("a record lies outside it", problem);
  }
  if (!ReadAt(offset, length, bytes)) return Damaged("cannot be read", problem);
  if (RecordHash(bytes) != hash) return Damaged("a record does not match its hash", problem);
  return true;
}

// Reads and checks a book's rows on first use and keeps them. `rows` then points into bookRows_
// and holds until the book's entry is erased, which ForEachVerse does. `book` must be 1 to 66, as
// it indexes books_; both callers see to that.
bool SideData::BookRows(int book, const std::vector<Row>*& rows, std::string& problem) {
  if (const auto held = bookRows_.find(book); held != bookRows_.end()) {
    rows = &held->second;
    return true;
  }
  const BookPart& part = books_[book - 1];
  std::string bytes;
  if (!ReadAt(kVerseTableAt + std::uint64_t{part.firstRow} * kVerseRowBytes,
              part.rows * kVerseRowBytes, bytes)) {
    return Damaged("cannot be read", problem);
  }
  if (Hash(bytes) != part.hash) {
    return Damaged("the verses of " + BookCatalogue()[book].Code.str() + " do not match their hash",
                   problem);
  }
  std::vector<Row> table(part.rows);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::size_t at = i * kVerseRowBytes;
    table[i] =
        Row{Get32(bytes, at), Get32(bytes, at + 4), Get32(bytes, at + 8), Get32(bytes, at + 12)};
    const VerseKey key = Unpacked(table[i].key);
    // Keys must rise strictly, which also rules out a verse given twice; the binary search in
    // Verse depends on it. A table that fails is not kept, so the next call reads it anew.
    if (key.book != book || !IsStorable(key) || (i > 0 && table[i].key <= table[i - 1].key)) {
      return Damaged("the verses of " + BookCatalogue()[book].Code.str() + " are out of order",
                     problem);
    }
  }
  rows = &bookRows_.emplace(book, std::move(table)).first->second;
  return true;
}

// False means only that the file could not be read or is damaged. A key that is not storable, or a
// verse without a row, gives true and an empty side.
bool SideData::Verse(const VerseKey& key, VerseSide& side, std::string& problem) {
  side = VerseSide();
  if (!IsStorable(key)) return true;
  const std::vector<Row>* rows = nullptr;
  if (!BookRows(key.book, rows, problem)) return false;
  const std::uint32_t packed = Packed(key);
  const auto row = std::lower_bound(rows->begin(), rows->end(), packed,
                                    [](const Row& r, std::uint32_t k) { return r.key < k; });
  // lower_bound stops at the first key not below the one sought, which may belong to a later
  // verse.
  if (row == rows->end() || row->key != packed) return true;
  std::string record;
  if (!Record(row->offset, row->length, row->hash, record, problem)) return false;
  if (!TakeVerse(record, side)) return Damaged("a verse's record is malformed", problem);
  return true;
}

// Calls `take` for each stored verse in Bible order. A failure part of the way stops the walk, and
// the verses before it have already been handed over.
bool SideData::ForEachVerse(const std::function<void(const VerseKey&, const VerseSide&)>& take,
                            std::string& problem) {
  for (int book = 1; book <= kBooks; ++book) {
    const std::vector<Row>* rows = nullptr;
    if (!BookRows(book, rows, problem)) return false;
    for (const Row& row : *rows) {
      std::string record;
      VerseSide side;
      if (!Record(row.offset, row.length, row.hash, record, problem)) return false;
      if (!TakeVerse(record, side)) return Damaged("a verse's record is malformed", problem);
      take(Unpacked(row.key), side);
    }
    bookRows_.erase(book);  // held only while it is walked
  }
  return true;
}

bool SideData::RangeRows(std::string& problem) {
  // A null pointer means not read yet. A checked table is kept even with no rows, so a file
  // without ranges is read only once.
  if (ranges_ != nullptr) return true;
  std::string bytes;
  if (!ReadAt(rangesAt_, std::size_t{rangeRows_} * kRangeRowBytes, bytes)) {
    return Damaged("cannot be read", problem);
  }
  if (Hash(bytes) != rangesHash_) return Damaged("its ranges do not match their hash", problem);
  auto table = std::make_unique<std::vector<RangeRow>>(rangeRows_);
  std::uint32_t maxLast = 0;
  for (std::size_t i = 0; i < table->size(); ++i) {
    const std::size_t at = i * kRangeRowBytes;
    RangeRow& row = (*table)[i];
    row = RangeRow{Get32(bytes, at),      Get32(bytes, at + 4),  Get32(bytes, at + 8),
                   Get32(bytes, at + 12), Get32(bytes, at + 16), Get32(bytes, at + 20)};
    maxLast = std::max(maxLast, row.last);
    const VerseRange range{Unpacked(row.first), Unpacked(row.last)};
    // Equal first verses are allowed here, unlike in the table of verses, because several entries
    // can begin at one verse. The stored latest last verse is worked out again, as a wrong one
    // would make EntriesOf stop too soon and miss entries.
    if (!RangeStorable(range) || row.maxLast != maxLast ||
        (i > 0 && row.first < (*table)[i - 1].first)) {
      return Damaged("its ranges are out of order", problem);
    }
  }
  ranges_ = std::move(table);
  return true;
}

bool SideData::EntriesOf(const VerseKey& key, std::vector<RangeEntry>& entries,
                         std::string& problem) {
  entries.clear();
  if (!IsStorable(key)) return true;
  if (!RangeRows(problem)) return false;
  const std::uint32_t packed = Packed(key);
  // Rows are in the order of their first verses, each with the latest last verse up to it: from
  // the last row that begins at or before the verse, back to where no earlier row reaches it.
  auto end = std::upper_bound(ranges_->begin(), ranges_->end(), packed,
                              [](std::uint32_t k, const RangeRow& r) { return k < r.first; });
  std::vector<const RangeRow*> holding;
  for (auto row = end; row != ranges_->begin();) {
    --row;
    // Take ranges from Genesis 1:1 to 50:26, 2:1 to 2:3 and 5:1 to 5:5, and the verse 3:1. The
    // walk starts at the second: its own end is too early, but its maxLast of 50:26 says that an
    // earlier row still reaches the verse, and the first one does.
    if (row->maxLast < packed) break;
    if (row->last >= packed) holding.push_back(&*row);
  }
  // The rows were collected backwards, so they are taken in reverse to give the entries in file
  // order.
  for (auto row = holding.rbegin(); row != holding.rend(); ++row) {
    std::string record;
    RangeEntry entry{VerseRange{Unpacked((*row)->first), Unpacked((*row)->last)}, {}};
    if (!Record((*row)->offset, (*row)->length, (*row)->hash, record, problem)) return false;
    if (!TakeEntry(record, entry.text)) return Damaged("an entry's record is malformed", problem);
    entries.push_back(std::move(entry));
  }
  return true;
}

// Reads a single row, so the hash over the whole table of lists is not compared here; the record's
// own hash is. `i` must be below listRows_.
bool SideData::ListRow(std::uint32_t i, std::string& record, std::string& problem) {
  std::string row;
  if (!ReadAt(listsAt_ + std::uint64_t{i} * kListRowBytes, kListRowBytes, row)) {
    return Damaged("cannot be read", problem);
  }
  return Record(Get32(row, 0), Get32(row, 4), Get32(row, 8), record, problem);
}

// A name that is not there is no failure: the result is true with `found` false. The search reads
// one record for each halving, so 1000 lists take at most 10.
bool SideData::List(std::string_view name, NamedList& list, bool& found, std::string& problem) {
  found = false;
  list = NamedList();
  // The rows are in the order of the names: a search that reads a name at each step.
  std::uint32_t low = 0, high = listRows_;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    std::string record, held;
    if (!ListRow(middle, record, problem)) return false;
    if (!TakeListName(record, held)) return Damaged("a list's record is malformed", problem);
    if (held == name) {
      if (!TakeList(record, list)) return Damaged("a list's record is malformed", problem);
      found = true;
      return true;
    }
    if (held < name) {
      low = middle + 1;
    } else {
      // `middle` itself is left out, since its name has been compared and was not equal; the loop
      // ends when low meets high.
      high = middle;
    }
  }
  return true;
}

bool SideData::ListNames(std::vector<std::string>& names, std::string& problem) {
  names.clear();
  std::string table;
  if (!ReadAt(listsAt_, std::size_t{listRows_} * kListRowBytes, table)) {
    return Damaged("cannot be read", problem);
  }
  if (Hash(table) != listsHash_) return Damaged("its lists do not match their hash", problem);
  for (std::uint32_t i = 0; i < listRows_; ++i) {
    const std::size_t at = std::size_t{i} * kListRowBytes;
    std::string record, name;
    if (!Record(Get32(table, at), Get32(table, at + 4), Get32(table, at + 8), record, problem)) {
      return false;
    }
    if (!TakeListName(record, name)) return Damaged("a list's record is malformed", problem);
    // Names must rise strictly, so a repeated name is refused like a wrong order. The search in
    // List relies on this order without checking it.
    if (!names.empty() && !(names.back() < name)) {
      return Damaged("its lists are out of order", problem);
    }
    names.push_back(std::move(name));
  }
  return true;
}

// Compares the stored hash of the whole, then decodes every record through the methods that
// queries use. The second step matters because matching hashes show only that the bytes are those
// that were hashed, not that they form valid records.
bool SideData::CheckWhole(std::string& problem) {
  std::uint64_t hash = Hash({});
  std::string piece;
  // Starts after the header, at the same place as the hash that was stored. Reading in pieces
  // keeps memory small: a file of 200000 bytes is hashed as three pieces of 65536 and one of 3328,
  // with the same result as in one go.
  for (std::uint64_t at = kHeaderBytes; at < size_; at += kPiece) {
    if (!ReadAt(at, static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size_ - at)), piece)) {
      return Damaged("cannot be read", problem);
    }
    hash = Hash(piece, hash);
  }
  if (hash != wholeHash_) return Damaged("its bytes do not match their hash", problem);
  // The empty function is enough, as the walk itself checks each book's rows and decodes each
  // verse.
  if (!ForEachVerse([](const VerseKey&, const VerseSide&) {}, problem)) return false;
  if (!RangeRows(problem)) return false;
  for (const RangeRow& row : *ranges_) {
    std::string record, text;
    if (!Record(row.offset, row.length, row.hash, record, problem)) return false;
    if (!TakeEntry(record, text)) return Damaged("an entry's record is malformed", problem);
  }
  std::vector<std::string> names;
  if (!ListNames(names, problem)) return false;
  // ListNames has checked the table, the order and the names; this pass decodes the parts and
  // references behind each name.
  for (std::uint32_t i = 0; i < listRows_; ++i) {
    std::string record;
    NamedList list;
    if (!ListRow(i, record, problem)) return false;
    if (!TakeList(record, list)) return Damaged("a list's record is malformed", problem);
  }
  return true;
}

}  // namespace text
