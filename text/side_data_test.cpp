/*
 * Writes side data with SideDataWriter, reads it back through SideData and compares each answer
 * with what the writer was given. One Sample holds both the filled writer and the plain values put
 * into it, so the values serve as the expected answers. Written turns that writer into bytes in
 * memory, which the damage and forgery tests alter before saving them in a temporary directory and
 * opening them there. The remaining tests cover an empty file, input the format refuses, the
 * parsing of references, and a failed write over an existing file.
 */
#include "text/side_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "platform/disk_steps.h"
#include "test_support/temp_dir.h"

namespace text {
namespace {

// Book, chapter and verse; the set reaches from the first book to the last of the 66.
constexpr VerseKey kGen1_1{1, 1, 1};
constexpr VerseKey kGen1_6{1, 1, 6};
constexpr VerseKey kPsa119_176{19, 119, 176};
constexpr VerseKey kMat5_3{40, 5, 3};
constexpr VerseKey kRev22_21{66, 22, 21};

// The two spans overlap: the red one covers characters 0 to 62 and the added one 12 to 14 inside
// it. They are listed by their starts, as VerseSide requires. One link is a single verse, with
// both ends equal, and the other runs over two verses.
VerseSide Mat5_3() {
  VerseSide side;
  side.spans = {{SpanKind::kRed, 0, 63}, {SpanKind::kAdded, 12, 3}};
  side.notes = {{NoteKind::kNote, "Or, humble", 10, 4},
                {NoteKind::kCrossReference, "Lu 6:20", 0, 0}};
  side.headings = {"The Sermon on the Mount", "The Beatitudes"};
  side.links = {{{42, 6, 20}, {42, 6, 20}}, {{23, 57, 15}, {23, 57, 16}}};
  return side;
}

// A writer of every kind of record, and what each verse holds in it.
struct Sample {
  SideDataWriter writer{"KJV"};
  std::map<VerseKey, VerseSide> verses;
  std::vector<RangeEntry> entries;
  std::vector<NamedList> lists;

  Sample() {
    verses[kGen1_6].notes = {{NoteKind::kNote, "Heb. expansion", 12, 9}};
    verses[kMat5_3] = Mat5_3();
    verses[kPsa119_176].spans = {{SpanKind::kDivine, 4, 4}};
    // A length of 300 does not fit in one byte, so this heading reads back whole only if its
    // length is stored wider.
    verses[kRev22_21].headings = {std::string(300, 'x')};
    for (const auto& [key, side] : verses) writer.Verse(key) = side;
    writer.Verse(kGen1_1);  // asked for but left empty: not stored
    // Listed in the order EntriesOf must answer in, by first verse. The first two begin at the
    // same verse, the shorter one standing first.
    entries = {
        {{{1, 1, 1}, {1, 2, 3}}, "The creation"},
        {{{1, 1, 1}, {1, 50, 26}}, "Genesis as a whole"},
        {{{1, 3, 1}, {1, 3, 24}}, "The fall"},
        {{{19, 23, 1}, {19, 23, 6}}, "The shepherd's psalm"},
        {{{40, 5, 1}, {40, 7, 29}}, "The sermon"},
    };
    // Added out of order, so the reader's order cannot come from the order of adding. Entries 0
    // and 1, which share a first verse, still go in with 0 before 1.
    for (const int i : {4, 0, 3, 1, 2}) writer.AddEntry(entries[static_cast<std::size_t>(i)]);
    // Listed in byte order of their names. FAITH cites book 58 before book 45, so references must
    // keep their given order, and ZEAL has no parts at all.
    lists = {
        {"AARON", {{"", {{{2, 4, 14}, {2, 4, 14}}}}, {"Death of", {{{4, 20, 22}, {4, 20, 29}}}}}},
        {"FAITH", {{"", {{{58, 11, 1}, {58, 11, 40}}, {{45, 5, 1}, {45, 5, 1}}}}}},
        {"ZEAL", {}},
    };
    writer.AddList(lists[2]);
    writer.AddList(NamedList{"FAITH", {}});  // replaced by the one added after it
    writer.AddList(lists[1]);
    writer.AddList(lists[0]);
  }
};

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; after a
// failure the caller goes on with an empty string.
std::string Written(const Sample& sample) {
  std::string problem;
  std::string bytes = sample.writer.Bytes(problem);
  EXPECT_FALSE(bytes.empty()) << problem;
  return bytes;
}

// The expected answer to EntriesOf, found by a plain scan with both ends included. Genesis 2:3 is
// held by the first two sample entries, 2:4 only by the second. The result keeps the order of
// `entries`, so they must come sorted by first verse.
std::vector<RangeEntry> Holding(const std::vector<RangeEntry>& entries, const VerseKey& key) {
  std::vector<RangeEntry> found;
  for (const RangeEntry& entry : entries) {
    if (!(key < entry.range.first) && !(entry.range.last < key)) found.push_back(entry);
  }
  return found;
}

TEST(SideData, WhatIsWrittenIsReadBackByVerseRangeAndName) {
  test_support::TempDir dir;
  const Sample sample;
  const std::string file = dir.Name("SIDE.DAT");
  std::string problem;
  // An error_code is false on success, hence ASSERT_FALSE.
  ASSERT_FALSE(sample.writer.Write(file, problem)) << problem;
  EXPECT_EQ(dir.Read("SIDE.DAT"), Written(sample));

  const auto data = SideData::Open(file, problem);
  ASSERT_NE(data, nullptr) << problem;
  EXPECT_EQ(data->Source(), "KJV");
  EXPECT_EQ(data->VerseCount(), 4u);
  EXPECT_EQ(data->EntryCount(), 5u);
  EXPECT_EQ(data->ListCount(), 3u);

  // Besides the stored verses, this asks for one left empty in the writer, a neighbour of a stored
  // verse, an absent verse in a book that has a row, and the default key with book 0. Each of the
  // absent ones must answer true with an empty side.
  for (const VerseKey key : {kGen1_1, kGen1_6, kMat5_3, kPsa119_176, kRev22_21, VerseKey{1, 1, 7},
                             VerseKey{66, 1, 1}, VerseKey{}}) {
    VerseSide side;
    ASSERT_TRUE(data->Verse(key, side, problem)) << problem;
    const auto held = sample.verses.find(key);
    EXPECT_EQ(side, held == sample.verses.end() ? VerseSide() : held->second)
        << key.book << " " << key.chapter << ":" << key.verse;
  }
  std::map<VerseKey, VerseSide> walked;
  ASSERT_TRUE(data->ForEachVerse(
      [&](const VerseKey& key, const VerseSide& side) { walked[key] = side; }, problem));
  EXPECT_EQ(walked, sample.verses);

  // Several keys sit on a range's last verse or just past it, such as 1:50:26 and 1:50:27, where a
  // wrong comparison would show.
  for (const VerseKey key :
       {kGen1_1, VerseKey{1, 2, 3}, VerseKey{1, 2, 4}, VerseKey{1, 3, 24}, VerseKey{1, 50, 26},
        VerseKey{1, 50, 27}, VerseKey{19, 23, 4}, kMat5_3, VerseKey{40, 8, 1}, kRev22_21}) {
    std::vector<RangeEntry> entries;
    ASSERT_TRUE(data->EntriesOf(key, entries, problem)) << problem;
    std::vector<RangeEntry> expected = Holding(sample.entries, key);
    EXPECT_EQ(entries, expected) << key.book << " " << key.chapter << ":" << key.verse;
  }

  std::vector<std::string> names;
  ASSERT_TRUE(data->ListNames(names, problem)) << problem;
  EXPECT_EQ(names, (std::vector<std::string>{"AARON", "FAITH", "ZEAL"}));
  for (const NamedList& expected : sample.lists) {
    NamedList list;
    bool found = false;
    ASSERT_TRUE(data->List(expected.name, list, found, problem)) << problem;
    EXPECT_TRUE(found) << expected.name;
    EXPECT_EQ(list, expected);
  }
  NamedList list;
  // Starts as true so that List itself must clear it; a missing name is an answer, not an error,
  // and List still returns true.
  bool found = true;
  ASSERT_TRUE(data->List("BAAL", list, found, problem));
  EXPECT_FALSE(found);
  EXPECT_TRUE(data->CheckWhole(problem)) << problem;
}

TEST(SideData, NothingToKeepIsAFileWithNoRows) {
  test_support::TempDir dir;
  std::string problem;
  ASSERT_FALSE(SideDataWriter().Write(dir.Name("SIDE.DAT"), problem));
  const auto data = SideData::Open(dir.Name("SIDE.DAT"), problem);
  ASSERT_NE(data, nullptr) << problem;
  VerseSide side;
  std::vector<RangeEntry> entries;
  std::vector<std::string> names;
  EXPECT_TRUE(data->Verse(kGen1_1, side, problem) && side.empty());
  EXPECT_TRUE(data->EntriesOf(kGen1_1, entries, problem) && entries.empty());
  EXPECT_TRUE(data->ListNames(names, problem) && names.empty());
  EXPECT_TRUE(data->CheckWhole(problem)) << problem;
}

TEST(SideData, WhatTheFormatCannotHoldIsRefused) {
  std::string problem;
  SideDataWriter outside;
  // The verse key is storable, as Verse requires; the link's book 67 is what Bytes must refuse.
  outside.Verse(VerseKey{1, 1, 1}).links = {{{67, 1, 1}, {67, 1, 1}}};
  EXPECT_TRUE(outside.Bytes(problem).empty());
  EXPECT_NE(problem.find("outside"), std::string::npos);
  SideDataWriter backwards;
  // Both ends are storable, but the first comes after the last. AddEntry takes it as it is, and
  // the refusal comes from Bytes.
  backwards.AddEntry({{{1, 2, 1}, {1, 1, 1}}, "ends before it begins"});
  EXPECT_TRUE(backwards.Bytes(problem).empty());
}

TEST(SideData, KeysOfRecordedReferences) {
  const struct {
    const char* reference;
    bool storable;
    VerseKey key;
  } cases[] = {
      {"GEN 1:6", true, kGen1_6},
      {"PSA 119:176", true, kPsa119_176},
      {"REV 22:21", true, kRev22_21},
      {"SA1 3:4", true, {9, 3, 4}},
      {"GEN 1", false, {}},
      {"XYZ 1:1", false, {}},
      {"GEN 0:1", false, {}},
      {"GEN 5000:1", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    VerseKey key;
    EXPECT_EQ(KeyOfReference(c.reference, key), c.storable) << c.reference;
    // After a false answer the content of `key` is not examined.
    if (c.storable) {
      EXPECT_EQ(key, c.key) << c.reference;
    }
  }
}

// Every lookup a reader can make, each answering true or false with a reason; none may crash
// or reach outside the file (the sanitized build watches).
void LookUpEverything(const std::string& file) {
  std::string problem;
  const auto data = SideData::Open(file, problem);
  if (data == nullptr) {
    // A search with rfind from position 0 can match only there, so this tests that the message
    // starts with the file name.
    EXPECT_EQ(problem.rfind(file + ": ", 0), 0u) << problem;
    return;
  }
  VerseSide side;
  std::vector<RangeEntry> entries;
  std::vector<std::string> names;
  NamedList list;
  bool found = false;
  for (const VerseKey key : {kGen1_6, kMat5_3, kPsa119_176, kRev22_21}) {
    if (!data->Verse(key, side, problem)) {
      EXPECT_FALSE(problem.empty());
    }
    if (!data->EntriesOf(key, entries, problem)) {
      EXPECT_FALSE(problem.empty());
    }
  }
  if (!data->ListNames(names, problem)) {
    EXPECT_FALSE(problem.empty());
  }
  if (!data->List("FAITH", list, found, problem)) {
    EXPECT_FALSE(problem.empty());
  }
  data->ForEachVerse([](const VerseKey&, const VerseSide&) {}, problem);
  data->CheckWhole(problem);
}

TEST(SideData, ADamagedFileIsRefusedWithItsReason) {
  test_support::TempDir dir;
  const std::string bytes = Written(Sample());
  // XOR with a nonzero value changes the byte whatever it held, and working on a copy keeps
  // `bytes` intact for the other cases.
  const auto damaged = [&](std::size_t at) {
    std::string copy = bytes;
    copy[at] = static_cast<char>(copy[at] ^ 0x5A);
    return copy;
  };
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not side data"},
      {"another file", "GENESIS\r\n", "not side data"},
      {"cut in its header", bytes.substr(0, 40), "cut short"},
      {"cut in its records", bytes.substr(0, bytes.size() - 1), "its size"},
      {"of a later version",
       [&] {
         // The hashes are renewed after the change so that the refusal rests on the version and
         // not on a hash.
         std::string copy = bytes;
         copy[8] = 2;
         return SideDataWithHashesRenewed(copy);
       }(),
       "version 2, not 1"},
      {"its header flipped", damaged(20), "its header does not match its hash"},
      {"a record flipped", damaged(bytes.size() - 1), "match their hash"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.Write("SIDE.DAT", c.bytes).string();
    std::string problem;
    auto data = SideData::Open(file, problem);
    // Open checks the header and book table only, so a flipped record byte comes to light in
    // CheckWhole. Either refusal counts, and both leave their reason in `problem`.
    if (data != nullptr && !data->CheckWhole(problem)) data = nullptr;
    EXPECT_EQ(data, nullptr) << c.what;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    EXPECT_EQ(problem.rfind(file + ": ", 0), 0u) << problem;
  }

  std::string problem;
  EXPECT_EQ(SideData::Open(dir.Name("NONE.DAT"), problem), nullptr);
  EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
  // A plain blocking open of a FIFO for reading waits for a writer, and none comes here, so Open
  // has to refuse it without waiting.
  ASSERT_EQ(::mkfifo(dir.Name("FIFO.DAT").c_str(), 0600), 0);
  EXPECT_EQ(SideData::Open(dir.Name("FIFO.DAT"), problem), nullptr);
  EXPECT_NE(problem.find("FIFO"), std::string::npos) << problem;
}

// Every byte changed, the file's hashes made to agree again: the reader must stay within the
// file and its memory, and answer each lookup or refuse it.
TEST(SideData, AForgedFileIsReadSafely) {
  test_support::TempDir dir;
  const std::string bytes = Written(Sample());
  const std::string file = dir.Name("SIDE.DAT");
  // Counts forgeries, two for each byte of the file. Only a lower bound is asked for, since a
  // changed byte may still leave a well-formed file.
  int refused = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // The first flips the lowest bit and the second all eight: a byte of 4 becomes 5, then 251.
    // Counts and offsets are thus tried both slightly and far off.
    for (const char flip : {'\x01', '\xFF'}) {
      std::string forged = bytes;
      forged[at] = static_cast<char>(forged[at] ^ flip);
      // With stale hashes the reader could stop at a mismatch and never reach its checks of bounds
      // and order.
      dir.Write("SIDE.DAT", SideDataWithHashesRenewed(forged));
      std::string problem;
      const auto data = SideData::Open(file, problem);
      if (data == nullptr || !data->CheckWhole(problem)) ++refused;
      // Opens the file afresh, so the single lookups also meet forged data that CheckWhole would
      // have refused.
      LookUpEverything(file);
    }
  }
  // Counts, offsets, kinds and order are checked, not only hashes.
  EXPECT_GT(refused, 500);
}

TEST(SideData, AWriteThatFailsLeavesTheOldFile) {
  test_support::TempDir dir;
  const std::string file = dir.Name("SIDE.DAT");
  std::string problem;
  ASSERT_FALSE(SideDataWriter("OLD").Write(file, problem));
  // Taken before the failing write, so the last check compares the whole content and would notice
  // a partly written file as well as a new one.
  const std::string old = dir.Read("SIDE.DAT");
  platform::LimitWrites(100);
  const std::error_code failed = Sample().writer.Write(file, problem);
  // Lifted before the checks, so that the limit covers this one write alone.
  platform::UnlimitWrites();
  EXPECT_TRUE(failed);
  EXPECT_NE(problem.find(file), std::string::npos);
  EXPECT_EQ(dir.Read("SIDE.DAT"), old);
}

}  // namespace
}  // namespace text
